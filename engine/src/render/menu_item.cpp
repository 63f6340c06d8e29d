// The item base: call-back, enabled and pressed state.
#include "zw/Menu.h"

namespace zw {

MenuItem::MenuItem() {
    anchor_ = {0.5f, 0.5f};
    cascadeOpacity_ = true;
    cascadeColor_ = true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the call-back may remove this item
    Callback callback = callback_;  // and may replace its own call-back
    callback(this);
}

}  // namespace zw
