// The settings: sound, records, leaderboard, review, how-to, more apps.
// PLACEHOLDER: until its real content arrives, this scene is a PlaceholderLayer
// titled "SettingScene"; its factory's signature is the real one.
#pragma once

namespace zw {
class Scene;
}

class SettingScene {
public:
    static zw::Scene* createScene();
};
