/*
 * Starts the director on the scene that the stored factory makes, and passes the application's
 * background and foreground events on as pause and resume.
 */
#include "SceneApp.h"

#include "zw/Director.h"
#include "zw/Log.h"
#include "zw/Scene.h"

SceneApp::SceneApp(std::function<zw::Scene*()> makeFirstScene) : makeFirstScene_(std::move(makeFirstScene)) {}

bool SceneApp::applicationDidFinishLaunching() {
    // Calling an empty std::function would throw, so it is treated like a factory that returns
    // null.
    zw::Scene* scene = makeFirstScene_ ? makeFirstScene_() : nullptr;
    if (!scene) {
        zw::log("launch: the first scene could not be made");
        return false;
    }
    zw::Director::instance().runWithScene(scene);
    return true;
}

void SceneApp::applicationDidEnterBackground() { zw::Director::instance().pause(); }

void SceneApp::applicationWillEnterForeground() { zw::Director::instance().resume(); }
