// Remote settings out of an optional file in the data folder: a JSON object of keys and values.
#pragma once

#include <filesystem>

#include "platform/port.h"
#include "platform/remote_settings.h"
#include "platform/stand_in.h"

namespace puffmere {

// Every fetch reads the file anew. Without one it succeeds with no values; with a malformed one it fails.
class LocalRemoteSettings : public RemoteSettings, public StandIn {
public:
    static std::filesystem::path file();

    void fetch(int cacheSeconds, std::function<void(FetchStatus)> done) override;
    Values activateFetched() override { return fetched_; }

private:
    bool read();

    Values fetched_;
};

using RemoteSettingsPort = Port<RemoteSettings, LocalRemoteSettings>;

}  // namespace puffmere
