// The host for tests: while alive it is the registered host. Every method of
// the host interface is present and records its call; a test may remove a
// method to play a host that lacks it, and deliver the native entry points.
// Recording hosts nest: the newest one is registered, and when it goes the one
// before it is registered again (a test's own host over the test kit's).
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "host/HostArgs.h"
#include "host/HostInterface.h"

namespace host {

struct HostCall {
    HostClass cls;
    std::string method;
    std::string signature;
    HostArgs args;
    bool operator==(const HostCall&) const = default;
};

class RecordingHost {
public:
    // Replaces whatever host was registered.
    RecordingHost();
    // Registers the recording host before it again, or leaves the registry empty.
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    const std::vector<HostCall>& calls() const { return calls_; }
    // Calls of one method name, any class or signature, in order.
    std::vector<HostCall> callsOf(const std::string& method) const;
    void clear() { calls_.clear(); }

    // Registers the newest live recording host again (a desktop host used inside a
    // test gives the registry back this way); false when none is alive.
    static bool reinstallNewest();

    // The host no longer has this method.
    void removeMethod(HostClass cls, const std::string& method, const std::string& signature);

    // The native entry points, delivered now through the registry's receiver.
    void deliverAlerts(const StringArray& links, const StringArray& contents,
                       const std::vector<bool>& priorities);
    void deliverIcons(const StringArray& links, const std::vector<ByteArray>& images,
                      const std::vector<bool>& priorities);
    void deliverAlertClick(bool clicked);

private:
    void install();
    std::vector<HostCall> calls_;
    std::set<std::tuple<HostClass, std::string, std::string>> removed_;
    RecordingHost* previous_;
};

}  // namespace host
