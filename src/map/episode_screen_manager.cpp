/*
 * Runs the map screen. Each time the map appears or must change, the `StateManager` routine
 * settles the level track, loads its records, arranges buttons and banner, puts the right content
 * in place, moves the player's frame and opens due popups. `EpisodeData` carries requests into a
 * run, such as a flight to a new level, and is reset once the popup checks have seen them. The
 * normal track's content is parked in `RegularEpisode` while another track is shown. Much of the
 * remaining work is passed on to sibling components.
 */
#include "map/episode_screen_manager.h"

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/level_track.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "engine/core/memory.h"
#include "layout/orientation_detector.h"
#include "map/button_bar.h"
#include "map/event_track.h"
#include "map/friends_on_map.h"
#include "map/gift_boxes.h"
#include "map/gifts/free_gift.h"
#include "map/level_entry.h"
#include "map/life_refill.h"
#include "map/popup_checks.h"
#include "map/popup_list.h"
#include "map/scroll/content_loader.h"
#include "map/scroll/episode_scroll_manager.h"
#include "map/scroll/level_button.h"
#include "map/scroll/player_frame.h"
#include "map/slide_panel.h"
#include "map/tournament_hooks.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "screens/episode_level_data.h"
#include "services/adverts/banner.h"
#include "services/analytics.h"
#include "shop/lives/lives_button.h"

namespace puffmere {
namespace {

// 1 once the map has scrolled a new player to their level.
const IntPref FreeBoost_Intro{"FreeBoost_Intro"};
const IntPref isCloudVisible{"isCloudVisible"};

constexpr float overlayTime = 2;
constexpr float memoryReturnDelay = 1;
constexpr float bannerLift = 110;
constexpr float spotAdHeight = 70;
// Episodes up to and including this one are not reported to analytics; the first one sent is 205.
constexpr int lastUnreportedEpisode = 204;

int episodeOfNewestLevel() {
    // The cap keeps the number on an existing episode when the newest level lies beyond the last
    // one.
    return std::min(GetEpisodeNumberFromLevelNumber(profile().LastUnlockedLevel), levelWorld().TotalEpisodes);
}

// Level 1 is played before the map has ever run.
void SetReferencesForEpisodeOnFirstLaunch() {
    EpisodeData._currentEpisodeNumber = 1;
    const int unlocked = profile().LastUnlockedLevel;
    if (unlocked < 2 || unlocked > levelWorld().TOTAL_LEVELS) return;
    EpisodeData.Resetdata();
    // The result screen may have moved session().LevelNo on already.
    EpisodeData._unlockLevel = TryParseInt(prefs::lastPlayedLevel.get(), 1) < unlocked;
}

}  // namespace

REGISTER_COMPONENT(EpisodeScreenManager);

int getLevelNumber(int LevelNumber) {
    // Gives the level's place within its episode, counted from 1. Were episodes 20 levels long,
    // level 45 in episode 3 would give 45 - 20 * 2 = 5.
    return LevelNumber - Constants::TotalLevelsInEpisode * (GetEpisodeNumberFromLevelNumber(LevelNumber) - 1);
}

int GetTotalStarsOfEpisode(int EpisodeNumber) {
    // Counts only levels that have a record, so an episode without records gives 0.
    int stars = 0;
    for (const LevelData* record : gameData().levels.LevelDetails())
        if (GetEpisodeNumberFromLevelNumber(record->LevelNo) == EpisodeNumber) stars += record->LevelStar;
    return stars;
}

void EpisodeScreenManager::onCreate() {
    // The first manager stays the registered one; a later one leaves the shared pointers alone.
    if (instance) return;
    instance = this;
    controller().map = this;
    if (GameEditor::withCreator) instantiate("Map/LevelSelector", object());
}

void EpisodeScreenManager::onEnable() {
    analytics().LogScreenName(ScreenName::episode_screen);
    if (const Ref<Object> note = object().find("lives_full_text")) note->destroy();
    start(ShowLoading());
    sounds().ChangeBGSound(false);
    // Places the bottom row for the banner as it stands now. The state manager may show or hide
    // the banner shortly afterwards and then moves the row itself.
    if (isInternetAvailable() && banner().isBannerDownloaded && banner().isBannerShowing)
        AdjustAfterBannerShowing();
    else
        AdjustAfterBannerAdsRemoved();
    runStateManager();
    start(EpisodeEventsForFirebase());
    // By then the overlay hides the map, and the screen that was left has gone.
    afterReal(memoryReturnDelay, returnFreeMemory);
}

void EpisodeScreenManager::onDisable() {
    // Both the shown and the parked content go, and the members are null before either is
    // despawned. Delayed work therefore has to check `content_` before using it.
    for (const auto& content : {std::exchange(content_, nullptr), std::exchange(RegularEpisode, nullptr)})
        if (content) despawn(content);
}

void EpisodeScreenManager::runStateManager() { restart(StateManager(), "StateManager"); }

Routine EpisodeScreenManager::StateManager() {
    auto& gifts = get<GiftBoxes>();
    auto& eventTrack = get<EventTrack>();

    isNormalFlowRunning = true;
    // Settled here for the whole run: the loading of records, the buttons and the choice of
    // content all follow this member.
    track_ = currentLevelTrack();
    if (isEventLevel()) prefs::LevelTournamentPopup.set(1);
    touchGate().DisableTouch();
    screens().ShowLoadingScreen(overlayTime);
    LoadEpisodeDataIfNull();
    // Whoever shows the map puts it on the screen stack afterwards, and the overlay needs a moment to cover a change.
    co_await seconds(0.1f);

    arrangeButtonsAndBanner();
    const bool tournamentCompleted = isEventLevel() && EventTrack::isCompleted();
    // Has to come before SetEpisodeEnvironment, which places the frame according to the pending
    // unlock.
    if (tournamentCompleted) EpisodeData.Resetdata();
    SetEpisodeEnvironment();
    gifts.SetLevelGiftboxes(0, false);
    gifts.placeThemeGiftBoxes();

    // The order of the cases matters. An event that has run out shows its closing and nothing
    // more, unless the player had completed it; a progress reset comes next, then an episode
    // unlock. Only when none of these applies does the frame move and do popups follow.
    if (isEventLevel() && !tournamentCompleted && EventTrack::isTimeOver()) {
        eventTrack.showClosed();
    } else if (isEventLevel() && ResetEventProgress > 0) {
        co_await inlined(eventTrack.ResetLevelProgressForEvent());
    } else if (EpisodeData._unlockEpisode) {
        touchGate().EnableTouch();
    } else {
        if (track_ == LevelTrack::Normal) co_await inlined(welcomeNewPlayer());
        co_await inlined(LevelUnlockAnimation());
        if (tournamentCompleted) {
            co_await inlined(eventTrack.CallLevelTournamentCompletePopup());
        } else {
            // The due gift is opened before the popup checks, and both come after the frame has
            // reached its level.
            gifts.openDueGift();
            OtherPopupCode();
        }
    }
    if (!isEventLevel() && market().ISFACEBOOKAVAILABLE) FacebookEpisodeFriendsData::ShowFriendsData();
    FreeBoost_Intro.set(1);
    // The event track's last popups end by starting the map again.
    if (!isEventLevel()) isNormalFlowRunning = false;
}

void EpisodeScreenManager::LoadEpisodeDataIfNull() {
    LevelRecords& records = gameData().track(track_);
    // Noted before the records are loaded, because afterwards a first load could no longer be told
    // from a later one.
    const bool wasEmpty = !records.GetLevelData(1) && records.LevelDetails().empty();
    if (wasEmpty) records.GetLevelDetails();
    if (track_ != LevelTrack::Normal) {
        if (wasEmpty) EpisodeData._currentEpisodeNumber = 1;
        return;
    }
    // Episode 0 means that none is chosen. showSyncedProgress sets it on purpose to have the
    // episode worked out again from the newest level.
    if (wasEmpty || EpisodeData._currentEpisodeNumber == 0) EpisodeData = {episodeOfNewestLevel()};
    if (prefs::FirstLevelOnLaunch.get() <= 1) {
        // Marks the first launch as handled, so the block runs once. It has to follow the
        // assignment above, which would otherwise overwrite the episode and the unlock request set
        // here.
        prefs::FirstLevelOnLaunch.set(2);
        SetReferencesForEpisodeOnFirstLaunch();
    }
}

void EpisodeScreenManager::arrangeButtonsAndBanner() {
    const bool ordinary = track_ == LevelTrack::Normal;
    auto& AllButtons = get<EpisodeScreen_Buttons>();
    if (ordinary)
        AllButtons.EnableButtons();
    else
        AllButtons.DisableButtonForTheme(track_);
    get<TournamentHooks>().refreshButtons();

    // The banner belongs to the normal track in portrait. Both branches act only when the banner's
    // present state differs from the wanted one, so repeated runs do not show or hide it twice.
    const bool bannerWanted = ordinary && !isLandscape();
    if (!bannerWanted && banner().isBannerShowing) {
        banner().HideBanner();
        AdjustAfterBannerAdsRemoved();
    } else if (bannerWanted && isInternetAvailable() && banner().isBannerDownloaded && !banner().isBannerShowing) {
        banner().ShowBanner(BannerPlace::Bottom, true);
        AdjustAfterBannerShowing();
    }
}

void EpisodeScreenManager::SetEpisodeEnvironment() {
    const std::string wanted = episodeContentName(track_);
    // The right content is already there, so only its progress is brought up to date and the frame
    // is left where it stands.
    if (content_ && content_->object().name == wanted) return content_->SyncMapProgress(false);

    // Normal content is hidden and kept for the way back, while that of the other tracks is
    // removed for good.
    if (content_ && content_->track() == LevelTrack::Normal) {
        RegularEpisode = content_;
        content_->object().hide();
    } else if (content_) {
        despawn(content_);
    }
    if (track_ == LevelTrack::Normal && RegularEpisode) {
        // Parked content returns without loading and without new wiring; only freshly loaded
        // content is wired to the level entry.
        content_ = std::exchange(RegularEpisode, nullptr);
        content_->object().show();
    } else {
        content_ = LoadEpisodeContent(wanted, child("Contents"));
        get<LevelEntry>().wire(*content_);
    }
    const int newest = content_->newestLevel();
    // With an unlock pending and newest level 8, the frame starts on 7 so that it can fly to 8.
    // The lower bound keeps it on level 1 when there is no level before it.
    content_->frame().standOn(EpisodeData._unlockLevel ? std::max(newest - 1, 1) : newest);
}

Routine EpisodeScreenManager::welcomeNewPlayer() {
    // The wait is skipped only once both preferences are set, so a new player gets the full
    // overlay time first.
    if (prefs::FreeCoinsGiven.get() <= 0 || FreeBoost_Intro.get() <= 0) co_await seconds(overlayTime);
    get<GiftBoxes>().checkForGiftBox();
    if (FreeBoost_Intro.get() == 0) {
        // Happens once per player, as the preference set below is kept.
        content_->MoveEpisodeToLevel1(profile().LastUnlockedLevel, 1);
        FreeBoost_Intro.set(1);
    }
    // The exchange stands last so that the controller's flag is used up only when both level
    // numbers are 2.
    if (session().LevelNo == 2 && profile().LastUnlockedLevel == 2 &&
        std::exchange(controller().isCalledFromLevelCompletedNext, false))
        EpisodeData._callBoostScreen = true;
}

Routine EpisodeScreenManager::LevelUnlockAnimation() {
    if (isEventLevel()) get<EventTrack>().EventEpisodeScroll();
    co_await nextFrame();
    const int level = content_->newestLevel();
    const Ref<LevelButton> button = content_->button(level);
    // Without a button for the newest level there is nowhere to stand, and the routine ends
    // without showing the particle.
    if (!button) co_return;
    // Winning the last level that there is leaves nowhere to fly, except to the special episode's final gift.
    const bool isNew = button->look().state == LevelLook::State::Current;
    // Level 1 never has a flight, as no level lies before it. Without a flight the frame is set on
    // the level directly.
    const bool flies = EpisodeData._unlockLevel && level > 1 && (isNew || track_ == LevelTrack::Special);
    EpisodeScreenFrameMove& frame = content_->frame();
    co_await inlined(flies ? frame.MoveToPath(level) : frame.SetPositionForFrame(level));
    content_->CurrentLevelParticle().show();
}

void EpisodeScreenManager::OtherPopupCode() {
    touchGate().DisableTouchForDelay();
    if (!GameEditor::withCreator) get<PopupChecks>().DoShowPopupOnEpisodeScreen();
    // Comes after the popup checks, so that requests such as the boost screen asked for by
    // welcomeNewPlayer are still set while they run.
    EpisodeData.Resetdata();
}

Routine EpisodeScreenManager::ShowLoading() {
    setShown("LoadingObj", true);
    co_await seconds(1);
    setShown("LoadingObj", false);
}

Routine EpisodeScreenManager::EpisodeEventsForFirebase() {
    co_await seconds(2);
    if (const int episode = GetEpisodeNumberFromLevelNumber(profile().LastUnlockedLevel);
        episode > lastUnreportedEpisode)
        analytics().SetUserProperty(UserProperty::last_episode_unlock, std::to_string(episode));
    const bool hasPaid = gameData().purchases.GetTotalPurchase() > 0;
    analytics().SetUserProperty(UserProperty::user_pay_type,
                                hasPaid ? UserPropertyType::paying : UserPropertyType::nonpaying);
}

void EpisodeScreenManager::ChristmasThemeStart() {
    // Does nothing while another track is open, so a further press does not restart the map.
    if (!isOrdinaryMap()) return;
    session().isSpecialEpisodeOpen = true;
    runStateManager();
}

void EpisodeScreenManager::OnFbSyncComplete() { isCloudVisible.set(0); }

bool EpisodeScreenManager::isSlidePanelOpen() const { return get<SlidePanel>().isSlidePanelOpen(); }
void EpisodeScreenManager::closeSlidePanel() { get<SlidePanel>().OnSliderTap(); }
void EpisodeScreenManager::setCallBoostScreen(bool call) { EpisodeData._callBoostScreen = call; }
void EpisodeScreenManager::setUnlockLevel(bool unlock) { EpisodeData._unlockLevel = unlock; }
void EpisodeScreenManager::setCurrentEpisode(int episode) { EpisodeData._currentEpisodeNumber = episode; }

void EpisodeScreenManager::showSyncedProgress() {
    // Makes the normal track's next run work out the episode from the synced newest level.
    EpisodeData._currentEpisodeNumber = 0;
    runStateManager();
    if (!content_) return;
    content_->SyncMapProgress(true);
    content_->SetcurrentUnlockParticle_sync();
    // The boxes of the levels that the sync passed go once the map has settled.
    afterReal(1, [this] {
        // Checked again because the map may have been disabled during the second of waiting, which
        // clears the content.
        if (content_) content_->CheckForFreeGiftBox(profile().LastUnlockedLevel);
    });
}

namespace {

// The map runs its start-up anew on the grown content; the wait belongs to the controller, since the map is inactive.
Routine reopenMap(Ref<Object> map) {
    co_await realSeconds(0.5f);
    // The map may have been destroyed during the wait.
    if (map) map->setActive(true);
}

}  // namespace

void EpisodeScreenManager::showRuntimeEpisodes() {
    // A pending unlock or boost screen would be lost in the restart, so new episodes wait for a
    // call at a quieter time.
    const bool busy = EpisodeData._unlockLevel || EpisodeData._unlockEpisode || EpisodeData._callBoostScreen;
    if (screens().PeekScreenName() != "EpisodeScreen" || busy || !content_) return;
    content_->PrepareRuntimeEpisodes();
    screens().ShowLoadingScreen(2);
    touchGate().DisableTouchForDelay(2);
    // Disabling the map drops its content through onDisable, and enabling it again loads the
    // content afresh through onEnable.
    object().setActive(false);
    controller().start(reopenMap(Ref<Object>(object())));
}
void EpisodeScreenManager::OnClaimButtonPressed() { part<s_EnergyButton>("EnergyRoot").CheckForInfinteEnergy(); }
// The flag is cleared as it is read, so one watched video counts for one refill.
void EpisodeScreenManager::addThreeMoves() { get<LifeRefill>().play(std::exchange(isFromWatchVideo, false)); }
// The advert for the studio's other games stands over the bottom row, and rises with it above a banner.
void EpisodeScreenManager::OnSendLifeButtonPressed() { get<EpisodeScreen_Buttons>().OnSendLifeButtonPressed(); }

void EpisodeScreenManager::AdjustAfterBannerShowing() {
    // The row rises to 110 and the advert to 70 + 110 = 180, which keeps the distance between
    // them. AdjustAfterBannerAdsRemoved returns them to 0 and 70.
    part("BottomButtons").position.y = bannerLift;
    part("btn-spotad").position.y = spotAdHeight + bannerLift;
}

void EpisodeScreenManager::AdjustAfterBannerAdsRemoved() {
    part("BottomButtons").position.y = 0;
    part("btn-spotad").position.y = spotAdHeight;
}
void EpisodeScreenManager::AddDetailsInPopupList(PopupQueue entry) { get<PopupList>().add(std::move(entry)); }

void EpisodeScreenManager::SetLevelGiftboxes(float delay, bool doAnimateBoxes) {
    get<GiftBoxes>().SetLevelGiftboxes(delay, doAnimateBoxes);
}

}  // namespace puffmere
