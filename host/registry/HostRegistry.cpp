/*
 * Carries calls both ways between the game and its host. Outgoing calls find a function in
 * methods_ by class, method name and signature and run it with the arguments. Incoming house ad
 * results go to the game's receiver, either at once through the deliver methods or through the
 * post methods, which hold them until the next frame and then deliver them.
 */
#include "host/HostRegistry.h"

#include <algorithm>

#include "host/HostAssert.h"
#include "zw/Director.h"
#include "zw/Log.h"

namespace host {
namespace {

// Cuts parallel arrays to their common length; logs when they disagreed.
template <class A, class B, class C>
void cutToShortest(const char* entry, A& a, B& b, C& c) {
    // With lengths 3, 2 and 3, n is 2 and the longer arrays lose what lies past index 1, so an
    // index valid in one is valid in all three.
    const std::size_t n = std::min({a.size(), b.size(), c.size()});
    if (a.size() != n || b.size() != n || c.size() != n) {
        zw::log("%s: arrays of unequal length (%zu, %zu, %zu), using the first %zu", entry, a.size(),
                b.size(), c.size(), n);
        a.resize(n);
        b.resize(n);
        c.resize(n);
    }
}

HouseAdReceiver* receiverFor(const char* entry) {
    // Looked up at delivery, so a posted result goes to the receiver set when the next frame runs,
    // not to the one set when it was posted.
    HouseAdReceiver* r = HostRegistry::instance().getHouseAdReceiver();
    if (!r) zw::log("%s: no receiver in the game, delivery dropped", entry);
    return r;
}

}  // namespace

HostRegistry& HostRegistry::instance() {
    static HostRegistry registry;
    return registry;
}

void HostRegistry::add(HostClass cls, const std::string& method, const std::string& signature,
                       HostMethod fn) {
    // Adding under a key that is already there replaces its function.
    methods_[Key{cls, method, signature}] = std::move(fn);
}

bool HostRegistry::remove(HostClass cls, const std::string& method, const std::string& signature) {
    return methods_.erase(Key{cls, method, signature}) > 0;
}

bool HostRegistry::has(HostClass cls, const std::string& method, const std::string& signature) const {
    return methods_.count(Key{cls, method, signature}) > 0;
}

void HostRegistry::clear() { methods_.clear(); }

bool HostRegistry::call(HostClass cls, const std::string& method, const std::string& signature,
                        const HostArgs& args) const {
    auto it = methods_.find(Key{cls, method, signature});
    // An empty function counts as missing here, although has reports true for its key.
    if (it == methods_.end() || !it->second) return false;
    // A copy: the method may change the registry while it runs.
    HostMethod fn = it->second;
    fn(args);
    return true;
}

bool HostRegistry::callRequired(const char* operation, HostClass cls, const std::string& method,
                                const std::string& signature, const HostArgs& args) const {
    if (call(cls, method, signature, args)) return true;
    const std::string message = zw::format("%s: the host has no %s method \"%s\" %s", operation,
                                           hostClassName(cls), method.c_str(), signature.c_str());
    // Logged before the assertion, which may not return.
    zw::log("%s", message.c_str());
    ZW_HOST_ASSERT(false, message);
    return false;
}

// Takes the arrays by value because cutToShortest may shorten them; the receiver then gets three
// of equal length.
void HostRegistry::deliverAlerts(StringArray links, StringArray contents,
                                 std::vector<bool> priorities) const {
    cutToShortest("gotAlerts", links, contents, priorities);
    if (HouseAdReceiver* r = receiverFor("gotAlerts")) r->gotAlerts(links, contents, priorities);
}

void HostRegistry::deliverIcons(StringArray links, std::vector<ByteArray> images,
                                std::vector<bool> priorities) const {
    cutToShortest("gotIcons", links, images, priorities);
    if (HouseAdReceiver* r = receiverFor("gotIcons")) r->gotIcons(links, images, priorities);
}

void HostRegistry::deliverAlertClick(bool clicked) const {
    if (HouseAdReceiver* r = receiverFor("clickHouseAlertUrl")) r->clickHouseAlertUrl(clicked);
}

void HostRegistry::postAlerts(StringArray links, StringArray contents, std::vector<bool> priorities) const {
    // The arrays move into the closure, so they outlive this call. The closure is mutable so that
    // they can be moved out again, which empties it: it has its contents to deliver only once.
    zw::Director::instance().runOnNextFrame(
        [l = std::move(links), c = std::move(contents), p = std::move(priorities)]() mutable {
            HostRegistry::instance().deliverAlerts(std::move(l), std::move(c), std::move(p));
        });
}

void HostRegistry::postIcons(StringArray links, std::vector<ByteArray> images,
                             std::vector<bool> priorities) const {
    zw::Director::instance().runOnNextFrame(
        [l = std::move(links), i = std::move(images), p = std::move(priorities)]() mutable {
            HostRegistry::instance().deliverIcons(std::move(l), std::move(i), std::move(p));
        });
}

void HostRegistry::postAlertClick(bool clicked) const {
    zw::Director::instance().runOnNextFrame(
        [clicked] { HostRegistry::instance().deliverAlertClick(clicked); });
}

}  // namespace host
