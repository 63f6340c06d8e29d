// The game's one modal box for questions and notices: a dim veil over the whole
// screen, a framed box with a title, a message and a row (up to two) or column
// (three or more) of buttons. Every touch outside the buttons is swallowed. The
// pressed button is reported to the delegate at the press and again once the
// alert has faded out; an alert that goes without a press (its scene torn down,
// or dismissed by code) reports nothing. In the window Enter is the first button and Escape the last;
// no key reaches what lies under the alert.
//     CustomAlert::create(title, message, 3, this, yes, no, nullptr)->show();
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "CustomAlertDelegate.h"
#include "zw/ColorLayer.h"
#include "zw/Math.h"

namespace zw {
class Menu;
class Node;
}  // namespace zw

class CustomAlert : public zw::ColorLayer {
public:
    static constexpr int kMenuTag = 1;  // the button menu among the contents
    static constexpr float kMargin = 50.f;
    static constexpr float kButtonGap = 10.f;

    // Button titles in display order, already localised. Released by the engine
    // once it has been shown and has gone.
    static CustomAlert* create(const std::string& title, const std::string& message, int tag,
                               CustomAlertDelegate* delegate, const std::vector<std::string>& buttonTitles);
    // The titles as a list ended by a null entry: ("Yes", "No", nullptr). The list
    // also ends at its last argument when no null is given.
    template <class... Titles>
        requires(sizeof...(Titles) > 0 && (std::is_convertible_v<const Titles&, std::string> && ...))
    static CustomAlert* create(const std::string& title, const std::string& message, int tag,
                               CustomAlertDelegate* delegate, const Titles&... titles) {
        std::vector<std::string> list;
        bool ended = false;
        (appendTitle(list, ended, titles), ...);
        return create(title, message, tag, delegate, list);
    }

    virtual bool init(const std::string& titleText, const std::string& messageText, int alertTag,
                      CustomAlertDelegate* receiver, const std::vector<std::string>& titles);
    virtual const std::string& getTitle() const;
    virtual void setTitle(const std::string& text);
    virtual const std::string& getMessage() const;
    virtual void setMessage(const std::string& text);
    // The alert's own tag (the node's tag is kept equal to it).
    int getTag() const { return tag; }
    void setTag(int alertTag);

    void setDelegate(CustomAlertDelegate* receiver) { delegate = receiver; }
    CustomAlertDelegate* getDelegate() const { return delegate; }

    void show();
    // Builds the contents and adds the alert to the running scene, above its layer.
    void show(int alertTag);
    // Fades everything out in 0.1 s, then leaves the scene.
    void dismiss();

    // Layout steps, top to bottom: title, message, buttons.
    void createUI();
    void placementContents(const std::vector<zw::Node*>& contents);
    zw::Size calculateContentsSize(const std::vector<zw::Node*>& contents, float margin) const;
    zw::Size calculateMenuHeight(const zw::Menu* menu) const;

    float getWidth() const { return width; }
    const std::vector<std::string>& getButtonTitles() const { return buttonTitles; }
    int getButtonIndex() const { return buttonIndex; }
    // The framed box, once shown.
    zw::Node* getFrame() const { return frame; }

    void onExit() override;
    const char* kindName() const override { return "CustomAlert"; }

protected:
    CustomAlert() = default;
    ~CustomAlert() override;

private:
    static void appendTitle(std::vector<std::string>& list, bool& ended, const char* text) {
        if (!text) ended = true;
        if (!ended) list.emplace_back(text);
    }
    static void appendTitle(std::vector<std::string>& list, bool& ended, const std::string& text) {
        if (!ended) list.push_back(text);
    }
    static void appendTitle(std::vector<std::string>& list, bool& ended, std::nullptr_t) {
        (void)list;
        ended = true;
    }

    zw::Menu* createButtonMenu();
    void clickedButton(int index);

    std::string title;
    std::string message;
    int tag = 0;
    float width = 0.f;  // of the box: the smaller of 800 and 0.8 x the screen
    std::vector<std::string> buttonTitles;
    int buttonIndex = 0;
    CustomAlertDelegate* delegate = nullptr;  // not owned
    zw::Node* frame = nullptr;               // child once shown
    zw::Menu* buttons = nullptr;             // child of the frame once shown
    bool dismissing = false;
    bool pressed = false;       // a button was pressed: the only answer there is
    bool leftByItself = false;  // removed by its own fade-out, not with its scene
};
