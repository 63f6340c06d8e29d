// Everything public of the engine in one include, for game code.
#pragma once

#include "zw/Action.h"
#include "zw/Application.h"
#include "zw/Audio.h"
#include "zw/Device.h"
#include "zw/Director.h"
#include "zw/DrawList.h"
#include "zw/Event.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Math.h"
#include "zw/Node.h"
#include "zw/Random.h"
#include "zw/Ref.h"
#include "zw/Scene.h"
#include "zw/Settings.h"
#include "zw/Value.h"
