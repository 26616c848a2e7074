// The game with its outside services running on their stand-ins.
#pragma once

#include <fstream>

#include "core/profile.h"
#include "platform/local_ad_network.h"
#include "platform/local_analytics_client.h"
#include "platform/local_remote_settings.h"
#include "support/game.h"

namespace puffmere {

inline void setRemoteSettings(const Json& values) { std::ofstream(LocalRemoteSettings::file()) << values; }

// Boots a player who has consented, and waits until the settings are fetched and the adverts loaded.
inline void bootWithServices(int lastUnlockedLevel = 1) {
    bootGame();
    profile().LastUnlockedLevel = lastUnlockedLevel;
    runFor(6);
}

// Lets the video that is showing run to its end, and its outcome arrive.
inline void watchVideo() { runFor(AdPort::local().videoSeconds + 0.5f); }

inline std::vector<Json> analyticsLines() {
    std::vector<Json> lines;
    std::ifstream file(LocalAnalyticsClient::file());
    for (std::string line; std::getline(file, line);) lines.push_back(Json::parse(line));
    return lines;
}

inline std::vector<std::string> reported(const std::string& kind) {
    std::vector<std::string> names;
    for (const Json& line : analyticsLines())
        if (line["kind"] == kind) names.push_back(line["name"]);
    return names;
}

}  // namespace puffmere
