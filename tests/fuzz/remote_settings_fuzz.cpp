// Whatever the operators' settings hold, fetching and applying them breaks nothing, and neither does any decision that
// reads them, in this run or in the next one, which starts from what this one kept.
// The input is the settings document itself. Start from tests/fuzz/remote_settings/.
#include <cstdint>

#include "board/setup/move_reduction.h"
#include "core/constants.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "events/reward.h"
#include "level/level_document.h"
#include "platform/local_remote_settings.h"
#include "screens/results/win_prompts.h"
#include "services/adverts/ad_controller.h"
#include "services/adverts/interstitial.h"
#include "services/remote_config.h"
#include "services/review.h"
#include "services/session_manager.h"

namespace {

using namespace puffmere;

constexpr int levels[] = {1, 2, 5, 11, 12, 20, 21, 47, 300, 499, 500, 501, 1000, 4335};

void decideEverything() {
    RemoteConfig& config = remoteConfig();
    config.bannerEnabled();
    config.bannerFirstLevel();
    config.inLevelVideosEnabled();
    GetRewardsList(config.first_review_reward);
    GetRewardsList(config.second_review_reward);
    LevelDocument level;
    level.general.moves = 25;
    for (const int number : levels) {
        session().LevelNo = profile().LastUnlockedLevel = number;
        isRateMilestone(number);
        DoShowInterestitialAds(number);
        interstitial().CheckIfIAdsToBeServed(false);
        reviews().dueReview(number);
        sessionManager().IsComboPowerAvailable();
        for (int placement = 1; placement <= static_cast<int>(AdPlacement::ComboPower); ++placement)
            ads().IsAdAvailable(static_cast<AdPlacement>(placement));
        startingMoves(level);
        // Two losses in a row make the combo power larger.
        if (number % 3 == 0) countWinForMoveReduction({});
        countLossForMoveReduction({.comboPower = true});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TemporaryFolder folder = [] {
        setLogLevel(LogLevel::Error);
        setFileSyncing(false);
        return TemporaryFolder();
    }();
    setDataFolder(folder.path());
    preferences().eraseAll();
    static_cast<RemoteValues&>(remoteConfig()) = RemoteValues{};

    if (!replaceFile(LocalRemoteSettings::file(), {reinterpret_cast<const char*>(data), size})) std::abort();
    remoteConfig().FetchDataAsync();
    for (int frame = 0; frame < 3; ++frame) Application::step();
    decideEverything();

    // The next run knows only what this one kept.
    static_cast<RemoteValues&>(remoteConfig()) = static_cast<const RemoteValues&>(RemoteConfig());
    decideEverything();
    return 0;
}
