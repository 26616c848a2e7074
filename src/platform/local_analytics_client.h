// Analytics that stay on this machine: one line of JSON for each report, in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/analytics_client.h"
#include "platform/port.h"
#include "platform/stand_in.h"

namespace puffmere {

class LocalAnalyticsClient : public AnalyticsClient, public StandIn {
public:
    // A file that has reached this size takes the place of the previous one, so there are never more than two.
    std::uintmax_t fileLimit = 512 * 1024;

    static std::filesystem::path file();
    static std::filesystem::path previousFile();

    void startCollecting(int sessionTimeout) override;
    void setCurrentScreen(std::string_view screen) override;
    void setUserId(std::string_view id) override;
    void setUserProperty(std::string_view name, std::string_view value) override;
    void logEvent(std::string_view name, const AnalyticsParameters& parameters) override;

private:
    void append(std::string_view kind, std::string_view name, const AnalyticsParameters& parameters = {});

    bool collecting_ = false;
};

using AnalyticsPort = Port<AnalyticsClient, LocalAnalyticsClient>;

}  // namespace puffmere
