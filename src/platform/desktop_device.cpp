/*
 * Answers the game's questions about a Linux desktop from environment variables, system files and
 * system calls, and opens links through a separate program. Most answers are read afresh at each
 * call; the machine and boot ids are kept after the first. Opening a link spans frames: openLink()
 * starts the program and notes it, and the frame handler set up in the constructor collects its
 * exit status and reports failures.
 */
#include "platform/desktop_device.h"

#include <ifaddrs.h>
#include <linux/if.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/sdl/clipboard.h"
#include "platform/system_locale.h"
#include "platform/trusted_clock.h"

namespace puffmere {
namespace {

// A variable set to an empty string counts as not set. "C" is the locale without a language or
// country.
std::string firstSet(std::initializer_list<const char*> variables) {
    for (const char* variable : variables) {
        if (const char* value = std::getenv(variable); value && *value) return value;
    }
    return "C";
}

// Gives an empty string when the file is missing or cannot be read, which the callers take as the
// cue for their fallback.
std::string firstLine(const char* path) {
    std::string line;
    std::getline(std::ifstream(path), line);
    return line;
}

}  // namespace

std::string DesktopDevice::language() const {
    // LANGUAGE is a list in order of liking.
    const std::string wanted = firstSet({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"});
    // "de:fr" gives "de"; without a colon the whole value is used.
    return languageOfLocale(wanted.substr(0, wanted.find(':')));
}

// LC_ADDRESS goes before LANG, so a player with LANG=en_US and LC_ADDRESS=de_DE is placed by the
// latter.
std::string DesktopDevice::countryCode() const { return countryOfLocale(firstSet({"LC_ALL", "LC_ADDRESS", "LANG"})); }

std::string DesktopDevice::model() const {
    const std::string product = firstLine("/sys/devices/virtual/dmi/id/product_name");
    return product.empty() ? "Desktop" : product;
}

std::string DesktopDevice::operatingSystem() const {
    utsname system{};
    return uname(&system) == 0 ? fmt::format("{} {}", system.sysname, system.release) : "Linux";
}

std::string DesktopDevice::machine() const {
    // The system's own id of its installation, where it keeps one, else the computer's name; neither changes while the
    // game runs.
    static const std::string id = [] {
        for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
            if (std::string line = firstLine(path); !line.empty()) return line;
        utsname system{};
        return uname(&system) == 0 ? std::string(system.nodename) : std::string();
    }();
    return id;
}

// True when some interface other than loopback is running and has an IPv4 or IPv6 address. No
// request is sent, so this does not show that a server can be reached.
bool DesktopDevice::isReachable() const {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* at = interfaces; at && !reachable; at = at->ifa_next) {
        // An interface may be listed without an address.
        const int family = at->ifa_addr ? at->ifa_addr->sa_family : AF_UNSPEC;
        reachable = (family == AF_INET || family == AF_INET6) && (at->ifa_flags & IFF_RUNNING) &&
                    !(at->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return reachable;
}

DesktopDevice::DesktopDevice() {
    // An opener ends once it has handed the link on; one that ends in failure found no program for the link.
    engine::Application::frameBegan.subscribe(this, [this] {
        // The list is emptied before the calls, so a callback that tries another link adds to a
        // fresh list and not to the one being walked.
        for (const LinkFailed& failed : std::exchange(unstarted_, {})) failed();
        std::erase_if(openers_, [](const Opener& opener) {
            int status = 0;
            // Zero means still running, so it is asked again next frame. Collecting the status
            // also keeps ended openers from staying behind as zombie processes.
            if (waitpid(opener.process, &status, WNOHANG) == 0) return false;
            if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && opener.failed) opener.failed();
            return true;
        });
    });
}

// True means only that the opener was started; a later failure comes through the callback. A
// refused link gives false without the callback, while an opener that cannot start gives false and
// calls it in a later frame.
bool DesktopDevice::openLink(const std::string& url, LinkFailed failed) {
    if (!isOpenableLink(url)) return false;

    std::string program = "xdg-open";
    std::string argument = url;
    // The link is passed as one argument with no shell between, so its characters have no special
    // meaning on the way.
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t opener = 0;
    if (const int error = posix_spawnp(&opener, program.c_str(), nullptr, nullptr, arguments, environ)) {
        engine::logWarning("cannot open a link with {}: {}", program, std::strerror(error));
        if (failed) unstarted_.push_back(std::move(failed));
        return false;
    }
    openers_.push_back({opener, std::move(failed)});
    return true;
}

void DesktopDevice::copyText(const std::string& text) { engine::setClipboardText(text); }

double DesktopDevice::trustedTime() {
    static const std::string bootId = firstLine("/proc/sys/kernel/random/boot_id");
    timespec uptime{};
    // This clock counts time spent suspended and starts again at each boot, hence the boot id
    // beside it. 12 s and 500000000 ns give 12.5.
    clock_gettime(CLOCK_BOOTTIME, &uptime);
    const double seconds = static_cast<double>(uptime.tv_sec) + static_cast<double>(uptime.tv_nsec) / 1e9;
    return trustedTimeAt({.bootId = bootId, .uptime = seconds, .wall = engine::Time::wall()});
}

}  // namespace puffmere
