/*
 * Moves the player's frame over the scroll map and times what goes with it. The routines first put
 * the frame on a button, wait for the overlay, then replay stars, play the unlock sound and fly
 * along a curve, as each case needs. Positions come from the map's buttons, which may exist only
 * for the moment, so they are looked up anew after a wait. All flights go through flyTo, and the
 * marker under the level is shown by SetLevelUnlockParticle at the end. Facebook events separately
 * choose the frame's look and picture.
 */
#include "map/scroll/player_frame.h"

#include "core/constants.h"
#include "core/market.h"
#include "engine/audio/audio.h"
#include "engine/render/image.h"
#include "engine/storage/preferences.h"
#include "map/scroll/episode_scroll_manager.h"
#include "map/scroll/level_button.h"
#include "map/scroll/trophy_badge.h"
#include "save/game_data_manager.h"
#include "screens/episode_level_data.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

constexpr std::string_view LevelUnlockSound = "LevelUnlockSound";
// The loading overlay is lifting by then.
constexpr float curtainTime = 1.5f;
constexpr float unlockTime = 2;

// The theme's last level is unlocked twice: to be played, and once it is won, for the flight to the final gift.
bool hasFlownToLastThemeLevel() {
    // Asking also sets the flag, so the first call for a theme returns false and later ones true.
    // Call it once per unlock of the last level.
    const IntPref AtLastLevel{"AtLastLevel" + gameData().specialLevels.DefaultSpecialModecategory};
    const bool before = AtLastLevel.get() == 1;
    AtLastLevel.set(1);
    return before;
}

Vec2 treasurePos(const EpisodeScrollManager& map) {
    const Object& top = map.child("EpisodeContainer/Markers/Top");
    // The anchor's place is relative to Top, so the two are added: Top at height 5000 with an
    // anchor at 300 gives 5300.
    return top.position + top.child("treasurePos").position;
}

}  // namespace

REGISTER_COMPONENT(EpisodeScreenFrameMove);

// The inner points lie a quarter of the way across and about half of the way up from each end.
// From (0, 0) to (200, 100) they are (50, 40) and (150, 60).
EpisodeFrameCurve EpisodeFrameCurve::CalculatePathPoints(Vec2 from, Vec2 to) {
    const Vec2 way = to - from;
    return {from, from + Vec2(way.x / 4, way.y / 2 - 10), to + Vec2(-way.x / 4, way.y / 2 + 10), to};
}

// A cubic Bézier curve plus a sway that is nothing at both ends and 1.5 at the middle, so the
// flight still starts on p0 and ends on p3.
Vec2 EpisodeFrameCurve::at(float progress) const {
    constexpr float sway = 1.5f;
    const float c = std::clamp(progress, 0.f, 1.f), rest = 1 - c;
    // From p0, since far up the map the coordinates themselves are too large to be blended without a tremble.
    return p0 + (3 * rest * rest * c * (p1 - p0) + 3 * rest * c * c * (p2 - p0) + c * c * c * (p3 - p0) +
                 Vec2(sway * std::sin(pi * c)));
}

EpisodeScrollManager& EpisodeScreenFrameMove::map() const { return *object().inParents<EpisodeScrollManager>(); }

void EpisodeScreenFrameMove::onCreate() {
    listenWhileLive(FacebookHelper::OnUserInviteImages, [this](const auto& uid) { OnImageDownloadCompleted(uid); });
    listenWhileLive(FacebookHelper::OnFBLoginResponse, [this] { OnLoginResponse(); });
}

void EpisodeScreenFrameMove::onEnable() { OnImageDownloadCompleted(FacebookHelper::Instance().MeId); }

void EpisodeScreenFrameMove::standOn(int level) {
    const Ref<LevelButton> button = map().button(level);
    if (!button) return;
    // A flight still running would move the frame off again at its next step.
    stopTweens(this);
    object().position = button->object().position;
    object().show();
}

void EpisodeScreenFrameMove::TransitObject(int level, float time) {
    if (const Ref<LevelButton> button = map().button(level)) flyTo(button->object().position, time);
}

void EpisodeScreenFrameMove::flyTo(Vec2 target, float time) {
    // Starts from wherever the frame is now, so a flight that replaces another goes on without a
    // jump.
    const auto curve = EpisodeFrameCurve::CalculatePathPoints(object().position, target);
    stopTweens(this);
    tweenValue(this, 0, 1, time, [this, curve](float progress) {
        object().setXY(curve.at(progress));
    }).ease(Ease::InOutSine);
}

// Looks the button up by number, as the one seen before a wait may have gone with a scroll.
void EpisodeScreenFrameMove::replayStars(int level) {
    if (const Ref<LevelButton> button = map().button(level)) button->restart(button->StartStarAnimation(), "stars");
}

Routine EpisodeScreenFrameMove::MoveToPath(int level) {
    map().SetCurrentUnlockLevelImage(level);
    // The order of the tests matters: the flag is touched only for the special track's last level.
    // There the first unlock flies from the level before, and a later one from the level itself to
    // the treasure.
    const bool toFinalGift = map().track() == LevelTrack::Special && level == Constants::TotalLevelsInSpecialEpisode &&
                             hasFlownToLastThemeLevel();
    const int from = toFinalGift ? level : level - 1;
    const Ref<LevelButton> next = map().button(level);
    if (!next) co_return;
    const Vec2 target = toFinalGift ? treasurePos(map()) : Vec2(next->object().position);
    standOn(from);
    if (const Ref<LevelButton> start = map().button(from)) start->hideStars();
    co_await seconds(curtainTime);

    replayStars(from);
    audio::play(LevelUnlockSound);
    // Started, not awaited, so that burst and flight run together. The flight takes 1.5 seconds
    // and the marker appears after 2, when the frame has landed.
    start(SetLevelUnlockParticle(target, true));
    flyTo(target);
    co_await seconds(unlockTime);

    // Checked after the landing; a streak that is news holds the routine for another second.
    if (get<TrophyBadge>().CheckAndChangeTrophy()) co_await seconds(1);
}

Routine EpisodeScreenFrameMove::SetPositionForFrame(int level) {
    map().SetCurrentUnlockLevelImage(level);
    standOn(level);
    // Any other level is done once the frame stands there; only the first goes on to the
    // celebration.
    if (level != 1) co_return;
    co_await seconds(curtainTime);
    if (!EpisodeData._unlockLevel) co_return;

    replayStars(level);
    co_await seconds(1);
    audio::play(LevelUnlockSound);
    co_await inlined(SetLevelUnlockParticle(object().position, true));
}

Routine EpisodeScreenFrameMove::OnEventComplete(int level) {
    standOn(level);
    co_await seconds(curtainTime);
    // With false there is no burst and no wait: the marker is shown at once and the flight
    // follows.
    co_await SetLevelUnlockParticle(object().position, false);
    flyTo(treasurePos(map()));
    // The popup comes while the frame is still on its way.
    co_await seconds(0.9f);
}

// The burst is destroyed after 4 seconds, twice the wait, so it outlasts the marker's appearance.
Routine EpisodeScreenFrameMove::SetLevelUnlockParticle(Vec2 place, bool enable) {
    if (enable) {
        Object& LevelUnlockParticle = instantiate("Map/LevelUnlockParticle", object().parent());
        LevelUnlockParticle.setXY(place);
        LevelUnlockParticle.destroy(2 * unlockTime);
        co_await seconds(unlockTime);
    }
    map().CurrentLevelParticle().show();
}

void EpisodeScreenFrameMove::OnImageDownloadCompleted(const std::string& uid) {
    const FacebookHelper& social = FacebookHelper::Instance();
    // Downloads are announced for other users too; only the player's own picture concerns this
    // frame. onEnable passes the player's own id, which picks up a picture loaded earlier.
    if (!market().ISFACEBOOKAVAILABLE || uid != social.MeId) return;
    OnLoginResponse();
    const ServerFriendsData* me = social.lstServerFriendData.find(uid);
    if (me && me->isImageLoaded) get<Image>("Content/user-tag").setSprite(me->SpritePhoto);
}

void EpisodeScreenFrameMove::OnLoginResponse() {
    const bool loggedIn = FacebookHelper::Instance().isUserLoggedIn();
    child("Content/regular-frame").setActive(!loggedIn);
    child("Content/Frame").setActive(loggedIn);
    child("Content/user-tag").setActive(loggedIn);
}

}  // namespace puffmere
