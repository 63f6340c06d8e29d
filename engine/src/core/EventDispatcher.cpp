// Single-touch and key dispatch in front-to-back order of the running scene with
// the host overlay in front of it, and custom events by name. Handlers may add or
// remove listeners (their own included) and remove or destroy nodes while a touch
// or an event is being delivered.
#include <algorithm>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "NodeTree.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Log.h"
#include "zw/Node.h"
#include "zw/Scene.h"

namespace zw {

TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

KeyListener* KeyListener::create() {
    auto* l = new KeyListener();
    l->autorelease();
    return l;
}

namespace {

struct KeyNameRow {
    Key key;
    const char* name;
};
constexpr KeyNameRow kKeyNames[] = {
    {Key::Space, "space"}, {Key::Enter, "enter"}, {Key::Escape, "escape"}, {Key::Left, "left"},
    {Key::Right, "right"}, {Key::Up, "up"},       {Key::Down, "down"},     {Key::Digit0, "0"},
    {Key::Digit1, "1"},    {Key::Digit2, "2"},    {Key::Digit3, "3"},      {Key::Digit4, "4"},
    {Key::Digit5, "5"},    {Key::Digit6, "6"},    {Key::Digit7, "7"},      {Key::Digit8, "8"},
    {Key::Digit9, "9"},
};

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (const auto& row : kKeyNames)
        if (name == row.name) return row.key;
    return std::nullopt;
}

const char* keyName(Key key) {
    for (const auto& row : kKeyNames)
        if (row.key == key) return row.name;
    return "?";
}

Key digitKey(int n) { return static_cast<Key>(static_cast<int>(Key::Digit0) + (n < 0 ? 0 : n > 9 ? 9 : n)); }

int keyDigit(Key key) {
    const int d = static_cast<int>(key) - static_cast<int>(Key::Digit0);
    return d >= 0 && d <= 9 ? d : -1;
}

struct EventDispatcher::Impl {
    struct TouchEntry {
        TouchListener* listener;  // retained; its owner_ is set while registered
        unsigned serial;
    };
    struct KeyEntry {
        KeyListener* listener;  // retained; its owner_ is set while registered
        unsigned serial;
    };
    struct CustomEntry {
        ListenerId id;
        std::string name;
        std::function<void()> fn;
        Node* owner;
        bool removed;
    };

    std::vector<TouchEntry> touchListeners;
    std::vector<KeyEntry> keyListeners;
    std::vector<std::unique_ptr<CustomEntry>> custom;
    std::vector<RefPtr<TouchListener>> claimers;  // of the touch in progress
    Touch touch;
    bool active = false;
    int dispatchingCustom = 0;
    unsigned nextSerial = 0;
    ListenerId nextId = 1;

    template <typename Entry>
    static auto frontToBack(const std::vector<Entry>& entries, bool sceneBlocked);

    // Moves the touch in progress to `p`. False, with nothing moved, when there is
    // none, or when a scene change holds it back and none of its claimers is on the overlay.
    bool moveTouchTo(const Vec2& p, bool sceneBlocked);
    // Ends the touch in progress and hands over its claimers.
    std::vector<RefPtr<TouchListener>> endTouch() {
        active = false;
        std::vector<RefPtr<TouchListener>> out;
        out.swap(claimers);
        return out;
    }

    // A dropped function may own nodes whose destructors drop listeners again:
    // take the dead entries out first, destroy them afterwards.
    void compactCustom() {
        if (dispatchingCustom > 0) return;
        std::vector<std::unique_ptr<CustomEntry>> dead;
        for (auto& e : custom)
            if (e->removed) dead.push_back(std::move(e));
        std::erase_if(custom, [](const std::unique_ptr<CustomEntry>& e) { return !e; });
        ++dispatchingCustom;
        dead.clear();
        --dispatchingCustom;
    }
};

namespace {

bool canReceive(const Node* owner) { return owner && owner->isRunning() && !owner->isPaused(); }

// Drawing order of the whole tree, as visit() walks it: children below zero,
// the node, the rest. Higher numbers are drawn later, so are more in front.
void walkDrawingOrder(const Node* n, std::unordered_map<const Node*, unsigned>& order, unsigned& counter) {
    const auto& children = n->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        walkDrawingOrder(children[i], order, counter);
    order[n] = ++counter;
    for (; i < children.size(); ++i) walkDrawingOrder(children[i], order, counter);
}

bool inputBlocked() { return Director::instance().isInTransition(); }

// The host overlay takes touches even while a scene change holds the scene's back.
bool onOverlay(const Node* node) { return detail::isInSubtree(node, Director::instance().getOverlay()); }

bool anyOnOverlay(const std::vector<RefPtr<TouchListener>>& listeners) {
    return std::any_of(listeners.begin(), listeners.end(),
                       [](const RefPtr<TouchListener>& l) { return onOverlay(l->getOwner()); });
}

}  // namespace

// The enabled listeners of `entries` whose owners can hear input now, front-most
// first (for one node, the listener added last first). The scene is left out
// while a scene change holds input back; the host overlay is in front of it.
template <typename Entry>
auto EventDispatcher::Impl::frontToBack(const std::vector<Entry>& entries, bool sceneBlocked) {
    using ListenerT = std::remove_pointer_t<decltype(Entry::listener)>;
    std::vector<RefPtr<ListenerT>> out;
    Node* overlay = Director::instance().getOverlay();
    Scene* scene = sceneBlocked ? nullptr : Director::instance().getRunningScene();
    if (!scene && !overlay) return out;
    std::unordered_map<const Node*, unsigned> order;
    unsigned counter = 0;
    if (scene) walkDrawingOrder(scene, order, counter);
    if (overlay) walkDrawingOrder(overlay, order, counter);  // drawn last, so in front

    struct Candidate {
        ListenerT* listener;
        unsigned order, serial;
    };
    std::vector<Candidate> queue;
    for (const auto& e : entries) {
        auto found = order.find(e.listener->owner_);
        if (found == order.end() || !e.listener->enabled_ || !canReceive(e.listener->owner_)) continue;
        queue.push_back({e.listener, found->second, e.serial});
    }
    std::sort(queue.begin(), queue.end(), [](const Candidate& a, const Candidate& b) {
        return a.order != b.order ? a.order > b.order : a.serial > b.serial;
    });
    out.reserve(queue.size());
    for (const Candidate& c : queue) out.emplace_back(c.listener);
    return out;
}

bool EventDispatcher::Impl::moveTouchTo(const Vec2& p, bool sceneBlocked) {
    if (!active || (sceneBlocked && !anyOnOverlay(claimers))) return false;
    touch.previousLocation = touch.location;
    touch.location = p;
    return true;
}

EventDispatcher::EventDispatcher() : impl_(new Impl()) {}

EventDispatcher::~EventDispatcher() {
    clear();
    delete impl_;
}

// ---- touch listeners ------------------------------------------------------------

void EventDispatcher::addTouchListener(TouchListener* listener, Node* owner) {
    if (!listener || !owner) {
        log("EventDispatcher: touch listener without %s ignored", listener ? "owner" : "listener");
        return;
    }
    if (listener->owner_) {
        log("EventDispatcher: touch listener already registered; ignored");
        return;
    }
    listener->retain();
    listener->owner_ = owner;
    impl_->touchListeners.push_back({listener, ++impl_->nextSerial});
}

void EventDispatcher::removeTouchListener(TouchListener* listener) {
    auto& list = impl_->touchListeners;
    auto it = std::find_if(list.begin(), list.end(), [listener](const Impl::TouchEntry& e) {
        return e.listener == listener;
    });
    if (it == list.end()) return;
    list.erase(it);
    std::erase_if(impl_->claimers, [listener](const RefPtr<TouchListener>& c) { return c.get() == listener; });
    listener->owner_ = nullptr;
    listener->release();
}

void EventDispatcher::removeTouchListenersFor(Node* owner) {
    std::vector<TouchListener*> mine;
    for (const auto& e : impl_->touchListeners)
        if (e.listener->owner_ == owner) mine.push_back(e.listener);
    for (TouchListener* l : mine) removeTouchListener(l);
}

// ---- touches ------------------------------------------------------------------------

void EventDispatcher::touchBegan(const Vec2& p) {
    Node* overlay = Director::instance().getOverlay();
    const bool sceneBlocked = inputBlocked();
    if (sceneBlocked && !overlay) return;
    if (impl_->active) touchCancelled();  // one pointer: a new press ends the old one
    Impl& im = *impl_;
    im.active = true;
    im.touch.id += 1;
    im.touch.location = im.touch.previousLocation = im.touch.startLocation = p;
    im.claimers.clear();

    const Touch t = im.touch;
    for (auto& c : Impl::frontToBack(im.touchListeners, sceneBlocked)) {
        TouchListener* l = c.get();
        if (!l->owner_ || !l->enabled_ || !canReceive(l->owner_) || !l->onTouchBegan) continue;
        if (!l->onTouchBegan(t)) continue;
        if (l->owner_) im.claimers.push_back(c);
        if (l->swallow_) break;
    }
}

// While a scene change holds input back, only the overlay's claimers hear moves.
void EventDispatcher::touchMoved(const Vec2& p) {
    const bool sceneBlocked = inputBlocked();
    if (!impl_->moveTouchTo(p, sceneBlocked)) return;
    const Touch t = impl_->touch;
    const auto claimers = impl_->claimers;  // handlers may remove listeners
    for (const auto& c : claimers) {
        TouchListener* l = c.get();
        if (sceneBlocked && !onOverlay(l->owner_)) continue;
        if (l->owner_ && l->enabled_ && canReceive(l->owner_) && l->onTouchMoved) l->onTouchMoved(t);
    }
}

// While a scene change holds input back, a touch the overlay claimed still ends
// there; the scene's claimers of that touch are cancelled instead.
void EventDispatcher::touchEnded(const Vec2& p) {
    const bool sceneBlocked = inputBlocked();
    if (!impl_->moveTouchTo(p, sceneBlocked)) return;
    const Touch t = impl_->touch;
    for (const auto& c : impl_->endTouch()) {
        TouchListener* l = c.get();
        if (!l->owner_ || !l->enabled_ || !canReceive(l->owner_)) continue;
        if (sceneBlocked && !onOverlay(l->owner_)) {
            if (l->onTouchCancelled) l->onTouchCancelled(t);
        } else if (l->onTouchEnded) {
            l->onTouchEnded(t);
        }
    }
}

// Never blocked: the director cancels the touch in progress when a fade starts.
void EventDispatcher::touchCancelled() {
    if (!impl_->active) return;
    const Touch t = impl_->touch;
    for (const auto& c : impl_->endTouch()) {
        TouchListener* l = c.get();
        if (l->owner_ && l->enabled_ && canReceive(l->owner_) && l->onTouchCancelled) l->onTouchCancelled(t);
    }
}

bool EventDispatcher::isTouchActive() const { return impl_->active; }

// ---- keys ------------------------------------------------------------------------

void EventDispatcher::addKeyListener(KeyListener* listener, Node* owner) {
    if (!listener || !owner) {
        log("EventDispatcher: key listener without %s ignored", listener ? "owner" : "listener");
        return;
    }
    if (listener->owner_) {
        log("EventDispatcher: key listener already registered; ignored");
        return;
    }
    listener->retain();
    listener->owner_ = owner;
    impl_->keyListeners.push_back({listener, ++impl_->nextSerial});
}

void EventDispatcher::removeKeyListener(KeyListener* listener) {
    auto& list = impl_->keyListeners;
    auto it = std::find_if(list.begin(), list.end(), [listener](const Impl::KeyEntry& e) {
        return e.listener == listener;
    });
    if (it == list.end()) return;
    list.erase(it);
    listener->owner_ = nullptr;
    listener->release();
}

void EventDispatcher::removeKeyListenersFor(Node* owner) {
    std::vector<KeyListener*> mine;
    for (const auto& e : impl_->keyListeners)
        if (e.listener->owner_ == owner) mine.push_back(e.listener);
    for (KeyListener* l : mine) removeKeyListener(l);
}

bool EventDispatcher::keyPressed(Key key) {
    for (auto& c : Impl::frontToBack(impl_->keyListeners, inputBlocked())) {
        KeyListener* l = c.get();
        if (!l->owner_ || !l->enabled_ || !canReceive(l->owner_) || !l->onKeyPressed) continue;
        if (l->onKeyPressed(key)) return true;
    }
    return false;
}

// ---- custom events --------------------------------------------------------------------

ListenerId EventDispatcher::addCustomListener(const std::string& name, std::function<void()> fn, Node* owner) {
    const ListenerId id = impl_->nextId++;
    impl_->custom.push_back(
        std::make_unique<Impl::CustomEntry>(Impl::CustomEntry{id, name, std::move(fn), owner, false}));
    return id;
}

void EventDispatcher::removeCustomListener(ListenerId id) {
    for (auto& e : impl_->custom)
        if (e->id == id) e->removed = true;
    impl_->compactCustom();
}

void EventDispatcher::removeCustomListenersFor(Node* owner) {
    if (!owner) return;
    for (auto& e : impl_->custom)
        if (e->owner == owner) e->removed = true;
    impl_->compactCustom();
}

// Listeners added while an event is delivered hear the next one.
void EventDispatcher::dispatchCustomEvent(const std::string& name) {
    Impl& im = *impl_;
    ++im.dispatchingCustom;
    const std::size_t n = im.custom.size();
    for (std::size_t i = 0; i < n; ++i) {
        Impl::CustomEntry* e = im.custom[i].get();  // stays alive: removal is deferred
        if (e->removed || e->name != name || !e->fn) continue;
        if (e->owner && !canReceive(e->owner)) continue;
        e->fn();
    }
    --im.dispatchingCustom;
    im.compactCustom();
}

void EventDispatcher::clear() {
    impl_->claimers.clear();
    impl_->active = false;
    std::vector<Impl::TouchEntry> listeners;
    listeners.swap(impl_->touchListeners);
    for (auto& e : listeners) {
        e.listener->owner_ = nullptr;
        e.listener->release();
    }
    std::vector<Impl::KeyEntry> keys;
    keys.swap(impl_->keyListeners);
    for (auto& e : keys) {
        e.listener->owner_ = nullptr;
        e.listener->release();
    }
    for (auto& e : impl_->custom) e->removed = true;
    impl_->compactCustom();
}

}  // namespace zw
