// The build's settings, from data/settings.xml: the cipher key, the hosts of outside services and the markets.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/market.h"

namespace puffmere {

// A folder of one designer's levels on the level server, as the level editor offers it.
struct LevelDesigner {
    std::string label;
    std::string folder;
};

struct AdUnitIds {
    std::string test;
    std::string live;
};

struct Settings {
    // Saved files and stored names are readable only under the key that wrote them.
    std::string cipherKey;
    // Base URLs, without a closing slash.
    std::map<std::string, std::string, std::less<>> hosts;
    // Into currentPlatformStrings; -1 for a build that belongs to no market.
    int currentPlatformIndex = -1;
    std::map<std::string, MarketData, std::less<>> markets;
    std::map<std::string, AdUnitIds, std::less<>> adUnits;
    // The code that opens an out-of-date level editor of a creator build; empty opens it with an empty entry.
    std::string editorUnlockCode;
    // The level editor's choices of a designer's folder, eight at most.
    std::vector<LevelDesigner> levelDesigners;

    // Empty when this build has no such host.
    std::string host(std::string_view name) const;
    AdUnitIds adUnit(std::string_view name) const;
};

// Read at first use. Without a usable key nothing could be saved, so a broken installation throws.
const Settings& settings();

}  // namespace puffmere
