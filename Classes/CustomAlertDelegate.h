// What a modal alert tells its owner. Both reports do nothing by default.
// `buttonIndex` counts the button titles from 0 in the order they were given.
#pragma once

class CustomAlertDelegate {
public:
    virtual ~CustomAlertDelegate() = default;

    // Sent at the moment a button is pressed.
    virtual void clickedButtonAtIndex(int /*tag*/, int /*buttonIndex*/) {}
    // Sent once the alert has faded out after a press; never for an alert that
    // left the screen unpressed.
    virtual void didDismissWithButtonIndex(int /*tag*/, int /*buttonIndex*/) {}
};
