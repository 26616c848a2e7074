#include "platform/local_device.h"

#include "engine/core/time.h"

namespace puffmere {

bool LocalDevice::openLink(const std::string& url) {
    if (!isOpenableLink(url)) return false;
    openedLinks.push_back(url);
    return true;
}

double LocalDevice::trustedTime() { return engine::Time::wall() - clockTampering; }

}  // namespace puffmere
