/*
 * Turns rows of the cloud's constants table into settings of the running game. A row's name
 * selects an entry of `constants()`, whose action stores the number as a preference, sets a field,
 * hands the value to the video controller, compares a store version or does nothing. Rows come
 * from a scan of the whole table or from a single get of the theme sale count, and both ways end
 * in FillPFConstantsData.
 */
#include "backend/server_constants.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "backend/cloud_records.h"
#include "backend/data_base_manager.h"
#include "backend/live_tables.h"
#include "core/game_controller.h"
#include "core/market.h"
#include "core/social_side.h"
#include "engine/core/version.h"
#include "engine/storage/preferences.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "services/game_update.h"
#include "services/promotions/house_videos.h"

namespace puffmere {
namespace {

using Action = std::function<void(std::string_view name, std::string_view value)>;

// The row's value as a whole number, or `fallback`, into the preference of the row's name.
Action storeWhole(int fallback) {
    // The preference's key is the row's own name, so renaming an entry in the table also moves its
    // stored value to another key. With a fallback of 3, "7" stores 7 and "abc" stores 3.
    return [fallback](std::string_view name, std::string_view value) {
        engine::IntPref{std::string(name)}.set(TryParseInt(value, fallback));
    };
}

// A store's version counts only in the build for that store.
Action storeVersionFor(std::string_view store) {
    // The store's name is kept as a view, so it must outlive the action, as the literals in the
    // table do. It must also be lower case, because only the market's name is lowered before the
    // comparison.
    return [store](std::string_view, std::string_view value) {
        if (engine::lowerCase(market().CurrentMarketPlace) == store) CheckForGameUpdate(value, engine::appVersion());
    };
}

void themeSaleCount(std::string_view, std::string_view value) {
    controller().TotalDisplaySaleCount = TryParseInt(value, 1);
}

// "0" switches it off and any other whole number switches it on; text that is not a number counts
// as 1. The flag is set before the social side is started.
void facebookSwitch(std::string_view name, std::string_view value) {
    const engine::IntPref enabled{std::string(name), 1};
    enabled.set(TryParseInt(value, 1));
    market().ISFACEBOOKAVAILABLE = enabled.get() != 0;
    if (market().ISFACEBOOKAVAILABLE) socialSide().start();
}

void houseVideos(std::string_view name, std::string_view value) {
    // Values that arrive while there is no controller are dropped, not kept for later.
    if (StaticVideoAdsController::Instance) StaticVideoAdsController::Instance->SetValueFromAWS(name, value);
}

void nothing(std::string_view, std::string_view) {}

struct Constant {
    std::string_view name;
    Action apply;
};

// Rows that only store their number are kept for the operators' tools; the game reads them nowhere but in the
// alternate-level choice.
const std::vector<Constant>& constants() {
    // Built on the first call and then kept. Names are compared exactly, letter case included, so
    // an entry must be spelled as its row is.
    static const std::vector<Constant> table{
        {"ThemeSale_Count", themeSaleCount},
        {"GP_SpotAd_Ios", storeWhole(0)},
        {"GP_SpotAd_Samsung", storeWhole(0)},
        {"GP_SpotAd_Amazon", storeWhole(0)},
        {"GP_SpotAd_Google", storeWhole(0)},
        {"Google_Update_Version", storeVersionFor("google")},
        {"Samsung_Update_Version", storeVersionFor("samsung")},
        {"Amazon_Update_Version", storeVersionFor("amazon")},
        {"IOS_Update_Version", storeVersionFor("ios")},
        {"SpotAdQueryTime", nothing},
        {"Boost_Paying", storeWhole(3)},
        {"Boost_Nonpaying", storeWhole(3)},
        {"Rescue_Paying", storeWhole(2)},
        {"Rescue_Nonpaying", storeWhole(3)},
        {"Life_Paying", storeWhole(3)},
        {"Life_Nonpaying", storeWhole(5)},
        {"Retry_Lev_1_to_15_1", storeWhole(2)},
        {"Retry_Lev_16_to_30_1", storeWhole(2)},
        {"Retry_Lev_31_to_150_1", storeWhole(2)},
        {"Retry_Epi_1_to_3", storeWhole(3)},
        {"Retry_Epi_4_to_10", storeWhole(5)},
        {"Retry_Epi_11_to_20", storeWhole(7)},
        {"Retry_Epi_21_to_30", storeWhole(9)},
        {"Retry_Epi_31_to_40", storeWhole(11)},
        {"Retry_Epi_41_to_50", storeWhole(13)},
        {"Retry_Epi_51_to_60", storeWhole(15)},
        {"Retry_Epi_61_to_70", storeWhole(15)},
        {"Retry_Epi_71_to_80", storeWhole(15)},
        {"Retry_Epi_81_to_90", storeWhole(15)},
        {"Retry_Epi_91_to_100", storeWhole(15)},
        {"Retry_Epi_Other", storeWhole(15)},
        {"LeaderboardRequestTime", storeWhole(5)},
        {"currentVersionForVideoWSA", houseVideos},
        {"sessionWiseShowVideoLimitForVideoWSA", houseVideos},
        {"sessionWiseVideoDownloadLimitForVideoWSA", houseVideos},
        {"IsEnableFaceBook", facebookSwitch},
    };
    return table;
}

}  // namespace

void GetAllConstantsValues(CloudRoad road) {
    // The callers have made sure of the sync switch and the network; the type is waited for.
    liveScanAll({.log = "", .needs = {.type = true, .id = false}, .road = road},
                {.table = std::string(PFConstantsData::table)}, [](const std::vector<Item>& rows) {
                    for (const Item& row : rows) FillPFConstantsData(row);
                });
}

void FillPFConstantsData(const Item& row) {
    const auto record = decodeRecord<PFConstantsData>(row, cloud_fields::constants);
    for (const Constant& constant : constants()) {
        // The search ends at the first match; a row whose name has no entry changes nothing.
        if (constant.name == record.ConstantName) return constant.apply(record.ConstantName, record.Value);
    }
}

// Fetches the one row by its key instead of scanning the table. If the row is missing, the count
// keeps the value it had.
void GetThemeSalePopupShowCount() {
    liveGet({.log = "GetThemeSalePopupShowCount LoadAsync Exception: "},
            {.table = std::string(PFConstantsData::table), .key = {{"ConstantName", "ThemeSale_Count"}}},
            [](const std::optional<Item>& row) {
                if (row) FillPFConstantsData(*row);
            });
}

// Only a strictly newer store version counts: store "2.4.0" against running "2.3.9" announces an
// update, while equal versions or a newer running build do not.
void CheckForGameUpdate(std::string_view storeVersion, std::string_view runningVersion) {
    if (storeVersion.empty()) return;
    if (versionOf(runningVersion) >= versionOf(storeVersion)) return;
    // Set before the event is raised, so that listeners already find the flag true.
    gameData().doShowUpdateScreen = true;
    DataBaseManager::OnUpdateAvailable.raise();
}

}  // namespace puffmere
