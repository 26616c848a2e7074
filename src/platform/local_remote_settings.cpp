/*
 * Reads the settings file at each fetch and keeps its values as text for activateFetched(). A
 * fetch that fails leaves the earlier values in place.
 */
#include "platform/local_remote_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"

namespace puffmere {

RemoteSettings& remoteSettings() { return RemoteSettingsPort::get(); }

std::filesystem::path LocalRemoteSettings::file() { return engine::dataFolder() / "remote-settings.json"; }

void LocalRemoteSettings::fetch(int /*cacheSeconds*/, std::function<void(FetchStatus)> done) {
    answer([this, done = std::move(done)](bool reached) {
        done(reached && read() ? FetchStatus::Success : FetchStatus::Failure);
    });
}

bool LocalRemoteSettings::read() {
    // A missing file counts as an empty object; broken JSON gives a discarded value rather than an
    // exception, and fails the check below.
    const auto document = nlohmann::json::parse(engine::readFile(file()).value_or("{}"), nullptr, false);
    if (!document.is_object()) {
        engine::logWarning("{} is not a JSON object", file().string());
        return false;
    }
    fetched_.clear();
    for (const auto& [key, value] : document.items()) {
        // The number 5 becomes "5", and a string loses its quotes; arrays and objects are skipped.
        if (value.is_primitive()) fetched_[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return true;
}

}  // namespace puffmere
