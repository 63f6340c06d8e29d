// The registry of host methods. The program registers one host (the desktop
// host, or a test's recording host); the game calls methods here by host class,
// name and signature and never sees a concrete host. Frame thread only, except
// the post* deliveries.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/HostArgs.h"
#include "host/HostInterface.h"
#include "host/HouseAdReceiver.h"

namespace host {

using HostMethod = std::function<void(const HostArgs& args)>;

class HostRegistry {
public:
    static HostRegistry& instance();

    // Adds or replaces one method.
    void add(HostClass cls, const std::string& method, const std::string& signature, HostMethod fn);
    // Returns whether the method was there.
    bool remove(HostClass cls, const std::string& method, const std::string& signature);
    bool has(HostClass cls, const std::string& method, const std::string& signature) const;
    // Forgets every method (the receiver stays).
    void clear();

    // Calls the method when the host has it; returns whether it was found.
    bool call(HostClass cls, const std::string& method, const std::string& signature,
              const HostArgs& args = {}) const;
    // Like call, for a method the host always provides: a missing one fails a
    // development-time assertion naming `operation` (and is logged in any build).
    bool callRequired(const char* operation, HostClass cls, const std::string& method,
                      const std::string& signature, const HostArgs& args = {}) const;

    // ---- native entry points ------------------------------------------------
    // Not owned; the receiver clears itself before it dies. nullptr = none.
    void setHouseAdReceiver(HouseAdReceiver* receiver) { receiver_ = receiver; }
    HouseAdReceiver* getHouseAdReceiver() const { return receiver_; }

    // Hand a delivery to the receiver now (caller is on the frame thread). Arrays
    // of unequal length are cut to the shortest, with a log line; without a
    // receiver the delivery is dropped with a log line.
    void deliverAlerts(StringArray links, StringArray contents, std::vector<bool> priorities) const;
    void deliverIcons(StringArray links, std::vector<ByteArray> images, std::vector<bool> priorities) const;
    void deliverAlertClick(bool clicked) const;

    // The same from any thread: the delivery runs at the start of the next frame.
    void postAlerts(StringArray links, StringArray contents, std::vector<bool> priorities) const;
    void postIcons(StringArray links, std::vector<ByteArray> images, std::vector<bool> priorities) const;
    void postAlertClick(bool clicked) const;

private:
    HostRegistry() = default;
    using Key = std::tuple<HostClass, std::string, std::string>;
    std::map<Key, HostMethod> methods_;
    HouseAdReceiver* receiver_ = nullptr;
};

}  // namespace host
