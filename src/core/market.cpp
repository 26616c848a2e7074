/*
 * Turns the platform index of the settings into a name, looks up that name's links, and keeps the
 * result for the run.
 */
#include "core/market.h"

#include "core/preference_keys.h"
#include "core/settings.h"

namespace puffmere {

Market SetMarketLinks(const Settings& settings) {
    const auto index = static_cast<size_t>(settings.currentPlatformIndex);
    // A negative index becomes huge in the cast, so this one test covers both ends.
    if (index >= currentPlatformStrings.size()) return {};

    const std::string name(currentPlatformStrings[index]);
    const auto data = settings.markets.find(name);
    if (data == settings.markets.end()) return {{}, name};

    Market chosen{data->second, name};
    if (name == "google") chosen.ISFACEBOOKAVAILABLE = prefs::IsEnableFaceBook.get() != 0;
    return chosen;
}

Market& market() {
    static PerRun<Market> chosen([] { return SetMarketLinks(settings()); });
    return *chosen;
}

}  // namespace puffmere
