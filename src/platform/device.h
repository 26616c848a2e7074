// What the game asks of the machine that it runs on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace puffmere {

using LinkFailed = std::function<void()>;

class Device {
public:
    virtual ~Device() = default;

    // The English name of the user's language, such as "German" or "ChineseSimplified"; "Unknown" if it has none here.
    virtual std::string language() const = 0;
    // Two capitals, or empty.
    virtual std::string countryCode() const = 0;
    virtual std::string model() const = 0;
    virtual std::string operatingSystem() const = 0;
    // What tells this computer from another, as long as its system is installed; empty where none can be read.
    virtual std::string machine() const = 0;

    // Whether there is a network; not whether any host answers.
    virtual bool isReachable() const = 0;
    // Hands a web or mail link to the user's own program. False when it could not, and for any other kind of link.
    // When a link of a kind that opens is not opened, because no program hands links on or the one that does finds
    // nothing to open it with (no browser is installed), `failed` is called in a later frame.
    virtual bool openLink(const std::string& url, LinkFailed failed = nullptr) = 0;
    virtual void copyText(const std::string& text) = 0;

    // UTC seconds since 1970, by a clock that does not follow when the user sets the device's.
    virtual double trustedTime() = 0;
};

Device& device();

// Links may come from remote settings, and must not be able to start programs or open files. The one kind of file that
// opens is a page that the game has put in its data folder.
bool isOpenableLink(std::string_view url);
std::string dataFolderPageLink(std::string_view page, std::string_view fragment = {});

}  // namespace puffmere
