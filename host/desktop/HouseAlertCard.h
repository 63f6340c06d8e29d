// The house-ad alert as the desktop shows it: the game dimmed behind a white
// panel with the app's picture, its name, a line about it, and open and close
// buttons.
#pragma once

#include <functional>
#include <string>

#include "zw/Node.h"

namespace host {

class HouseAlertCard : public zw::Node {
public:
    struct Texts {
        std::string title, titleJa, message, messageJa;
        std::string picture;  // empty: no picture
    };
    static HouseAlertCard* create(const zw::Size& screen, const Texts& texts, std::function<void()> onOpen,
                                  std::function<void()> onClose);
    const char* kindName() const override { return "HouseAlertCard"; }

protected:
    HouseAlertCard() = default;

private:
    void build(const zw::Size& screen, const Texts& texts, std::function<void()> onOpen,
               std::function<void()> onClose);
};

}  // namespace host
