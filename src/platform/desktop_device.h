// The Linux machine under the game's window.
#pragma once

#include <sys/types.h>

#include <vector>

#include "engine/core/ref.h"
#include "platform/device.h"

namespace puffmere {

class DesktopDevice : public Device, public engine::Tracked {
public:
    DesktopDevice();

    std::string language() const override;
    std::string countryCode() const override;
    std::string model() const override;
    std::string operatingSystem() const override;
    std::string machine() const override;
    bool isReachable() const override;
    bool openLink(const std::string& url, LinkFailed failed = nullptr) override;
    void copyText(const std::string& text) override;
    double trustedTime() override;

private:
    // Link openers that have not ended yet, each with what to do when it could not open its link.
    struct Opener {
        pid_t process;
        LinkFailed failed;
    };
    std::vector<Opener> openers_;
    // What to do for the links that no opener could be started for.
    std::vector<LinkFailed> unstarted_;
};

}  // namespace puffmere
