/*
 * Runs a scrolling map that holds only the episodes near the view. Each scroll leads to
 * ObserveEpisodeScroll, which drops distant episodes and makes the ones coming near, scenery and
 * buttons together, in episodeData. Code that needs a certain button asks for it by level, which
 * makes its episode if need be. Progress is read from the save and shown by restyling the buttons
 * that exist, then placing the marker at the newest level. The scale and the content's height must
 * be set before anything scrolls, as offsets are worked out from them.
 */
#include "map/scroll/episode_scroll_manager.h"

#include "core/constants.h"
#include "core/level_track.h"
#include "engine/core/markup.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "layout/orientation_detector.h"
#include "map/scenery/landscape.h"
#include "map/scroll/level_button.h"
#include "map/scroll/player_frame.h"
#include "save/game_data_manager.h"
#include "screens/episode_level_data.h"

namespace puffmere {
namespace {

// An episode is made this long before it comes into view, and dropped twice as far out, so that a hand that wavers at
// the edge does not make it again and again.
constexpr float lookAhead = 160;

constexpr std::array freeGiftLevels{4, 6, 11, 18, 30};
// The name lets a drag or a new scroll stop this tween alone.
constexpr std::string_view scrollTween = "scroll";

}  // namespace

REGISTER_COMPONENT(EpisodeScrollManager);

float episodeScaleFor(Vec2 screenSize) {
    constexpr float baseRatio = 1.775f, tallestRatio = 2.5f;
    if (screenSize.x > screenSize.y) return 2;
    const float ratio = screenSize.y / screenSize.x;
    // A screen of 1000 by 2000 has a ratio of 2, and 1.775 / 2 rounds to 0.89. From a ratio of 2.5
    // on the scale is 1 again.
    return ratio < tallestRatio ? std::nearbyint(baseRatio / ratio * 100) / 100 : 1;
}

int layoutEpisodeOf(int episode) {
    constexpr int firstCopied = 2, copied = 8;
    // Later episodes go round layouts 2 to 9 and leave out the first. If 20 is beyond
    // InGameEpisodes, it gets (20 - 2) % 8 + 2 = 4.
    return episode <= Constants::InGameEpisodes ? episode : (episode - firstCopied) % copied + firstCopied;
}

void EpisodeScrollManager::configure(const Markup& markup) {
    using enum LevelTrack;
    markup.read("track", track_, {{"normal", Normal}, {"special", Special}, {"event", Event}});
    // At least one is needed, as CreateEpisodeContent divides by their number.
    markup.read("lands", lands_);
    markup.read("episodes", episodes_);
    markup.read("levelsPerEpisode", levelsPerEpisode_);
    markup.read("episodeHeight", episodeHeight_);
    markup.read("ends", ends_);
    markup.read("focus", focus_);
    markup.read("scrollsInPortrait", scrollsInPortrait_);
    markup.read("markerWaitsForUnlock", markerWaitsForUnlock_);
    markup.read("rated", rated_);
}

void EpisodeScrollManager::onCreate() {
    listenWhileLive(episodeScroll().scrolled, [this] { ObserveEpisodeScroll(); });
    // Otherwise the tween would go on setting the offset against the player's hand.
    listen(episodeScroll().dragBegan, [this] { stopTweens(this, scrollTween); });
    listenWhileLive(OrientationDetector::OnOrientationChanged, [this](Orientation) {
        // Nothing to do if the map was already laid out for this size, as onEnable may have done;
        // moving again would lose the player's place.
        if (laidOutFor_ == Screen::size()) return;
        SetScale();
        MoveEpisodeToLevel1(newestLevel());
    });
}

void EpisodeScrollManager::onEnable() {
    SetScale();
    PrepareRuntimeEpisodes();
}

ScrollView& EpisodeScrollManager::episodeScroll() const { return get<ScrollView>(); }
Object& EpisodeScrollManager::levelContainer() const { return child("EpisodeContainer/LevelContainer"); }
Object& EpisodeScrollManager::friendContainer() const { return child("EpisodeContainer/FriendContainer"); }
Object& EpisodeScrollManager::CurrentLevelParticle() const { return child("EpisodeContainer/Markers/CurrentLevel"); }

EpisodeScreenFrameMove& EpisodeScrollManager::frame() const {
    return get<EpisodeScreenFrameMove>("EpisodeContainer/Above/MovingObject");
}

int EpisodeScrollManager::episodeCount() const { return episodes_ > 0 ? episodes_ : levelWorld().TotalEpisodes; }
int EpisodeScrollManager::levelCount() const { return episodeCount() * levelsPerEpisode_; }
// Clamped because the track's last unlocked level may lie outside this map; callers can count on a
// level that has a button.
int EpisodeScrollManager::newestLevel() const { return std::clamp(lastUnlockedLevel(track_), 1, levelCount()); }

void EpisodeScrollManager::SetScale() {
    laidOutFor_ = Screen::size();
    episodeScroll().content().scale = Vec2(episodeScaleFor(laidOutFor_));
    child("CloudContainer").setActive(Screen::landscape());
}

void EpisodeScrollManager::PrepareRuntimeEpisodes() {
    const float top = bottomOf(episodeCount() + 1);
    Object& content = episodeScroll().content();
    content.size.y = ends_[0] + top + ends_[1];
    // Lifts the layers by the lower end, so episode coordinates start at ends_[0] within the
    // content. ObserveEpisodeScroll takes that off again and scrollTo adds it.
    for (const auto& layer : content.childList()) layer->position.y = ends_[0];
    content.child("Above/Top").position.y = top;
    content.child("Markers/Top").position.y = top;
    // Comes last because it scrolls, and the scroll is clamped to a range that needs the new
    // height.
    SyncMapProgress(true);
}

void EpisodeScrollManager::ObserveEpisodeScroll() {
    const Object& content = episodeScroll().content();
    // The offset is in scaled units; dividing by the scale gives the height in episode
    // coordinates.
    const float low = episodeScroll().offset() / content.scale.y - ends_[0];
    const float high = low + object().rect().size().y / content.scale.y;
    const auto within = [&](float margin) {
        const auto episodeAt = [&](float y) {
            return std::clamp(static_cast<int>(y / episodeHeight_) + 1, 1, episodeCount());
        };
        return std::pair(episodeAt(low - margin), episodeAt(high + margin));
    };

    // With episodes 1000 high and the lower edge of the view moving up, episode 1 is no longer
    // made from 1160 on, but one that exists is kept until 1320.
    const auto [firstKept, lastKept] = within(2 * lookAhead);
    const size_t before = episodeData.size();
    const size_t removed = std::erase_if(episodeData, [&](const auto& entry) {
        const auto& [episode, made] = entry;
        // An episode with a laden button stays however far off it is, since dropping it would
        // despawn the button under its load.
        const bool carries = std::ranges::any_of(made.levelButtons, &LevelButton::carriesSomething);
        if (carries || (episode >= firstKept && episode <= lastKept)) return false;
        DeActivateEpisode(made);
        return true;
    });
    const auto [first, last] = within(lookAhead);
    for (int episode = first; episode <= last; ++episode) ActivateEpisode(episode);
    // The size alone would miss a scroll that drops one episode and makes another.
    if (removed > 0 || episodeData.size() != before) episodesChanged.raise();
}

// Returns the episode that exists or makes it. One made far from the view, for the sake of a
// button, lasts until the next ObserveEpisodeScroll unless a button carries something.
EpisodeScrollManager::VirtualEpisodeContent& EpisodeScrollManager::ActivateEpisode(int episode) {
    if (const auto found = episodeData.find(episode); found != episodeData.end()) return found->second;
    VirtualEpisodeContent& made = episodeData[episode] = CreateEpisodeContent(episode);
    // Each episode's border covers the seam with the one below.
    for (const auto& [number, each] : episodeData) each.landscape->object().moveToFront();
    return made;
}

EpisodeScrollManager::VirtualEpisodeContent EpisodeScrollManager::CreateEpisodeContent(int episode) {
    const auto layout = static_cast<size_t>(layoutEpisodeOf(episode) - 1);
    Object& scenery =
        instantiate("Map/Lands/" + lands_.at(layout % lands_.size()), episodeScroll().content().child("Background"));
    scenery.name = fmt::format("Episode-{}", episode);
    scenery.position.y = bottomOf(episode);
    VirtualEpisodeContent made{.landscape = scenery.get<Landscape>()};
    // Every second pass through the lands is mirrored. With three lands, layout index 4 takes the
    // second land, and 4 / 3 = 1 is odd, so it is flipped.
    made.landscape->settle(episode, layout / lands_.size() % 2 == 1);

    for (int index = 0; index < levelsPerEpisode_; ++index) {
        auto& button = instantiate("Map/LevelButton", levelContainer()).get<LevelButton>();
        // With 10 levels to an episode, the first button of episode 3 is level 21.
        button.assign((episode - 1) * levelsPerEpisode_ + index + 1, rated_);
        // A stop is measured from its own episode's bottom, but the buttons of all episodes share
        // one container, so that bottom is added.
        button.object().setXY(made.landscape->stop(index, levelsPerEpisode_) + Vec2(0, bottomOf(episode)));
        button.listen(button.get<Button>().clicked, [this, &button] { levelPressed.raise(button); });
        style(button);
        made.levelButtons.emplace_back(button);
    }
    return made;
}

// Buttons are not children of the scenery and have to be despawned separately. Removing the entry
// from episodeData is left to the caller.
void EpisodeScrollManager::DeActivateEpisode(const VirtualEpisodeContent& content) {
    despawn(content.landscape);
    for (const Ref<LevelButton>& button : content.levelButtons) despawn(button);
}

void EpisodeScrollManager::style(LevelButton& button) const {
    button.show(LevelLook::of(gameData().track(track_).GetLevelData(button.level()), lastUnlockedLevel(track_)));
}

// Null only for a level that is not on the map; otherwise the episode is made if it is not there.
// Use buttonIfShown where a mere question should not build anything.
Ref<LevelButton> EpisodeScrollManager::button(int level) {
    if (level < 1 || level > levelCount()) return nullptr;
    return ActivateEpisode(episodeOf(level)).levelButtons[(level - 1) % levelsPerEpisode_];
}

Ref<LevelButton> EpisodeScrollManager::buttonIfShown(int level) const {
    if (level < 1 || level > levelCount()) return nullptr;
    const auto found = episodeData.find(episodeOf(level));
    return found == episodeData.end() ? nullptr : found->second.levelButtons[(level - 1) % levelsPerEpisode_];
}

// Restyles what exists from the save. With refreshEpisode it also scrolls to the newest level, so
// leave that off where the player's place should hold.
void EpisodeScrollManager::SyncMapProgress(bool refreshEpisode) {
    for (const auto& [episode, made] : episodeData)
        for (const Ref<LevelButton>& each : made.levelButtons) style(*each);
    CheckForFreeGiftBox(lastUnlockedLevel(track_));
    SetCurrentUnlockLevelImage(newestLevel());
    if (refreshEpisode) MoveEpisodeToLevel1(newestLevel());
}

void EpisodeScrollManager::SetCurrentUnlockLevelImage(int level) {
    // The level before has just stopped being the newest and must lose that look. For level 1
    // there is none, and button gives null.
    if (const Ref<LevelButton> previous = button(level - 1)) style(*previous);
    const Ref<LevelButton> current = button(level);
    if (!current) return;
    style(*current);
    CurrentLevelParticle().position = current->object().position;
    // While an unlock is pending, a map with markerWaitsForUnlock_ keeps the marker hidden; it is
    // put in place all the same, and SetcurrentUnlockParticle_sync shows it later.
    CurrentLevelParticle().setActive(!(markerWaitsForUnlock_ && EpisodeData._unlockLevel));
}

void EpisodeScrollManager::SetcurrentUnlockParticle_sync() {
    SetCurrentUnlockLevelImage(newestLevel());
    CurrentLevelParticle().show();
}

void EpisodeScrollManager::CheckForFreeGiftBox(int lastunlockedlevel) {
    for (const int level : freeGiftLevels) {
        // The check for the episode comes before the call to button, which would otherwise build
        // episodes just to look for a box. Those made later are covered by the next
        // SyncMapProgress.
        if (level > lastunlockedlevel || !episodeData.contains(episodeOf(level))) continue;
        if (const Ref<Object> present = button(level)->object().find("FreeGiftBox")) present->destroy();
    }
}

void EpisodeScrollManager::MoveEpisodeToLevel1(int level, float time) {
    // A map that does not scroll in portrait goes to its first level there, whatever level was
    // asked for.
    scrollTo(scrollsInPortrait_ || Screen::landscape() ? level : 1, focus_, time);
}

void EpisodeScrollManager::MoveEpisodeToLevel(int level, float time) { scrollTo(level, 0.5f, time); }

void EpisodeScrollManager::scrollTo(int level, float share, float time) {
    // Makes the target's episode if need be, as the position is read from the button itself.
    const Ref<LevelButton> target = button(level);
    if (!target) return;
    ScrollView& view = episodeScroll();
    const float height = (ends_[0] + target->object().position.y) * view.content().scale.y;
    // The share says how far up the view the button should stand. At a height of 2500 in a view
    // 1000 high, 0.5 gives an offset of 2000; near either end of the map the clamp wins.
    const float offset = std::clamp(height - object().rect().size().y * share, 0.f, view.range());

    // Observes directly, so the episodes at the new offset exist as soon as it is set.
    const auto goTo = [this](float to) {
        episodeScroll().setOffset(to);
        ObserveEpisodeScroll();
    };
    // Needed before a jump as well: a tween still running would pull the view away again.
    stopTweens(this, scrollTween);
    if (time > 0)
        tweenValue(this, view.offset(), offset, time, goTo).ease(Ease::OutQuad).named(scrollTween);
    else
        goTo(offset);
}

}  // namespace puffmere
