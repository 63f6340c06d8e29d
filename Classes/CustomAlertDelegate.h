// What a modal alert tells its owner. Both reports do nothing by default.
// `buttonIndex` counts the button titles from 0 in the order they were given.
#pragma once

class CustomAlertDelegate {
public:
    virtual ~CustomAlertDelegate() = default;

    // Sent at the moment a button is pressed.
    virtual void clickedButtonAtIndex(int /*tag*/, int /*buttonIndex*/) {}
    // Sent once the alert has left the screen (0 when no button was pressed).
    virtual void didDismissWithButtonIndex(int /*tag*/, int /*buttonIndex*/) {}
};
