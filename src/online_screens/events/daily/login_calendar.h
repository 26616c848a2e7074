// The 28-day login calendar, counted in local days from the first launch. It runs only in a scene that carries an
// s_DayManager, which none does at present.
#pragma once

#include "core/date_time.h"
#include "core/singleton.h"

namespace puffmere {

inline constexpr int calendarLength = 28;
inline constexpr std::array RewardDayList{4, 10, 12, 16, 18, 20, 22, 24, 26, 28};

// A day of the reward table.
struct CalendarReward {
    struct Item {
        std::string kind;  // "coin", "life" or "power"
        int amount = 0;
    };

    int day = 0;
    // Never empty.
    std::vector<Item> items;
    // The id of a text with a place for the amount, or words shown after it.
    std::string description;

    // Nothing for a day that the table lacks.
    static std::optional<CalendarReward> of(int day);

    std::string text() const;
    std::string_view sprite() const;
    // Grants it and marks its day as claimed.
    void claim() const;
};

class s_DayManager : public Singleton<s_DayManager> {
public:
    // With the day, and whether it offers a reward. Not raised once the calendar is over.
    Event<int, bool> OnCurrentDayDefined;

    int CurrentRunnningDay = 0;
    bool isRewardDay = false;
    // The day whose claim popup had to wait for a level or another popup, or 0.
    int IsRewardPopUp = 0;

    void CheckForCurrentDay();
    static bool isRecordedDayClaimed();
    // The last local midnight.
    static UnixTime GetCurrentDayStartTime();

private:
    void onCreate() override;
    void checkUnlessJustChecked();
    void checkFirstRewardDay();
    void checkSinceRecordedDay();
    void defineDay(int day, bool offersReward);
    void offerClaimSoon();
    void CallRewardPopup();

    bool timer_called = true;
};

}  // namespace puffmere
