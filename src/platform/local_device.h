// A device that is the same on every machine, for tests and the driver.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "platform/device.h"
#include "platform/port.h"

namespace puffmere {

class LocalDevice : public Device, public engine::Tracked {
public:
    LocalDevice();

    std::string systemLanguage = "English";
    std::string country = "US";
    bool reachable = true;
    // How far the wall clock has been set ahead of the true time.
    double clockTampering = 0;
    std::vector<std::string> openedLinks;
    // Every address that the game asked to open, and whether it was opened.
    struct AskedLink {
        std::string url;
        bool opened = false;
    };
    std::vector<AskedLink> askedLinks;
    // Whether a program that opens pages is installed: without one, a link is handed over and fails in a later frame.
    bool browser = true;
    std::string clipboard;
    // The computer: two devices of one name are two data folders of one computer.
    std::string machineName = "stand-in";

    std::string language() const override { return systemLanguage; }
    std::string countryCode() const override { return country; }
    std::string model() const override { return "Stand-in"; }
    std::string operatingSystem() const override { return "Linux"; }
    std::string machine() const override { return machineName; }
    bool isReachable() const override { return reachable; }
    bool openLink(const std::string& url, LinkFailed failed = nullptr) override;
    void copyText(const std::string& text) override { clipboard = text; }
    double trustedTime() override;

private:
    std::vector<LinkFailed> failing_;
};

using DevicePort = Port<Device, LocalDevice>;

}  // namespace puffmere
