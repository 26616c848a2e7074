// The Linux machine under the game's window.
#pragma once

#include <sys/types.h>

#include <vector>

#include "platform/device.h"

namespace puffmere {

class DesktopDevice : public Device {
public:
    std::string language() const override;
    std::string countryCode() const override;
    std::string model() const override;
    std::string operatingSystem() const override;
    bool isReachable() const override;
    bool openLink(const std::string& url) override;
    void copyText(const std::string& text) override;
    double trustedTime() override;

private:
    // Link openers that have not been waited for yet.
    std::vector<pid_t> openers_;
};

}  // namespace puffmere
