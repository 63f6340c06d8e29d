#include "TrainingChoiceLayer.h"

#include "PlaceholderLayer.h"

zw::ColorLayer* TrainingChoiceLayer::create() { return PlaceholderLayer::createPopup("TrainingChoiceLayer"); }
