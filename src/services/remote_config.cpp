/*
 * Fetches the remote settings, checks each text and puts it into the typed field that its row in
 * keyTable names. Some fields are also mirrored in preferences, so that a later run has them
 * before its own fetch, or without one. A successful fetch runs from FetchComplete through
 * FetchAllKeys to InitializeAdFrequency, which fills the fields, writes the mirrors and then tells
 * the listeners. The typed getters bypass the fields and read the fetched texts directly.
 */
#include "services/remote_config.h"

#include "engine/storage/preferences.h"
#include "prelude/parse.h"
#include "services/firebase_controller.h"
#include "services/game_update.h"

namespace puffmere {
namespace {

// What becomes of a fetched value in the preference store.
enum class Mirror {
    None,
    Written,
    Restored,  // written, and read back at the next start
    OffFlag,   // written as 0 for the text "true" and as 1 for any other
};
using enum Mirror;

// One row of keyTable: the remote name, the field it fills, and how the value is checked and
// mirrored. The field is a pointer to a member, so the table is constant and serves whichever
// RemoteValues object is passed in.
struct RemoteKey {
    std::string_view name;
    std::variant<int RemoteValues::*, std::string RemoteValues::*, std::vector<int> RemoteValues::*> field;
    Mirror mirror = None;
    // Empty when it is the same as the name.
    std::string_view mirrorKey = {};
    // What the text must be besides a value of the field's type.
    bool (*accepts)(std::string_view) = nullptr;

    std::string preference() const { return std::string(mirrorKey.empty() ? name : mirrorKey); }
};

// Each leaves the field alone for a text of another form.
bool assign(std::string& field, std::string_view text) {
    field = text;
    return true;
}

bool assign(int& field, std::string_view text) {
    const std::optional<int> number = parseInt(text);
    // A text that is no number assigns the field its own value again, and the result reports the
    // refusal.
    field = number.value_or(field);
    return number.has_value();
}

bool assign(std::vector<int>& field, std::string_view text) {
    // Parsed into a list of its own first, so that "2,5,x" fails at the third piece without having
    // touched the field.
    std::vector<int> numbers;
    for (const std::string& piece : split(text, ','))
        if (!assign(numbers.emplace_back(), piece)) return false;
    field = std::move(numbers);
    return true;
}

// The session manager subtracts 1 from the ad frequency, so the least accepted value, 1, gives 0
// and never a negative count.
bool isPositive(std::string_view text) { return TryParseInt(text) > 0; }

bool isUpdateDemand(std::string_view text) { return parseUpdateDemand(text).has_value(); }

// The range is kept as a string, which would take any text, so its form is checked here: "10,500"
// passes, while "10" has one end only and "10,x" is no list of numbers.
bool isLevelRange(std::string_view text) {
    std::vector<int> ends;
    return assign(ends, text) && ends.size() >= 2;
}

// These three keys are shared by the table, which writes the preferences, and the accessors at the
// end, which read them. Changing the text of one abandons the value already stored on the device.
constexpr char inLevelVideosOffKey[] = "watchvideo_gameplay_rescue_pp";
constexpr char bannerSwitchKey[] = "pp_bannerads_enable";
constexpr char bannerLevelKey[] = "pp_banner_ads_cap_level";

// A new setting needs a field in RemoteValues and a row here. The name must match the remote key
// letter for letter, and may differ from the field's, as with "fix_inter_ads_levels". A row that
// names no mirror lasts for the run only.
constexpr RemoteKey keyTable[] = {
    {"life_ads_per_session", &RemoteValues::life_ads_per_session},
    {"boost_ads_per_session", &RemoteValues::boost_ads_per_session},
    {"rescue_ads_per_session", &RemoteValues::rescue_ads_per_session},
    {"onfire_ads_per_session", &RemoteValues::onfire_ads_per_session},
    {"levelretry_ads_count", &RemoteValues::levelretry_ads_count},
    {"video_ads_cap_level", &RemoteValues::video_ads_cap_level},
    {"inter_ads_cap_level", &RemoteValues::inter_ads_cap_level},
    {"watch_video_free_coins", &RemoteValues::watch_video_free_coins},
    {"fix_inter_ads_levels", &RemoteValues::inter_ads_fix_levels},
    {"inter_ads_interval", &RemoteValues::inter_ads_interval},
    {"ads_frequency_attempt", &RemoteValues::ads_frequency_attempt, None, "", isPositive},
    {"remove_ads_coin_value", &RemoteValues::remove_ads_coin_value},
    {"levelcomplete_rateus_freq", &RemoteValues::levelcomplete_rateus_freq_lst},
    {"levelcomplete_rateus_freq_popup", &RemoteValues::levelcomplete_rateus_freq_popup_lst},
    {"gameupdate_coin", &RemoteValues::gameupdate_coin, None, "", isUpdateDemand},
    {"show_ad_on_first_session", &RemoteValues::show_ad_on_first_session},
    {"watchvideo_gameplay_rescue", &RemoteValues::watchvideo_gameplay_rescue, OffFlag, inLevelVideosOffKey},
    {"bannerads_enable", &RemoteValues::bannerads_enable, Written, bannerSwitchKey},
    {"banner_ads_cap_level", &RemoteValues::banner_ads_cap_level, Written, bannerLevelKey},
    {"watchvideo_gameplay_min_coins", &RemoteValues::watchvideo_gameplay_min_coins},
    {"watchvideo_gameplay_retry", &RemoteValues::watchvideo_gameplay_retry},
    {"watchvideo_gameplay_min_powercount", &RemoteValues::watchvideo_gameplay_min_powercount},
    {"limited_offer_cap_limit", &RemoteValues::limited_offer_cap_limit, Written, "LimitedOfferCapLimit"},
    {"nativereview_google_enabled", &RemoteValues::nativereview_google_enabled, Restored,
     "nativereview_google_enabled_PP"},
    {"first_review_lv_no", &RemoteValues::first_review_lv_no, Restored, "first_review_lv_no_pp"},
    {"second_review_lv_no", &RemoteValues::second_review_lv_no, Restored, "second_review_lv_no_pp"},
    {"before_first_review_ads_lvls", &RemoteValues::before_first_review_ads_lvls_list},
    {"second_review_session_count", &RemoteValues::second_review_session_count},
    {"lv_to_stop_ads_before_review", &RemoteValues::lv_to_stop_ads_before_review},
    {"first_review_reward", &RemoteValues::first_review_reward},
    {"second_review_reward", &RemoteValues::second_review_reward},
    {"eap_inappudpate_sessioncount", &RemoteValues::eap_inappudpate_sessioncount},
    {"power_combo_per_session", &RemoteValues::power_combo_per_session, Restored, "pp_power_combo_per_session"},
    {"power_combo_cap_level", &RemoteValues::power_combo_cap_level, Restored, "pp_power_combo_cap_level"},
    {"power_combo_Available", &RemoteValues::power_combo_Available, Restored, "pp_power_combo_Available"},
    {"power_combo_moves_count", &RemoteValues::power_combo_moves_count, Restored, "pp_power_combo_moves_count"},
    {"power_combo_bosshelp_enable", &RemoteValues::power_combo_bosshelp_enable, Restored,
     "pp_power_combo_bosshelp_enable"},
    {"power_combo_power_count", &RemoteValues::power_combo_power_count, Restored, "pp_power_combo_power_count"},
    {"movesreduce_after_nooflevels_withoutvideo", &RemoteValues::movesreduce_after_nooflevels_withoutvideo, Restored},
    {"movesreduce_level", &RemoteValues::movesreduce_level, Restored},
    {"movesreduce_gameplay_enable", &RemoteValues::movesreduce_gameplay_enable, Restored},
    {"movesreduce_lvlno_start_end", &RemoteValues::movesreduce_lvlno_start_end, Restored, "", isLevelRange},
    {"movesreduce_gameplay_othervideo_consider", &RemoteValues::movesreduce_gameplay_othervideo_consider, Restored},
    {"movesreduce_combopower_extramoves", &RemoteValues::movesreduce_combopower_extramoves, Restored},
    {"movesreduce_min_moves_required_in_level", &RemoteValues::movesreduce_min_moves_required_in_level, Restored},
};

// Calls `use` with the key's preference and field, if the field is of a type that a preference can hold.
template <class Use>
void withMirror(const RemoteKey& key, RemoteValues& values, Use use) {
    // The callback gets an IntPref with an int field or a StringPref with a string field, so it
    // must be generic. A list matches neither test and the callback is not called: marking a list
    // row Written or Restored would store nothing.
    if (const auto* number = std::get_if<int RemoteValues::*>(&key.field))
        use(IntPref(key.preference()), values.**number);
    if (const auto* text = std::get_if<std::string RemoteValues::*>(&key.field))
        use(StringPref(key.preference()), values.**text);
}

void writeMirror(const RemoteKey& key, RemoteValues& values) {
    // The flag is inverted: "true" is stored as 0 and "false" as 1. An OffFlag row must point to a
    // string field, or std::get throws.
    if (key.mirror == OffFlag)
        IntPref(key.preference()).set(values.*std::get<std::string RemoteValues::*>(key.field) == "true" ? 0 : 1);
    else if (key.mirror != None)
        withMirror(key, values, [](const auto& mirror, const auto& field) { mirror.set(field); });
}

bool takeValue(const RemoteKey& key, RemoteValues& values, std::string_view text) {
    // The row's own check comes first, so a refused text never reaches the field.
    if (key.accepts && !key.accepts(text)) return false;
    // The visit picks the assign() overload for the field's type.
    return std::visit([&](auto field) { return assign(values.*field, text); }, key.field);
}

}  // namespace

RemoteConfig& remoteConfig() {
    static PerRun<RemoteConfig> config;
    return *config;
}

RemoteConfig::RemoteConfig() {
    for (const RemoteKey& key : keyTable) {
        // Restored rows alone are read back here, and a field with nothing stored keeps its
        // built-in value. Once a run has stored 400 for second_review_lv_no, the next one starts
        // with 400 and not 300.
        if (key.mirror == Restored)
            withMirror(key, *this, [](const auto& mirror, auto& field) { field = mirror.getOr(field); });
    }
}

void RemoteConfig::InitializeFirebaseRemoteConfig() { FetchDataAsync(); }

void RemoteConfig::FetchDataAsync() {
    // An exception on starting the fetch is logged and goes no further, so the caller carries on
    // with the values already held.
    try {
        remoteSettings().fetch(dataRefreshTimeSpan, [this](FetchStatus status) { FetchComplete(status); });
    } catch (const std::exception& error) {
        logWarning("Remote Config Exceprion : {}", error.what());
    }
}

void RemoteConfig::FetchComplete(FetchStatus status) {
    // After a failed fetch the fields keep their built-in or restored values and isServiceReady is
    // not set.
    if (status != FetchStatus::Success) return;
    // Stored before the next step, which builds the key list and fills the fields from it.
    fetched_ = remoteSettings().activateFetched();
    FetchAllKeys();
    FirebaseController::SetRemoteConfigServiceReady();
}

void RemoteConfig::FetchAllKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : fetched_) keys.push_back(key);
    remoteConfigKeys = std::move(keys);
    // Set before the event and the update check that InitializeAdFrequency sets off, so code that
    // runs from them already finds the service ready.
    isServiceReady = true;
    InitializeAdFrequency();
}

void RemoteConfig::InitializeAdFrequency() {
    for (const RemoteKey& key : keyTable) {
        const auto value = fetched_.find(key.name);
        // A key that was not fetched is skipped silently; a refused text is logged. Either way the
        // field keeps its value: ads_frequency_attempt stays 2 when "0" arrives.
        if (value != fetched_.end() && !takeValue(key, *this, value->second))
            logWarning("the remote setting {} cannot be \"{}\"", key.name, value->second);
        // Runs for rows without a fetched value too, so the mirror always ends up equal to the
        // field, even if that is still the built-in value.
        writeMirror(key, *this);
    }
    // Raised after the loop, not inside it, so that a listener never sees a mix of new and old
    // fields.
    OnRemoteConfigVariableDownloaded.raise();
    CheckForForceUpdate(gameupdate_coin);
}

std::string RemoteConfig::GetStringValue(std::string_view key, std::string fallback) const {
    const auto value = fetched_.find(key);
    return value == fetched_.end() ? fallback : value->second;
}

int64_t RemoteConfig::GetLongValue(std::string_view key, int64_t fallback) const {
    return parseInt64(GetStringValue(key, "")).value_or(fallback);
}

double RemoteConfig::GetDoubleValue(std::string_view key, double fallback) const {
    return parseDouble(GetStringValue(key, "")).value_or(fallback);
}

bool RemoteConfig::GetBoolValue(std::string_view key, bool fallback) const {
    const std::string text = GetStringValue(key, "");
    // Only the exact texts "true" and "false" decide. Anything else, such as "TRUE" or "1", gives
    // the fallback.
    return text == "true" || (fallback && text != "false");
}

std::vector<uint8_t> RemoteConfig::GetByteArrayValue(std::string_view key) const {
    const std::string text = GetStringValue(key, "");
    // The characters are copied as bytes without decoding: "12" gives 49 and 50.
    return {text.begin(), text.end()};
}

// The preference says that the videos are off, so 0 means enabled.
bool RemoteConfig::inLevelVideosEnabled() const { return IntPref(inLevelVideosOffKey).get() == 0; }

// The stored switch goes before the field, and any text but "true" turns banners off.
bool RemoteConfig::bannerEnabled() const { return StringPref(bannerSwitchKey).getOr(bannerads_enable) == "true"; }

int RemoteConfig::bannerFirstLevel() const { return IntPref(bannerLevelKey).getOr(banner_ads_cap_level); }

}  // namespace puffmere
