#include "platform/device.h"

#include "platform/local_device.h"

namespace puffmere {

Device& device() { return DevicePort::get(); }

bool isOpenableLink(std::string_view url) {
    return url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
}

}  // namespace puffmere
