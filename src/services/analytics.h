// Every analytics report of the game, one operation for each fact. Until the services are ready, which takes the
// player's consent, reports are dropped and leave no mark.
#pragma once

#include "core/analytics_names.h"
#include "platform/analytics_client.h"

namespace puffmere {

class Analytics {
public:
    static constexpr int maxSessionDuration = 60;

    void InitializeFirebaseAnalytics();

    void LogScreenName(ScreenName screen);
    // Takes a cloud identity, "region:id". Any other text is passed over.
    void SetUserId(std::string_view identity);
    void SetUserProperty(UserProperty property, std::string_view value);
    void SetUserProperty(UserProperty property, UserPropertyType value);
    void SetUserProperty_New(std::string_view name, std::string_view value);

    // Each of these two is sent once ever, and only in this order.
    void BeginTutorial();
    void EndTutorial();
    // Each of these three is sent only for a level above the last one that it was sent for.
    void LogLevelStart(int level);
    void LogLevelEnd(int level);
    void HelpSkip(int level);
    void LevelFailed(int level);
    void Rescue_Used(int level);

    void LogVirtualCurrencySpent(VirtualCurrency currency, VirtualItem item, int amount);
    void LogVirtualCurrencySpent(VirtualCurrency currency, std::string_view item, int amount);
    void LogVirtualCurrencyEarn(VirtualCurrency currency, int amount);

    void Watch_video_location(std::string_view place);
    void Watch_video_popup_display(int level);
    void Watch_video_popup_claim(int level, std::string_view power);

    // A level tournament, of 5 or 10 levels.
    struct LevelEvent {
        int levels = 5;
        int part = 0;
        int slot = 0;
    };
    void Level_Event_Start(const LevelEvent& event);
    void Level_Event_End(const LevelEvent& event);
    void Level_Event_Level_Start(const LevelEvent& event, int level);
    void Level_Event_Level_End(const LevelEvent& event, int level);
    void Repeat_Level_Event_Unlocked(std::string_view method, std::string_view event);
    void Gift_Achieved(std::string_view gift);

    void LogEventWithoutParameters(std::string_view name);
    void LogEventWithSingleParameter(std::string_view name, std::string_view parameter, std::string_view value);
    void LogEventWithMultipleParameters(std::string_view name, const AnalyticsParameters& parameters);

    // The statistics behind the AdWatcher property, which are kept whether or not the services are ready.
    void Firebase_UpdateAdLoadedFlag();
    void Firebase_SetuserAdwatchCount(bool oneMore);
};

Analytics& analytics();

}  // namespace puffmere
