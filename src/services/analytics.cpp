/*
 * Turns facts of the game into analytics events and user properties. Events end in
 * LogEventWithMultipleParameters and properties in SetUserProperty_New, and both test readiness
 * before they touch the client. Progress reports first pass raiseMark, which keeps the highest
 * reported level in the preferences, so a level that was replayed stays silent on later launches
 * too. The advert statistics at the end work apart from this: they are stored whether or not
 * reports can go out, and sum up a window of days into one user property.
 */
#include "services/analytics.h"

#include "core/date_time.h"
#include "core/messages.h"
#include "engine/storage/preferences.h"
#include "prelude/parse.h"
#include "services/ad_watch_log.h"
#include "services/enum_name.h"
#include "services/firebase_controller.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

using Client = AnalyticsClient;

const IntPref tutorialBegun{"fbase_begin_tut"};
const IntPref tutorialEnded{"fbase_end_tut"};
const IntPref highestStarted{"fbase_levelstart"};
const IntPref highestEnded{"fbase_levelend"};
const IntPref highestHelpSkipped{"fbase_help_skip"};
const StringPref watchWindowStart{"fbase_AdWatchers"};
const StringPref watchCounts{"fbase_AdSessionCount"};

constexpr int watchWindowDays = 14;

// FirebaseController sets this flag before it raises its event, so what the event's listeners
// report already gets through.
bool ready() { return FirebaseController::firebaseInitialized; }

// Moves the mark up to the level, if that is higher and can be reported.
bool raiseMark(const IntPref& mark, int level) {
    // Readiness comes first, so that a report dropped now leaves the mark alone and the same level
    // can still be sent later. With a mark of 7, level 7 is refused and level 8 is stored and
    // allowed.
    if (!ready() || level <= mark.get()) return false;
    mark.set(level);
    return true;
}

AnalyticsParameter levelName(int level) { return {Client::ParameterLevelName, fmt::format("Level_{}", level)}; }

// Level 12 goes out both as the number 12 and as the text "Level_12".
AnalyticsParameters levelAndName(int level) { return {{Client::ParameterLevel, level}, levelName(level)}; }

AnalyticsParameter currencyName(VirtualCurrency currency) {
    // The template argument sets the size of the name table, which runs from 0 to that enumerator.
    // A currency added after Coin must take its place here, or the lookup throws.
    return {Client::ParameterVirtualCurrencyName, std::string(enumName<VirtualCurrency::Coin>(currency))};
}

// A tournament of 5 levels with "start" gives "levelevent_5_start", so each length has its own
// event names.
std::string eventName(const Analytics::LevelEvent& event, std::string_view what) {
    return fmt::format("levelevent_{}_{}", event.levels, what);
}

std::string slotName(const Analytics::LevelEvent& event) { return fmt::format("p{}_s{}", event.part, event.slot); }

std::string eventLevelName(const Analytics::LevelEvent& event, int level) {
    // Level 12 in part 2, slot 3 becomes "Level_12_p2_s3".
    return fmt::format("Level_{}_{}", level, slotName(event));
}

// The start time and the counts belong together: a new start with the old counts would credit
// earlier sessions to the new window.
void startWatchWindow(int session) {
    watchWindowStart.set(generalDateTimeText(utcNow()));
    watchCounts.set(AdWatchLog::startingWith(session).text());
}

AdWatchLog storedWatchLog(int session) {
    return watchCounts.exists() ? AdWatchLog(watchCounts.get()) : AdWatchLog::startingWith(session);
}

// The popups of the application's core, which lies below the analytics.
const BeginsEveryRun logsMessages{
    [] { messageShown.subscribe(thisRun(), [](ScreenName screen) { analytics().LogScreenName(screen); }); }};

}  // namespace

Analytics& analytics() {
    static PerRun<Analytics> front;
    return *front;
}

void Analytics::InitializeFirebaseAnalytics() {
    // Collecting starts before the first screen is reported.
    analyticsClient().startCollecting(maxSessionDuration);
    LogScreenName(ScreenName::main_screen);
}

void Analytics::LogScreenName(ScreenName screen) {
    if (ready()) analyticsClient().setCurrentScreen(enumName<ScreenName::instant_onfire_gameplay>(screen));
}

void Analytics::SetUserId(std::string_view identity) {
    // "region:id" splits into two pieces and sends "id". Text without a colon gives a single
    // piece, and the size test keeps pieces[1] from being read out of range.
    const std::vector<std::string> pieces = split(identity, ':');
    if (ready() && pieces.size() > 1) analyticsClient().setUserId(pieces[1]);
}

void Analytics::SetUserProperty(UserProperty property, std::string_view value) {
    SetUserProperty_New(enumName<UserProperty::user_pay_type>(property), value);
}

void Analytics::SetUserProperty(UserProperty property, UserPropertyType value) {
    // The enumerator becomes text here, which picks the overload above and so reaches the same
    // readiness test.
    SetUserProperty(property, enumName<UserPropertyType::nonpaying>(value));
}

void Analytics::SetUserProperty_New(std::string_view name, std::string_view value) {
    if (ready()) analyticsClient().setUserProperty(name, value);
}

void Analytics::BeginTutorial() {
    // The mark serves as a flag here: once it holds 1, a further call with 1 is refused.
    if (raiseMark(tutorialBegun, 1)) LogEventWithoutParameters(Client::EventTutorialBegin);
}

void Analytics::EndTutorial() {
    // Only a sent beginning creates tutorialBegun, so the end cannot be reported without one. The
    // test stands first because raiseMark would otherwise use up the end's only chance.
    if (tutorialBegun.exists() && raiseMark(tutorialEnded, 1)) LogEventWithoutParameters(Client::EventTutorialComplete);
}

void Analytics::LogLevelStart(int level) {
    if (!raiseMark(highestStarted, level)) return;
    // The property moves only along with the mark: replaying level 5 after level 9 leaves it at 9.
    SetUserProperty(UserProperty::current_level, std::to_string(level));
    LogEventWithMultipleParameters(Client::EventLevelStart, levelAndName(level));
}

void Analytics::LogLevelEnd(int level) {
    // A first game goes straight into level 1, often before the services are ready.
    if (level == 1 && !tutorialBegun.exists()) {
        // Makes up for a beginning that was dropped, and does so before the end is reported, so
        // that the events keep their order. If the services are still not ready, both calls leave
        // their marks untouched.
        BeginTutorial();
        LogLevelStart(level);
    }
    // One mark guards both events below, so a level's end and the level-up are sent together or
    // not at all.
    if (!raiseMark(highestEnded, level)) return;
    LogEventWithMultipleParameters(Client::EventLevelEnd, levelAndName(level));
    LogEventWithMultipleParameters(Client::EventLevelUp, levelAndName(level));
}

void Analytics::HelpSkip(int level) {
    if (raiseMark(highestHelpSkipped, level)) LogEventWithMultipleParameters("help_skip", levelAndName(level));
}

// No mark is kept here, so each failure is reported, repeated ones included.
void Analytics::LevelFailed(int level) { LogEventWithMultipleParameters("level_fail", levelAndName(level)); }

void Analytics::Rescue_Used(int level) { LogEventWithMultipleParameters("rescue_used", {levelName(level)}); }

void Analytics::LogVirtualCurrencySpent(VirtualCurrency currency, VirtualItem item, int amount) {
    LogVirtualCurrencySpent(currency, enumName<VirtualItem::None>(item), amount);
}

void Analytics::LogVirtualCurrencySpent(VirtualCurrency currency, std::string_view item, int amount) {
    LogEventWithMultipleParameters(
        Client::EventSpendVirtualCurrency,
        {currencyName(currency), {Client::ParameterItemName, std::string(item)}, {Client::ParameterValue, amount}});
}

void Analytics::LogVirtualCurrencyEarn(VirtualCurrency currency, int amount) {
    LogEventWithMultipleParameters(Client::EventEarnVirtualCurrency,
                                   {currencyName(currency), {Client::ParameterValue, amount}});
}

void Analytics::Watch_video_location(std::string_view place) {
    LogEventWithSingleParameter("watch_video_location", Client::ParameterLocation, place);
}

void Analytics::Watch_video_popup_display(int level) {
    LogEventWithMultipleParameters("watchvideo_gameplay_popup", {levelName(level)});
}

void Analytics::Watch_video_popup_claim(int level, std::string_view power) {
    LogEventWithMultipleParameters("watchvideo_gameplay_claim",
                                   {levelName(level), {Client::ParameterItemName, std::string(power)}});
}

void Analytics::Level_Event_Start(const LevelEvent& event) {
    LogEventWithSingleParameter(eventName(event, "start"), "Level_Slot", slotName(event));
}

void Analytics::Level_Event_End(const LevelEvent& event) {
    LogEventWithSingleParameter(eventName(event, "end"), "Level_Slot", slotName(event));
}

void Analytics::Level_Event_Level_Start(const LevelEvent& event, int level) {
    LogEventWithSingleParameter(eventName(event, "level_start"), Client::ParameterLevelName,
                                eventLevelName(event, level));
}

void Analytics::Level_Event_Level_End(const LevelEvent& event, int level) {
    LogEventWithSingleParameter(eventName(event, "level_end"), Client::ParameterLevelName,
                                eventLevelName(event, level));
}

void Analytics::Repeat_Level_Event_Unlocked(std::string_view method, std::string_view event) {
    // The event becomes part of the name and the method its parameter: "x" is sent as
    // "repeat_event_x".
    LogEventWithSingleParameter(fmt::format("repeat_event_{}", event), "unlock_method", method);
}

void Analytics::Gift_Achieved(std::string_view gift) {
    LogEventWithSingleParameter("gift_achieved", "gift_number", gift);
}

void Analytics::LogEventWithoutParameters(std::string_view name) { LogEventWithMultipleParameters(name, {}); }

void Analytics::LogEventWithSingleParameter(std::string_view name, std::string_view parameter, std::string_view value) {
    LogEventWithMultipleParameters(name, {{parameter, std::string(value)}});
}

void Analytics::LogEventWithMultipleParameters(std::string_view name, const AnalyticsParameters& parameters) {
    // The last gate for events. Methods without a mark, such as LevelFailed, rely on it alone.
    if (!ready()) return;
    logDebug("Firebase Analytics : {}", name);
    analyticsClient().logEvent(name, parameters);
}

void Analytics::Firebase_UpdateAdLoadedFlag() {
    const int session = sessionManager().SessionCount;
    AdWatchLog log = storedWatchLog(session);
    // Written back only when markShown returns true, which spares a write otherwise.
    if (log.markShown(session)) watchCounts.set(log.text());
}

void Analytics::Firebase_SetuserAdwatchCount(bool oneMore) {
    const int session = sessionManager().SessionCount;
    // An empty start means that no window has been opened yet.
    if (watchWindowStart.get().empty()) startWatchWindow(session);

    AdWatchLog log = storedWatchLog(session);
    // A stored text that cannot be parsed falls back to earliestTime, and the age below is
    // measured from there.
    const UnixTime start = parseDateTime(watchWindowStart.get()).value_or(earliestTime);
    // The window closes once 14 full days, or 1,209,600 seconds, have passed, and only when this
    // method is next called, since no timer watches it.
    if (utcNow() - start >= watchWindowDays * secondsPerDay) {
        // The class sums up the log as stored, before this call adds to it. The fresh log then
        // begins with the current session.
        SetUserProperty(UserProperty::AdWatcher, log.watcherClass());
        startWatchWindow(session);
        return;
    }
    // The session is entered before its video is counted, and one write stores both.
    log.addSession(session);
    if (oneMore) log.countVideo(session);
    watchCounts.set(log.text());
}

}  // namespace puffmere
