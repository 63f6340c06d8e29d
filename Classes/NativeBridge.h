// The host activity's small services: open a page, share, local notifications,
// the plus-one button and the leaderboard's creation. Static calls, no state;
// each is one host method call and returns at once.
#pragma once

#include <string>

class NativeBridge {
public:
    NativeBridge() = delete;

    static void openUrl(const std::string& url);
    static void openShareMenu(const std::string& text);
    static void openShareMenu(const std::string& text, const std::string& imagePath);
    // Nothing to register on this platform.
    static void registerNotificationSetteing();
    static void fireLocalNotification(int seconds, const std::string& text);
    static void cancelAllLocalNotification();
    static void createPlusOneButton(float x, float y, float width, float height);
    static void removePlusOneButton();
    static void createLeaderBoard();
};
