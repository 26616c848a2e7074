/*
 * Runs the login calendar: s_DayManager announces the current day, and showDay marks its box, then
 * either offers the day's reward or counts down to the next one. When a countdown ends, the
 * manager is asked again and its answer comes back through showDay. DayNode holds the reward on
 * offer until the claim takes it.
 */
#include "online_screens/events/daily/calendar_popups.h"

#include "core/messages.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "events/countdown.h"

namespace puffmere {

REGISTER_COMPONENT(s_ClaimReward);
REGISTER_COMPONENT(s_DailyReward);

void s_ClaimReward::onCreate() {
    onPress("btn-claim", [this] { OnClaimClick(); }, {.lock = 1});
}

void s_ClaimReward::offer(int RewardDay) {
    DayNode = CalendarReward::of(RewardDay);
    // A day without a reward leaves DayNode empty, and the texts and pictures stay as they were.
    if (!DayNode) return;
    part<Image>("img-power-icon-bg").setSprite(DayNode->sprite());
    setString("txt-powername", DayNode->text());
}

void s_ClaimReward::OnClaimClick() {
    // The exchange empties DayNode before claiming, so a second call finds nothing to claim.
    if (const auto reward = std::exchange(DayNode, std::nullopt)) reward->claim();
    close();
    ShowMessage("txt_congratulations", "txt_UseReward");
}

void s_DailyReward::onCreate() {
    s_ClaimReward::onCreate();
    closeOn("btn-close-dailyreward");
    for (int day = 1; day <= calendarLength; ++day) addDayBox(day);

    timer_ = object().add<Countdown>(Countdown::By::DeviceClock);
    listen(timer_->ticked, [this](const std::string& text) { setString("txt-RewardTimer", text); });
    listen(timer_->finished, [] { s_DayManager::Instance().CheckForCurrentDay(); });
    // The last day's hours beat; it waits while the days are still counted instead.
    scaleTo(part("txt-RewardTimer"), 1.1f, 2).pingPong().ease(Ease::Linear);

    s_DayManager& days = s_DayManager::Instance();
    listen(days.OnCurrentDayDefined, [this](int day, bool isRewardDay) { showDay(day, isRewardDay); });
    // Comes last because the answer leads to showDay, which needs the listener, the boxes and
    // timer_ to be there.
    days.CheckForCurrentDay();
}

void s_DailyReward::addDayBox(int day) {
    Object& box = instantiate("Rewards/CalendarDay", part("box-container"));
    box.name = fmt::format("box-{}", day);
    box.get<Text>("txt-day").setText(std::to_string(day));
    if (const std::optional<CalendarReward> reward = CalendarReward::of(day)) {
        box.child("reward_container").show();
        box.get<Image>("reward_container").setSprite(reward->sprite());
    }
}

void s_DailyReward::showDay(int day, bool isRewardDay) {
    // Boxes are matched by place, not by name: addDayBox has to add them in day order, so that
    // index 0 is day 1.
    for (const Ref<Object>& box : part("box-container").children())
        box->child("img-box-selected").setActive(box->siblingIndex() + 1 == day);

    const bool claimable = isRewardDay && !s_DayManager::isRecordedDayClaimed();
    setShown("reward-container", claimable);
    // Cleared first, since showCountdown returns without showing a timer when no reward day is
    // left.
    setShown("Timers", false);
    timer_->StopTimer();
    claimable ? offer(day) : showCountdown(day);
}

void s_DailyReward::offer(int RewardDay) {
    DayNode = CalendarReward::of(RewardDay);
    if (!DayNode) return;
    part<Image>("rewardBox").setSprite(DayNode->sprite());
    setString("txt-reward-item", DayNode->text());
}

void s_DailyReward::showCountdown(int day) {
    // Finds the first reward day strictly after this one, which needs RewardDayList in ascending
    // order.
    const auto next = std::ranges::upper_bound(RewardDayList, day);
    if (next == RewardDayList.end()) return;
    // Counted from the start of the current day. If it is day 3, noon, and the next reward is on
    // day 5, 172800 - 43200 = 129600 seconds are left, shown as 1 day and 12 hours. At exactly one
    // day or less the running clock takes over.
    const UnixTime left = s_DayManager::GetCurrentDayStartTime() + (*next - day) * secondsPerDay - utcNow();
    const bool inDays = left > secondsPerDay;
    setShown("Timers", true);
    setShown("txt-RewardDayTimer", inDays);
    setShown("txt-RewardTimer", !inDays);
    if (!inDays) return timer_->StartTimer(static_cast<double>(left));
    setText("txt-RewardDayTimer", "txt_rewardDays",
            std::vector<TextFormation>{{placeholder, std::to_string(left / secondsPerDay)},
                                       {"@@@", std::to_string(left % secondsPerDay / secondsPerHour)}});
}

}  // namespace puffmere
