#include "host/RecordingHost.h"

#include "host/HostRegistry.h"

namespace host {

RecordingHost::RecordingHost() {
    HostRegistry& reg = HostRegistry::instance();
    reg.clear();
    for (const HostMethodInfo& m : hostInterface()) {
        HostCall proto{m.cls, m.method, m.signature, {}};
        reg.add(m.cls, m.method, m.signature, [this, proto](const HostArgs& args) {
            HostCall c = proto;
            c.args = args;
            calls_.push_back(std::move(c));
        });
    }
}

RecordingHost::~RecordingHost() { HostRegistry::instance().clear(); }

std::vector<HostCall> RecordingHost::callsOf(const std::string& method) const {
    std::vector<HostCall> out;
    for (const HostCall& c : calls_) {
        if (c.method == method) out.push_back(c);
    }
    return out;
}

void RecordingHost::removeMethod(HostClass cls, const std::string& method, const std::string& signature) {
    HostRegistry::instance().remove(cls, method, signature);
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
