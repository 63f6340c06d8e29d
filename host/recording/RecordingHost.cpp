/*
 * Fills the host registry with recorders: each interface method becomes a closure that appends its
 * call to the owning object's list. Live objects form a chain through previous_, headed by
 * g_current, and install() puts the head's closures in the registry. Deliveries run the other way,
 * through the registry to its receiver.
 */
#include "host/RecordingHost.h"

#include "host/HostRegistry.h"

namespace host {
namespace {
RecordingHost* g_current = nullptr;  // the registered one; each links to the one before
}

RecordingHost::RecordingHost() : previous_(g_current) {
    g_current = this;
    install();
}

RecordingHost::~RecordingHost() {
    if (g_current != this) {
        // Not the newest: unlink it from the chain.
        for (RecordingHost* h = g_current; h; h = h->previous_) {
            // With A, B, C created in that order, destroying B makes C point to A.
            if (h->previous_ == this) h->previous_ = previous_;
        }
        return;
    }
    // Both branches below clear the registry, which drops the closures that hold this dying
    // object's pointer.
    g_current = previous_;
    if (previous_) {
        previous_->install();
    } else {
        HostRegistry::instance().clear();
    }
}

bool RecordingHost::reinstallNewest() {
    if (!g_current) return false;
    g_current->install();
    return true;
}

void RecordingHost::install() {
    HostRegistry& reg = HostRegistry::instance();
    reg.clear();
    for (const HostMethodInfo& m : hostInterface()) {
        // removed_ belongs to the object, so a removed method stays absent after a reinstall.
        if (removed_.count({m.cls, m.method, m.signature})) continue;
        HostCall proto{m.cls, m.method, m.signature, {}};
        reg.add(m.cls, m.method, m.signature, [this, proto](const HostArgs& args) {
            // The captured prototype is const and serves every later call, so each record starts
            // from a copy.
            HostCall c = proto;
            c.args = args;
            calls_.push_back(std::move(c));
        });
    }
}

std::vector<HostCall> RecordingHost::callsOf(const std::string& method) const {
    std::vector<HostCall> out;
    for (const HostCall& c : calls_) {
        if (c.method == method) out.push_back(c);
    }
    return out;
}

void RecordingHost::removeMethod(HostClass cls, const std::string& method, const std::string& signature) {
    removed_.insert({cls, method, signature});
    // While a newer host is registered, the entry is that host's, so the removal is only
    // remembered for the next install().
    if (g_current == this) HostRegistry::instance().remove(cls, method, signature);
}

void RecordingHost::deliverAlerts(const StringArray& links, const StringArray& contents,
                                  const std::vector<bool>& priorities) {
    HostRegistry::instance().deliverAlerts(links, contents, priorities);
}

void RecordingHost::deliverIcons(const StringArray& links, const std::vector<ByteArray>& images,
                                 const std::vector<bool>& priorities) {
    HostRegistry::instance().deliverIcons(links, images, priorities);
}

void RecordingHost::deliverAlertClick(bool clicked) { HostRegistry::instance().deliverAlertClick(clicked); }

}  // namespace host
