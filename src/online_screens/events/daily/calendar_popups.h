// The login calendar's two popups: the claim of a day's reward, and the calendar itself.
#pragma once

#include "core/popup.h"
#include "online_screens/events/daily/login_calendar.h"

namespace puffmere {

class Countdown;

class s_ClaimReward : public Popup {
public:
    virtual void offer(int RewardDay);

protected:
    void onCreate() override;
    void OnClaimClick();

    std::optional<CalendarReward> DayNode;
};

// The template "Prefabs/Popups/p_DailyReward", which nothing opens at present.
class s_DailyReward : public s_ClaimReward {
private:
    void onCreate() override;
    void offer(int RewardDay) override;
    void addDayBox(int day);
    void showDay(int day, bool isRewardDay);
    void showCountdown(int day);

    Ref<Countdown> timer_;
};

}  // namespace puffmere
