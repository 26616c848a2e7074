// The service from which the operators' values for the game's settings are fetched.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace puffmere {

enum class FetchStatus { Success = 0, Failure = 1, Pending = 2 };

class RemoteSettings {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    virtual ~RemoteSettings() = default;

    // Values that were fetched less than `cacheSeconds` ago may be served again.
    virtual void fetch(int cacheSeconds, std::function<void(FetchStatus)> done) = 0;
    // What the last successful fetch brought.
    virtual Values activateFetched() = 0;
};

RemoteSettings& remoteSettings();

}  // namespace puffmere
