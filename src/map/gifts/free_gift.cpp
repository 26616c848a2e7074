/*
 * Decides which gift the last unlocked level brings and plays its popup. FreeCoinsGiven rises from
 * present seen (1) to coins granted (2), and BoostIntroGiven holds the level last announced; both
 * are saved, so that a gift is not shown again. The map asks isDue before it calls open, which
 * hands the level to StartAnimation, and that sets up the prize before StartPowerAnimation reveals
 * it.
 */
#include "map/gifts/free_gift.h"

#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/audio/audio.h"
#include "engine/render/animator.h"
#include "engine/storage/safe_file.h"
#include "events/reward_row.h"

namespace puffmere {
namespace {

struct BoosterIntro {
    int level;
    GameRewardType booster;
    std::string_view nameId;
};

constexpr BoosterIntro boosterIntros[] = {
    {6, GameRewardType::Bombstripe, "txtBoostPowerStripeBomb"},
    {11, GameRewardType::OnFire, "txt_shopExtraTime"},
    {18, GameRewardType::Movesplus, "txtFreeRescue"},
    {30, GameRewardType::Plusbomb, "txtBoostPowerPlusBomb"},
};

constexpr RewardDetails freeCoins{GameRewardType::Coin, 20};
constexpr int presentSeen = 1;
constexpr int coinsGranted = 2;
constexpr std::string_view presentName = "FreeGiftBox";
// Covers the whole show: the waits of 0.8, 0.3, 1.5 and 1.1 make 3.7 seconds, and the button then
// grows for 0.3.
constexpr float showLength = 4;
constexpr float prizeHeight = 200;

const BoosterIntro* introAt(int level) {
    const auto* intro = std::ranges::find(boosterIntros, level, &BoosterIntro::level);
    return intro == std::end(boosterIntros) ? nullptr : intro;
}

bool coinsAreOwed() { return prefs::FreeCoinsGiven.get() < coinsGranted && !prefs::IsNewUser.exists(); }

}  // namespace

REGISTER_COMPONENT(FreeCoinsGift_Box);
REGISTER_COMPONENT(FreeGiftRewardPopup);

void FreeCoinsGift_Box::placeOn(Object& levelButton) {
    // A present already on the button is kept, so this may be called again.
    if (profile().LastUnlockedLevel >= LevelToCheck || !coinsAreOwed() || levelButton.find(presentName)) return;
    instantiate(presentName, levelButton);
    // The sound belongs to the first appearance; a present put back later, with the state at 1,
    // comes silently.
    if (prefs::FreeCoinsGiven.get() == presentSeen) return;
    prefs::FreeCoinsGiven.set(presentSeen);
    audio::play("gift-box-appear");
}

void FreeCoinsGift_Box::onEnable() {
    after(0.5f, [this] {
        if (profile().LastUnlockedLevel >= LevelToCheck) object().destroy();
    });
}

bool FreeGiftRewardPopup::isDue() {
    const int level = profile().LastUnlockedLevel;
    if (currentLevelTrack() == LevelTrack::Event) return false;
    if (level == FreeCoinsGift_Box::LevelToCheck) return coinsAreOwed();
    // A level without an entry, such as 7, is not due. At level 6 a stored 4 makes the
    // announcement due, and the 6 that StartPowerAnimation stores ends that.
    return introAt(level) && prefs::BoostIntroGiven.get() < level;
}

void FreeGiftRewardPopup::open(Ref<Object> levelButton) {
    if (const auto popup = windows().open<FreeGiftRewardPopup>("FreeGiftRewardPopup"))
        popup->StartAnimation(profile().LastUnlockedLevel);
    // Runs even if the popup did not open.
    if (const Ref<Object> present = levelButton ? levelButton->find(presentName) : nullptr) present->destroy();
}

void FreeGiftRewardPopup::StartAnimation(int LevelToCheck) {
    touchGate().DisableTouchForDelay(showLength);
    if (LevelToCheck == FreeCoinsGift_Box::LevelToCheck) {
        setText("txt-Title", "txt_congratulations");
        setCounted("power_title", "txt_coins_TB", freeCoins.Value);
        showRewardKind(part("Prize"), freeCoins.Id);
        // The coins and the mark that they were given reach the disk together, and a kill before comes to the gift
        // again.
        const engine::FileBatch together;
        prefs::FreeCoinsGiven.set(coinsGranted);
        grantRewards({freeCoins});
    } else if (const BoosterIntro* intro = introAt(LevelToCheck)) {
        setText("txt-Title", "txt_BoosterUnlocked");
        setText("power_title", intro->nameId);
        showRewardKind(part("Prize"), intro->booster);
    } else {
        return setShown("btn-ok", true);
    }
    start(StartPowerAnimation());
}

Routine FreeGiftRewardPopup::StartPowerAnimation() {
    // Written before the first wait, so a show cut short is not repeated.
    prefs::BoostIntroGiven.set(profile().LastUnlockedLevel);
    co_await seconds(0.8f);
    part<Animator>("Gift").trigger("open");
    co_await seconds(0.3f);
    audio::play("giftblastSound");
    co_await seconds(1.5f);

    for (const std::string_view name : {"Prize", "power_title"}) {
        setShown(name, true);
        // The exchange sets the scale to zero and hands the old one over as the target, so a part
        // designed at 1 grows from 0 back to 1.
        scaleTo(part(name), std::exchange(part(name).scale, Vec2(0)), 0.5f).ease(Ease::OutBack);
    }
    moveYTo(part("Prize"), prizeHeight, 0.5f);
    audio::play("rewardSound");

    // The button arrives as the touch comes back.
    co_await seconds(1.1f);
    setShown("btn-ok", true);
    scaleTo(part("btn-ok"), std::exchange(part("btn-ok").scale, Vec2(0)), 0.3f).ease(Ease::OutBack);
}

}  // namespace puffmere
