/*
 * Stands gift boxes on the map's level buttons and opens the gift of the level just reached. The
 * gift event's boxes are remembered in levelGiftBoxes and replaced as a whole, while the special
 * episode's are not stored but looked up by name and compared with the saved state. Both
 * openDueGift and CallSpecialGiftBox rest on ThemeGift::isDue, and a theme gift is marked as given
 * before the boxes are brought up to date.
 */
#include "map/gift_boxes.h"

#include "core/profile.h"
#include "core/window_stack.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "events/gift/gift_event.h"
#include "events/theme_sale.h"
#include "map/episode_screen_manager.h"
#include "map/gifts/free_gift.h"
#include "map/gifts/gift_button.h"
#include "map/gifts/gift_popups.h"
#include "map/scroll/episode_scroll_manager.h"
#include "map/scroll/level_button.h"
#include "map/seasonal_popups.h"

namespace puffmere {
namespace {

constexpr float dropHeight = 2500;
constexpr float dropTime = 0.5f;

struct ThemeGift {
    int level;
    ThemeReward reward;
    ThemeKey key;

    static constexpr int given = 2;
    IntPref state() const { return themePref(key); }
    // The last one has to be won; the others only reached.
    bool isLast() const { return reward == ThemeReward::Third; }
    // Due at exactly its own level: gift 10 is due while the last unlocked level is 10 and its
    // state is below 2, but no longer at 11. The levels differ, so two gifts are never due at
    // once.
    bool isDue() const {
        return profile().SpecialModeLastUnlockedLevel == level && state().get() < given &&
               (!isLast() || themePref("{}_Completed").get() == 1);
    }
    // Decides whether a box should stand. For gift 20, level 15 gives true, level 20 gives true
    // until the state is 2, and level 21 gives false. The last gift keeps its box, won or not,
    // until it is given.
    bool isAhead() const {
        return profile().SpecialModeLastUnlockedLevel < level || isDue() || (isLast() && state().get() < given);
    }
};
constexpr std::array<ThemeGift, 3> themeGifts{{{10, ThemeReward::First, "{}_Reward_First"},
                                               {20, ThemeReward::Second, "{}_Reward_Second"},
                                               {30, ThemeReward::Third, "{}_Reward_Third"}}};
constexpr std::string_view themeGiftBox = "btnGiftReward";

Object& holderOf(const ThemeGift& gift, EpisodeScrollManager& scrollMap) {
    return gift.isLast() ? scrollMap.child("EpisodeContainer/Markers/Top/treasurePos")
                         : scrollMap.button(gift.level)->object();
}

}  // namespace

REGISTER_COMPONENT(GiftBoxes);

void GiftBoxes::onCreate() {
    const auto announce = [this](std::string_view popup) {
        return [this, popup] {
            // Tested when the event fires, not when the listener is set, as the map may be covered
            // or changed by then.
            if (isMapOnTop() && isOrdinaryMap()) request(popup, PopupPriority::Gift);
        };
    };
    listenWhileLive(LevelGiftEventController::OnLevelGiftEventStarted, announce(giftPopups::start));
    listenWhileLive(LevelGiftEventController::OnLevelGiftEventCompleted, announce(giftPopups::over));
}

void GiftBoxes::SetLevelGiftboxes(float delay, bool doAnimateBoxes) {
    // One of these may have gone already, since a box destroys itself when its gift is collected
    // or the timer stops.
    for (const Ref<Object>& box : std::exchange(levelGiftBoxes, {}))
        if (box) despawn(box);
    restart(SetLevelGiftboxesWithDelay(delay, doAnimateBoxes), "SetLevelGiftboxes");
}

Routine GiftBoxes::SetLevelGiftboxesWithDelay(float delay, bool doAnimateBoxes) {
    if (delay > 0) co_await seconds(delay);
    // Checked after the wait, because the track or the start screen may have changed during it.
    if (map().track() != LevelTrack::Normal || !map().scrollMap() || giftEvent().doShowStartScreen) co_return;
    // A drop that was cut short has left the map frozen.
    map().scrollMap()->episodeScroll().interactable = true;
    if (doAnimateBoxes) {
        co_await inlined(dropBoxes());
        co_return;
    }
    for (const LevelGiftEventRewards& gift : giftEvent().lstLevelGiftDetails)
        if (const Ref<Object> box = placeBox(gift)) box->get<LevelGiftButton>().SetIdleAnimation();
}

Routine GiftBoxes::dropBoxes() {
    const Ref<EpisodeScrollManager> scrollMap = map().scrollMap();
    // A copy, because the loop below pauses for a second after each box that it places, and the
    // event's own list could change meanwhile.
    const std::vector<LevelGiftEventRewards> gifts = giftEvent().lstLevelGiftDetails;
    map().isNormalFlowRunning = true;
    touchGate().DisableTouchForDelay(3.5f);
    scrollMap->episodeScroll().interactable = false;

    for (const LevelGiftEventRewards& gift : gifts) {
        const Ref<Object> box = placeBox(gift);
        if (!box) continue;
        // Read before the box is lifted by 2500, as the place to land on. It lands after 0.1 + 0.5
        // = 0.6 seconds, inside the one-second wait, so it is down before the next box starts.
        const float ground = box->position.y;
        box->position.y += dropHeight;
        moveYTo(box, ground, dropTime).delay(0.1f).then(box.get(), [box] {
            box->get<LevelGiftButton>().OnFallDownComplete();
        });
        scrollMap->MoveEpisodeToLevel1(gift.shownLevel(), dropTime);
        co_await seconds(1);
    }

    scrollMap->episodeScroll().interactable = true;
    scrollMap->MoveEpisodeToLevel1(scrollMap->newestLevel(), dropTime);
    touchGate().EnableTouch();
    map().isNormalFlowRunning = false;
}

Ref<Object> GiftBoxes::placeBox(const LevelGiftEventRewards& gift) {
    const Ref<LevelButton> button = map().scrollMap()->button(gift.shownLevel());
    if (!button) return nullptr;
    // The box reaches over the button's neighbours.
    button->object().moveToFront();
    return levelGiftBoxes.emplace_back(LevelGiftButton::place(gift, button->object()).object());
}

void GiftBoxes::checkForGiftBox() {
    if (profile().LastUnlockedLevel >= FreeCoinsGift_Box::LevelToCheck) return;
    if (const Ref<LevelButton> button = map().scrollMap()->button(FreeCoinsGift_Box::LevelToCheck))
        FreeCoinsGift_Box::placeOn(button->object());
}

void GiftBoxes::placeThemeGiftBoxes() {
    if (map().track() != LevelTrack::Special) return;
    EpisodeScrollManager& scrollMap = *map().scrollMap();
    for (const ThemeGift& gift : themeGifts) {
        const Ref<Object> standing = holderOf(gift, scrollMap).find(themeGiftBox);
        // A box that stands and is still ahead is left alone, so repeated calls add no second one.
        if (standing && !gift.isAhead()) standing->destroy();
        if (standing || !gift.isAhead()) continue;

        const Ref<Object> box = instantiate("Map/btnGiftReward", holderOf(gift, scrollMap));
        if (gift.isLast()) box->setXY({0, 0});
        const auto preview = [this, reward = gift.reward] {
            const auto popup = windows().open<ChristmasRewardClicked>("Prefabs/Popups/p_ChristmasRewardClick");
            if (!popup) return;
            popup->reward = reward;
            map().runStateManager();
        };
        listen(box->get<Button>().clicked, [this, box, preview] { press(*this, box, preview, {.delay = 0}); });
    }
}

void GiftBoxes::openDueGift() {
    if (map().track() == LevelTrack::Special && std::ranges::any_of(themeGifts, &ThemeGift::isDue)) {
        CallSpecialGiftBox();
    } else if (FreeGiftRewardPopup::isDue()) {
        FreeGiftRewardPopup::open();
        map().scrollMap()->CheckForFreeGiftBox(profile().LastUnlockedLevel);
    }
}

void GiftBoxes::CallSpecialGiftBox() {
    // Needs a due gift, which openDueGift has checked; with none, the search would give the end of
    // the array.
    const ThemeGift& gift = *std::ranges::find_if(themeGifts, &ThemeGift::isDue);
    // Must come before the boxes are placed: at level 10, state 2 makes isAhead false, so the
    // opened gift's box is taken away.
    gift.state().set(ThemeGift::given);
    placeThemeGiftBoxes();
    if (const auto popup = windows().open<s_ChristmasRewardPopup>("Prefabs/Popups/p_ChristmasRewardNew"))
        popup->reward = gift.reward;
}

}  // namespace puffmere
