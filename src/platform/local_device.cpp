/*
 * Answers for the device from fields that tests set; a link asked for without a browser is
 * accepted, and fails when a later frame begins.
 */
#include "platform/local_device.h"

#include "engine/core/time.h"
#include "engine/engine.h"

namespace puffmere {

LocalDevice::LocalDevice() {
    engine::Application::frameBegan.subscribe(this, [this] {
        // The list is emptied first, so a callback may open another link, whose failure then waits
        // for the next frame.
        for (const LinkFailed& failed : std::exchange(failing_, {})) failed();
    });
}

bool LocalDevice::openLink(const std::string& url, LinkFailed failed) {
    const bool opens = isOpenableLink(url);
    askedLinks.push_back({url, opens && browser});
    if (!opens) return false;
    if (!browser) {
        if (failed) failing_.push_back(std::move(failed));
        return true;
    }
    openedLinks.push_back(url);
    return true;
}

double LocalDevice::trustedTime() { return engine::Time::wall() - clockTampering; }

}  // namespace puffmere
