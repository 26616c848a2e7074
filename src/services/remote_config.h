// The settings that the operators can change from afar, with their built-in values. They are fetched once in a run,
// so read them at the moment of deciding.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "platform/remote_settings.h"

namespace puffmere {

// A field is named after its remote key; a list carries a suffix. Some steer nothing yet.
struct RemoteValues {
    // Rewarded videos: how many in a session, and above which level.
    int life_ads_per_session = 5;
    int boost_ads_per_session = 2;
    int rescue_ads_per_session = 50;
    int onfire_ads_per_session = 2;
    int levelretry_ads_count = 4;
    int video_ads_cap_level = 12;
    int watch_video_free_coins = 1;

    // Interstitials: from which level, and after every how many results.
    int inter_ads_cap_level = 20;
    int ads_frequency_attempt = 2;
    int inter_ads_interval = 3;
    std::vector<int> inter_ads_fix_levels{2, 5, 8};
    std::string show_ad_on_first_session = "true";

    std::string bannerads_enable = "true";
    int banner_ads_cap_level = 12;
    int remove_ads_coin_value = 25;

    // Videos inside a level, and the coins, retries and powers at which a free power is offered for one.
    std::string watchvideo_gameplay_rescue = "true";
    int watchvideo_gameplay_min_coins = 10;
    int watchvideo_gameplay_retry = 3;
    int watchvideo_gameplay_min_powercount = 2;

    // Days between personal offers.
    int limited_offer_cap_limit = 14;

    // The levels after which a rating is asked for.
    std::vector<int> levelcomplete_rateus_freq_lst{20,  36,  58,  77,  84,  99,  105, 116, 131, 153, 172, 193, 223, 248,
                                                   260, 275, 295, 313, 336, 351, 372, 391, 408, 427, 449, 468, 494};
    std::vector<int> levelcomplete_rateus_freq_popup_lst{16, 26, 52, 71};

    // The store's two reviews, their rewards, and the quiet before them.
    int nativereview_google_enabled = 1;
    int first_review_lv_no = 11;
    int second_review_lv_no = 300;
    int second_review_session_count = 35;
    int lv_to_stop_ads_before_review = 4;
    std::vector<int> before_first_review_ads_lvls_list{2, 5, 8};
    std::string first_review_reward = "Coin_10";
    std::string second_review_reward = "Coin_10,Pluspower_1";

    // The least version that may be played and the coins for updating: "1.4.2-50".
    std::string gameupdate_coin = "0-0";
    int eap_inappudpate_sessioncount = 5;

    int power_combo_per_session = 3;
    int power_combo_cap_level = 5;
    int power_combo_Available = 1;
    int power_combo_moves_count = 5;
    int power_combo_bosshelp_enable = 1;
    int power_combo_power_count = 1;

    int movesreduce_after_nooflevels_withoutvideo = 4;
    int movesreduce_level = 2;
    int movesreduce_gameplay_enable = 1;
    std::string movesreduce_lvlno_start_end = "10,500";
    int movesreduce_gameplay_othervideo_consider = 0;
    int movesreduce_combopower_extramoves = 3;
    int movesreduce_min_moves_required_in_level = 7;
};

class RemoteConfig : public RemoteValues {
public:
    static constexpr int dataRefreshTimeSpan = 2 * 3600;

    // Every field holds its new value.
    static inline engine::Event<> OnRemoteConfigVariableDownloaded;

    // A fetch has succeeded in this run.
    bool isServiceReady = false;
    // The keys that the fetch brought; none before it.
    std::optional<std::vector<std::string>> remoteConfigKeys;

    // Some fields start with what the last run fetched.
    RemoteConfig();

    // Both fetch, once the services are ready.
    void FetchDataAsync();
    void InitializeFirebaseRemoteConfig();

    // The fetched values as they came. Each gives the fallback for a key that is absent or of another form.
    std::string GetStringValue(std::string_view key, std::string fallback) const;
    int64_t GetLongValue(std::string_view key, int64_t fallback) const;
    double GetDoubleValue(std::string_view key, double fallback) const;
    bool GetBoolValue(std::string_view key, bool fallback) const;
    std::vector<uint8_t> GetByteArrayValue(std::string_view key) const;

    // These go by the last fetch of any run.
    bool inLevelVideosEnabled() const;
    bool bannerEnabled() const;
    int bannerFirstLevel() const;

private:
    void FetchComplete(FetchStatus status);
    void FetchAllKeys();
    void InitializeAdFrequency();

    RemoteSettings::Values fetched_;
};

RemoteConfig& remoteConfig();

}  // namespace puffmere
