#include "platform/local_device.h"

#include "engine/core/time.h"

namespace puffmere {

bool LocalDevice::openLink(const std::string& url) {
    const bool opens = isOpenableLink(url);
    askedLinks.push_back({url, opens});
    if (opens) openedLinks.push_back(url);
    return opens;
}

double LocalDevice::trustedTime() { return engine::Time::wall() - clockTampering; }

}  // namespace puffmere
