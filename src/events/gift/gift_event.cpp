/*
 * Holds one gift event at a time: boxes at levels ahead of the player, each won by completing its
 * level and then claimed. AssignLevelGiftEvent draws and stores them, InitLevelGiftEvent rebuilds
 * them from preferences, and a non-empty GiftEventLevels marks an event as held. flagDuePopup
 * works out which popup is due after a load, a won level, a claim or the end of the countdown. The
 * last claim leads to CallOnGiftTimerComplete, which clears the event. onCreate must have made the
 * timer before any of this.
 */
#include "events/gift/gift_event.h"

#include <fmt/ranges.h>

#include "backend/cloud_player.h"
#include "backend/data_base_manager.h"
#include "backend/tournament_counters.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "events/countdown.h"
#include "prelude/parse.h"
#include "save/event_clock.h"
#include "save/ip_address_manager.h"

namespace puffmere {
namespace {

using Boxes = std::vector<LevelGiftEventRewards>;
using BoxLevels = std::array<int, giftboxTypes.size()>;

// Empty while no event is held.
const StringPref GiftEventLevels{"GiftEventLevels"};
const StringPref GiftEventRewards{"GiftEventRewards"};
// The end by the tamper-resistant clock.
const StringPref GiftEventCompleteUnbiased{"GiftEventCompleteUnbiased"};
const IntPref GiftEventOffline{"GiftEventOffline"};

constexpr int longestEventHours = 96;
constexpr int shortestEventHours = 2;
constexpr std::array<std::pair<int, int>, 3> defaultCaps{{{2, 4}, {7, 10}, {15, 18}}};
constexpr std::string_view localRewards =
    "Scissor_1,InfiniteLife_2;Scissor_1,OnFire_1,InfiniteLife_4;Scissor_1,Bombstripe_1,Swap_1,OnFire_1,InfiniteLife_8";

constexpr size_t indexOf(GiftboxType type) { return static_cast<size_t>(type); }

// One bad cap drops the whole draw: fewer than two pieces, a negative lower number or a number
// above the level count. Text that isn't a number falls back to defaultCaps, so "x_4" in the first
// place reads as 2 and 4.
std::optional<BoxLevels> drawLevels(const GiftEventOffer& offer) {
    BoxLevels levels{};
    for (size_t index = 0; index < levels.size(); ++index) {
        const std::vector<std::string> cap = split(offer.Level_CapLimits[index], '_');
        if (cap.size() < 2) return std::nullopt;
        const int least = TryParseInt(cap[0], defaultCaps[index].first);
        const int beyond = TryParseInt(cap[1], defaultCaps[index].second);
        if (least < 0 || std::max(least, beyond) > levelWorld().TOTAL_LEVELS) return std::nullopt;
        levels[index] = profile().LastUnlockedLevel + rng().range(least, beyond);
    }
    int& silver = levels[indexOf(GiftboxType::Silver)];
    // For a player at level 20 a draw of 9 gives 29, which becomes 31.
    if (silver == 29 || silver == 30) silver = 31;
    return levels;
}

std::optional<BoxLevels> parseLevels(std::string_view text) {
    const std::vector<std::string> pieces = split(text, ',');
    BoxLevels levels{};
    if (pieces.size() < levels.size()) return std::nullopt;
    for (size_t index = 0; index < levels.size(); ++index) {
        // The fallback of -1 makes a piece that isn't a number fail the next check. Two pieces, as
        // in "12,20", are refused above, and pieces after the third are ignored.
        levels[index] = TryParseInt(pieces[index], -1);
        if (levels[index] < 0 || levels[index] == std::numeric_limits<int>::max()) return std::nullopt;
    }
    return levels;
}

// None for garbled data.
Boxes makeBoxes(const std::optional<BoxLevels>& levels, std::string_view rewardText) {
    const auto rewards = parseRewardLists(rewardText);
    if (!levels || !rewards || rewards->size() < giftboxTypes.size()) return {};
    Boxes boxes;
    for (const GiftboxType type : giftboxTypes) {
        // Levels and rewards are both indexed by type, so a claimed box can be left out without
        // shifting the rewards of the others.
        const int level = (*levels)[indexOf(type)];
        if (level == LevelGiftEventController::claimedLevel) continue;
        // Whether a box is won isn't stored but worked out again from the progress: a box at level
        // 12 is won once LastUnlockedLevel is 13.
        boxes.push_back({level, type, (*rewards)[indexOf(type)], level < profile().LastUnlockedLevel});
    }
    return boxes;
}

UnixTime storedSecondsLeft() {
    return restoredEnd(prefs::GiftEventCompleteTime.get(), GiftEventCompleteUnbiased).secondsLeft;
}

void reportClaims() {
    if (prefs::CompletedGifts.get() <= 0) return;
    // An event whose id isn't a positive number isn't reported; its count is dropped so that it
    // isn't added to the next event's.
    if (TryParseInt(prefs::GiftEventId.get()) > 0)
        UpdateGiftEventCompleteUser(prefs::GiftEventId.get(), false);
    else
        prefs::CompletedGifts.set(0);
}

}  // namespace

std::string_view giftboxName(GiftboxType type) {
    constexpr std::array<std::string_view, 3> names{"Wood", "Silver", "Gold"};
    return names.at(indexOf(type));
}

void LevelGiftEventController::onCreate() {
    if (!settleIn()) return;
    timer_ = object().add<Countdown>();
    listen(timer_->ticked, [](const std::string& text) { OnLevelGiftTimerUpdateEvent.raise(text); });
    listen(timer_->finished, [this] { OnTimerStopped(); });
}

void LevelGiftEventController::AssignLevelGiftEvent(const GiftEventOffer& offer) {
    if (!GiftEventLevels.get().empty()) return;
    if (profile().LastUnlockedLevel <= Constants::GiftTournament_MinLevel && !offer.doAllowGift) return;

    Boxes boxes = makeBoxes(drawLevels(offer), offer.Rewards);
    if (boxes.empty()) return logWarning("the gift event {} is garbled", offer.GiftEventId);
    if (!IsLastGiftLevelInEpisode(boxes.back().Level)) return;

    // An end that can't be parsed becomes earliestTime, so the time left is far below zero and the
    // offer is refused as too short: below 7200 seconds, or below 1 for a tester.
    const UnixTime left =
        parseDateTime(offer.EndDate).value_or(earliestTime) - IpAddressManager::GetCurrentServerTime();
    const bool isTester = IpAddressManager::Instance().gameUserType == GameUser::Local;
    if (left < (isTester ? 1 : shortestEventHours * secondsPerHour)) return CallOnGiftTimerComplete();

    lstLevelGiftDetails = std::move(boxes);
    storeLevels();
    GiftEventRewards.set(offer.Rewards);
    prefs::GiftEventId.set(std::to_string(offer.GiftEventId));
    prefs::GiftEventCompleteTime.set(offer.EndDate);
    GiftEventCompleteUnbiased.set(generalDateTimeText(GetCurrentTime() + std::llround(offer.hours * secondsPerHour)));
    run(static_cast<double>(left));

    UpdateUserTournamentCount("Gift_Tournament");
    UpdateGiftEventUserCount(offer.GiftEventId);
    doShowStartScreen = true;
    OnLevelGiftEventStarted.raise();
}

void LevelGiftEventController::startLocalEvent() {
    if (!cloudSync().AWSSync || GiftEventOffline.get() != 0) return;
    // Set before the offer is assigned, so the local event is tried once even if it is refused.
    GiftEventOffline.set(1);
    AssignLevelGiftEvent({
        .Level_CapLimits = {"1_2", "9_10", "15_18"},
        .Rewards = std::string(localRewards),
        .EndDate = isoDateTimeText(IpAddressManager::GetCurrentServerTime() + longestEventHours * secondsPerHour),
        .hours = longestEventHours,
        .doAllowGift = true,
    });
}

void LevelGiftEventController::InitLevelGiftEvent() {
    if (GiftEventLevels.get().empty()) return;
    lstLevelGiftDetails = makeBoxes(parseLevels(GiftEventLevels.get()), GiftEventRewards.get());
    if (lstLevelGiftDetails.empty()) return CallOnGiftTimerComplete();
    // Without time left the timer stays still, and flagDuePopup then offers the reward of a won
    // box or the event-over popup.
    if (const UnixTime left = storedSecondsLeft(); left > 0) run(static_cast<double>(left));
    flagDuePopup();
}

void LevelGiftEventController::run(double seconds) {
    timer_->StartTimer(seconds);
    doCheckGiftEvent = true;
}

void LevelGiftEventController::CallOnGiftTimerComplete() {
    GiftEventLevels.set("");
    GiftEventRewards.set("");
    lstLevelGiftDetails.clear();
    doCheckGiftEvent = doShowCloseScreen = doShowRewardScreen = doShowStartScreen = false;
    timer_->StopTimer();
    OnLevelGiftTimerStopped.raise();
    // Needs GiftEventId, which is why the id isn't cleared above.
    reportClaims();
}

void LevelGiftEventController::OnTimerStopped() {
    // The countdown has already stopped itself when it raises finished, so running() is false here
    // and the close popup can be flagged.
    flagDuePopup();
    OnLevelGiftTimerStopped.raise();
    if (doShowCloseScreen) OnLevelGiftEventCompleted.raise();
}

// The event-over popup clears the event, so it has to wait until every box that was won has been claimed.
void LevelGiftEventController::flagDuePopup() {
    doShowRewardScreen = GetCompletedLevelRewardDetails() != nullptr;
    doShowCloseScreen = !doShowRewardScreen && !lstLevelGiftDetails.empty() && !timer_->running();
}

void LevelGiftEventController::CheckIfGiftLevelCompleted(int level) {
    if (!doCheckGiftEvent || !CheckIfGiftLevel(level)) return;
    // If two boxes share a level, both are won and then claimed one after the other.
    for (LevelGiftEventRewards& box : lstLevelGiftDetails) box.won = box.won || box.Level == level;
    flagDuePopup();
}

bool LevelGiftEventController::CheckIfGiftLevel(int level) const {
    return std::ranges::count(lstLevelGiftDetails, level, &LevelGiftEventRewards::Level) > 0;
}

bool LevelGiftEventController::IsLastGiftLevelInEpisode(int lastGiftLevel) {
    return lastGiftLevel < levelWorld().TOTAL_LEVELS;
}

const LevelGiftEventRewards* LevelGiftEventController::GetCompletedLevelRewardDetails() const {
    const auto found = std::ranges::find(lstLevelGiftDetails, true, &LevelGiftEventRewards::won);
    return found == lstLevelGiftDetails.end() ? nullptr : &*found;
}

const LevelGiftEventRewards* LevelGiftEventController::box(GiftboxType type) const {
    const auto found = std::ranges::find(lstLevelGiftDetails, type, &LevelGiftEventRewards::GiftType);
    return found == lstLevelGiftDetails.end() ? nullptr : &*found;
}

void LevelGiftEventController::ClaimLevelGift() {
    if (!GetCompletedLevelRewardDetails()) return;
    // A copy, because the pointer leads into the list that the next line changes.
    const LevelGiftEventRewards claimed = *GetCompletedLevelRewardDetails();
    std::erase_if(lstLevelGiftDetails, [&](const auto& box) { return box.GiftType == claimed.GiftType; });
    // Stored before the grant, so that levels read back from here on no longer hold the box.
    storeLevels();
    // Counted before CallOnGiftTimerComplete, whose reportClaims does nothing at a count of 0.
    prefs::CompletedGifts.add();
    grantRewards(claimed.Rewards);

    if (lstLevelGiftDetails.empty())
        CallOnGiftTimerComplete();
    else
        flagDuePopup();
    OnLevelGiftCollected.raise(claimed);
}

void LevelGiftEventController::storeLevels() const {
    BoxLevels levels{};
    // Places that aren't overwritten mean claimed: with the gold box alone left at level 25, the
    // text is claimedLevel twice, then 25. Even with no box left the text isn't empty, so it takes
    // CallOnGiftTimerComplete to end the event.
    levels.fill(claimedLevel);
    for (const LevelGiftEventRewards& box : lstLevelGiftDetails) levels[indexOf(box.GiftType)] = box.Level;
    GiftEventLevels.set(fmt::format("{}", fmt::join(levels, ",")));
}

double LevelGiftEventController::RemainingTime() const { return timer_->RemainingTime(); }

}  // namespace puffmere
