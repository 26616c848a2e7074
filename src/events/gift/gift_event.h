// The level gift event: a wooden, a silver and a gold box wait on levels a little ahead of the player, until a
// deadline. This keeps its state; the map opens the popups that the flags call for.
#pragma once

#include "core/singleton.h"
#include "engine/storage/preferences.h"
#include "events/reward.h"

namespace puffmere {

class Countdown;

namespace prefs {
// The server's id of the running or last event; "0" for the local one.
inline const StringPref GiftEventId{"GiftEventId", "0"};
// Boxes that were claimed and not yet reported.
inline const IntPref CompletedGifts{"CompletedGifts"};
// Outlives the event: no other is looked for before this time.
inline const StringPref GiftEventCompleteTime{"GiftEventCompleteTime"};
}  // namespace prefs

enum class GiftboxType { Wood = 0, Silver = 1, Gold = 2 };
inline constexpr std::array giftboxTypes{GiftboxType::Wood, GiftboxType::Silver, GiftboxType::Gold};
std::string_view giftboxName(GiftboxType type);

struct LevelGiftEventRewards {
    // Completing this level wins the box.
    int Level = 0;
    GiftboxType GiftType = GiftboxType::Wood;
    RewardList Rewards;
    bool won = false;

    // The level whose button carries the box, and that every text names.
    int shownLevel() const { return Level + 1; }
};

struct GiftEventOffer {
    // For each box, how far ahead it may lie: "7_10" is 7, 8 or 9 levels.
    std::array<std::string, 3> Level_CapLimits;
    // Three lists, in the form of events/reward.h.
    std::string Rewards;
    // UTC, by the device's clock.
    std::string EndDate;
    int GiftEventId = 0;
    double hours = 0;
    // Also to a player who is below the level from which the server's events are offered.
    bool doAllowGift = false;
};

class LevelGiftEventController : public Singleton<LevelGiftEventController> {
public:
    static constexpr int claimedLevel = 0;

    static inline Event<> OnLevelGiftEventStarted;
    // The time ran out, or the event was cleared.
    static inline Event<> OnLevelGiftTimerStopped;
    // The time ran out and the event-over popup is due.
    static inline Event<> OnLevelGiftEventCompleted;
    static inline Event<const LevelGiftEventRewards&> OnLevelGiftCollected;
    // Every second, with the time left.
    static inline Event<const std::string&> OnLevelGiftTimerUpdateEvent;

    // The boxes not yet claimed: wood, silver, gold.
    std::vector<LevelGiftEventRewards> lstLevelGiftDetails;
    // Which popup is due on the map. Each clears its own flag as it opens.
    bool doShowStartScreen = false;
    bool doShowRewardScreen = false;
    bool doShowCloseScreen = false;

    // Does nothing while an event is held, or with an offer that is garbled or nearly over.
    void AssignLevelGiftEvent(const GiftEventOffer& offer);
    // The event that every player gets once, for the first completion of level 10, before level 11 is unlocked.
    void startLocalEvent();
    // Picks a stored event up again. One that is garbled is cleared.
    void InitLevelGiftEvent();
    // Ends the event and forgets it.
    void CallOnGiftTimerComplete();

    // For a level's first completion.
    void CheckIfGiftLevelCompleted(int level);
    bool CheckIfGiftLevel(int level) const;
    static bool IsLastGiftLevelInEpisode(int lastGiftLevel);

    // The box that the next claim takes, and a box by its type; null when there is none.
    const LevelGiftEventRewards* GetCompletedLevelRewardDetails() const;
    const LevelGiftEventRewards* box(GiftboxType type) const;
    // Grants the first box that has been won. If another waits, the winner popup is due again.
    void ClaimLevelGift();

    // Seconds; 0 while no event runs.
    double RemainingTime() const;

protected:
    void onCreate() override;

private:
    void run(double seconds);
    void OnTimerStopped();
    void flagDuePopup();
    void storeLevels() const;

    Ref<Countdown> timer_;
    // Completed levels count.
    bool doCheckGiftEvent = false;
};

inline LevelGiftEventController& giftEvent() { return LevelGiftEventController::Instance(); }

}  // namespace puffmere
