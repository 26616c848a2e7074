/*
 * Picks the number of the tip to show while a level opens, and puts that tip's picture and text on
 * the loading panel. The CSV table becomes a set of level and tip pairs, which the shared
 * controller keeps. chooseTip weighs a downloaded tip, the state of the dragon bar, the special
 * episode's table or the CSV pairs, and at last a random number. It reads the level from the
 * session and the failures from the preferences, so both must be up to date before the call.
 */
#include "screens/boost/loading_tips.h"

#include "backend/update_manager.h"
#include "core/constants.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "locale/locale_text.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

// clang-format off
constexpr std::array<std::string_view, tipCount> textIds{
    "txt_taptoExplode", "txt_generateBomb", "txt_generateArrow", "txt_generateRainbow", "txt_changeColor",
    "txt_getExtraMoves", "txt_unlockSafe", "txt_getGift", "txt_explosion", "txt_collectToParty",
    "txt_giftOn3Match", "txt_SpecialPower", "txt_butterfly", "txt_beetles", "txt_multilayer_help4",
    "txt_changeColor", "txt_rocket", "txt_vobal", "txt_bigbomb", "txt_hintPlusPower",
    "bossHint1", "bossHint2", "SpiderDetail", "ParachuteHint", "txtTNTHint1",
    "txtTNTHint2", "helpCB2", "txtJesterHint1", "txtBearHint1", "txtTelepotrtHint",
    "txtButterflyHint", "txtBubbleFishHint", "txtStickHint", "txt_BalloonBot_hint2", "txtSprayHelp",
    "txtOasisHint", "txtSpreadJamHint", "txtSpinnerHelp2", "txtPowerChargerDesc", "txtPowerBreaker",
    "txtBalloonBombTitle", "txtMovingObjectHint", "txtBeeBottleHint", "txtToyTrunkHint", "txtAirBalloonHint",
    "txtCopyShellHint", "txtToyBoxHint1", "txtEaterHint1", "txtFoilBalloonHelp"};

// By level, from 1.
constexpr std::array<int, Constants::TotalLevelsInSpecialEpisode> specialEpisodeTips{
    39, 20, 36, 13, 41, 14, 20, 19, 39, 36,
    41, 13, 36, 19, 20, 36, 39, 19,  8,  7,
    36, 14, 20, 19,  7, 39, 20, 36, 14, 41};
// clang-format on

constexpr int tipTapButterfly = 5;
// Also a condition: when the bar lacks nothing, a level that lists this tip gets tipBarIsFull from
// SetTipIdForDragonBar.
constexpr int tipCollectDiscoBalls = 10;
constexpr int tipDiscoMode = 11;
constexpr int tipBarIsFull = 12;
// These two come only by chance, whatever the table says.
constexpr bool isLookedUp(int tip) { return tip != 3 && tip != 4; }

// The share that the dragon bar must still lack to be worth advertising.
constexpr float farFromFull = 0.1f;

constexpr bool isTip(int tip) { return tip >= 1 && tip <= tipCount; }

// With times = 3 this holds after 3, 6 or 9 failures. Zero is ruled out first, because 0 % 3 is 0
// too and an untried level would pass.
bool hasFailedMultipleOf(int times) {
    const int failures = prefs::localRetry.get();
    return failures > 0 && failures % times == 0;
}

// Level 1 reads index 0 and gets tip 39. A level outside the table gives nothing, which sends
// chooseTip on to a random tip.
std::optional<int> specialEpisodeTip(int level) {
    if (level < 1 || level > std::ssize(specialEpisodeTips)) return std::nullopt;
    return specialEpisodeTips[level - 1];
}

// The first entry for the level decides. If its tip is out of range, the level counts as having no
// downloaded tip, and later entries for it are not tried.
std::optional<int> downloadedTip(int level) {
    if (level <= Constants::InGameLevels) return std::nullopt;
    const std::vector<TipData>& tips = UpdateManager::Instance().LevelHintDetails;
    const auto entry = std::ranges::find(tips, level, &TipData::LevelNo);
    if (entry == tips.end() || !isTip(entry->HintId)) return std::nullopt;
    return entry->HintId;
}

}  // namespace

LoadingTipController::LoadingTipController(std::string_view csv) { GetDataFromCSV(csv); }

// A blank line has fewer than two fields and is skipped, as is a row whose level does not parse.
// Fields after the second are ignored.
void LoadingTipController::GetDataFromCSV(std::string_view csv) {
    for (const std::string& line : split(csv, '\n')) {
        const std::vector<std::string> fields = split(line, ',');
        if (fields.size() < 2) continue;
        if (const std::optional<int> level = parseInt(fields[0])) SetLoadingTipsFromCSV(*level, TryParseInt(fields[1]));
    }
}

// A level may gather several tips from several rows, while a repeated pair is stored once.
void LoadingTipController::SetLoadingTipsFromCSV(int LevelNumber, int TipsIDs) {
    if (isTip(TipsIDs)) hints_.emplace(LevelNumber, TipsIDs);
}

// The dragon bar is asked first, although a downloaded tip overrides its answer. That call can
// clear the butterfly request, so the request may be spent on a level that shows the downloaded
// tip instead.
int LoadingTipController::chooseTip() const {
    std::optional<int> tip = SetTipIdForDragonBar();
    if (const std::optional<int> assigned = downloadedTip(session().LevelNo)) return *assigned;
    if (!tip)
        tip = session().isSpecialEpisodeOpen ? specialEpisodeTip(session().CurrentSpecialLevelNo) : GetLoadingTipId();
    return tip ? *tip : decorRng().range(1, tipCount + 1);
}

// The preference holds what the bar still lacks, so 0 means full. Lacking 0.25 after 5 failures
// gives tipDiscoMode; lacking 0.05 gives neither bar tip and falls through to the butterfly
// request.
std::optional<int> LoadingTipController::SetTipIdForDragonBar() const {
    const float lacking = prefs::dragonBar.get();
    if (lacking == 0 && (lists(tipCollectDiscoBalls, session().LevelNo) || hasFailedMultipleOf(3))) return tipBarIsFull;
    if (lacking > farFromFull && hasFailedMultipleOf(5)) return tipDiscoMode;
    if (prefs::showRainbowTapHint.get() != 1) return std::nullopt;
    // Cleared as soon as it is answered, so one request yields one tip. The earlier returns leave
    // it waiting for a later level.
    prefs::showRainbowTapHint.set(0);
    preferences().saveSoon();
    return tipTapButterfly;
}

// The lowest number wins: a level listed with tips 3, 7 and 12 gets 7, since 3 is not looked up.
// Nothing comes back if the level lists no tip that is looked up.
std::optional<int> LoadingTipController::GetLoadingTipId() const {
    for (int tip = 1; tip <= tipCount; ++tip) {
        if (isLookedUp(tip) && lists(tip, session().LevelNo)) return tip;
    }
    return std::nullopt;
}

// The file is read on the first call and kept for the rest of the run. If it cannot be read the
// table is empty, and levels without another source get a random tip.
const LoadingTipController& loadingTips() {
    static const LoadingTipController instance(readFile(contentFolder() / "data/loading_tips.csv").value_or(""));
    return instance;
}

std::string_view tipTextId(int tip) { return isTip(tip) ? textIds[tip - 1] : ""; }

// The panel must contain "Picture" and "txtHint", as both are dereferenced unchecked. The old
// picture is removed first, or a reused panel would hold two. The number is part of the prefab's
// name, so a new tip needs both a HelpTip prefab and an entry in textIds.
void SetLoadingTip(const Object& panel, int tip) {
    Object& picture = *panel.findDeep("Picture");
    picture.destroyChildren();
    instantiate(fmt::format("Prefabs/Popups/LoadingTips/HelpTip_{}", tip), picture);
    panel.findDeep("txtHint")->get<LocaleText>().SetLocaleTextID(tipTextId(tip));
}

}  // namespace puffmere
