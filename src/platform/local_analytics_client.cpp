/*
 * Appends each report as a line of JSON to a file in the data folder; the public calls all go
 * through append(), which drops what comes before startCollecting(). A file that has reached its
 * limit is renamed over the previous one and a new one begins. A failed write ends collecting
 * until startCollecting() is called again.
 */
#include "platform/local_analytics_client.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"

namespace puffmere {
namespace {

// The reports hold the player's id and purchases: like the saves, they are the user's alone, also where an older game
// left them open to all.
void keepPrivate(const std::filesystem::path& file, bool make) {
    // The mode counts only for a file made here; one that exists keeps its rights, hence the check
    // below.
    const int made = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | (make ? O_CREAT : 0), S_IRUSR | S_IWUSR);
    if (made < 0) return;  // the write says why
    struct stat status{};
    // 0644 & 0700 gives 0600: the owner's rights stay, those of the group and of others go.
    if (::fstat(made, &status) == 0 && (status.st_mode & 077) != 0) ::fchmod(made, status.st_mode & 0700);
    ::close(made);
}

}  // namespace

AnalyticsClient& analyticsClient() { return AnalyticsPort::get(); }

std::filesystem::path LocalAnalyticsClient::file() { return engine::dataFolder() / "analytics.jsonl"; }

std::filesystem::path LocalAnalyticsClient::previousFile() { return engine::dataFolder() / "analytics.old.jsonl"; }

void LocalAnalyticsClient::startCollecting(int sessionTimeout) {
    collecting_ = true;
    // With `make` false a missing previous file stays missing.
    keepPrivate(previousFile(), false);
    append("start", "collection", {{"session_timeout", sessionTimeout}});
}

void LocalAnalyticsClient::setCurrentScreen(std::string_view screen) { append("screen", screen); }

void LocalAnalyticsClient::setUserId(std::string_view id) { append("user", id); }

void LocalAnalyticsClient::setUserProperty(std::string_view name, std::string_view value) {
    append("property", name, {{ParameterValue, std::string(value)}});
}

void LocalAnalyticsClient::logEvent(std::string_view name, const AnalyticsParameters& parameters) {
    append("event", name, parameters);
}

void LocalAnalyticsClient::append(std::string_view kind, std::string_view name, const AnalyticsParameters& parameters) {
    if (!collecting_) return;
    // A real client keeps reports until there is a network, so being offline loses none.
    request();
    if (failing) return;

    nlohmann::ordered_json line{{"time", engine::Time::unixSeconds()}, {"kind", kind}, {"name", name}};
    for (const AnalyticsParameter& parameter : parameters)
        std::visit([&](const auto& value) { line["parameters"][std::string(parameter.name)] = value; },
                   parameter.value);

    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file(), error);
    // The size is checked before the write, so the last report may take a file past the limit. An
    // error, as when there is no file yet, only skips the renaming.
    if (!error && size >= fileLimit) std::filesystem::rename(file(), previousFile(), error);

    // Before the stream opens, which would make a missing file with the default rights.
    keepPrivate(file(), true);
    std::ofstream out(file(), std::ios::app);
    // Invalid UTF-8 becomes the replacement character; the default handler would throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // The stream buffers, so a full disk may show only at the flush.
    if (out.flush()) return;
    engine::logWarning("cannot write {}; analytics stop for this run", file().string());
    collecting_ = false;
}

}  // namespace puffmere
