// The scrolling map of one track. Only the episodes in view exist, so it costs the same however long the track is.
// How the tracks differ is set in their templates, which content_loader.h names.
#pragma once

#include "core/level_track.h"
#include "prelude/prelude.h"

namespace engine {
class ScrollView;
}

namespace puffmere {

class EpisodeScreenFrameMove;
class Landscape;
class LevelButton;

// The scale that makes the map fill a portrait screen's width; twice the size in landscape.
float episodeScaleFor(Vec2 screenSize);

// The built-in episode whose landscape an episode has: itself, unless it was downloaded.
int layoutEpisodeOf(int episode);

class EpisodeScrollManager : public Component {
public:
    Event<LevelButton&> levelPressed;
    // Episodes have come into view or gone: what stands beside their buttons is to be placed anew.
    Event<> episodesChanged;

    LevelTrack track() const { return track_; }
    int levelCount() const;
    // The last unlocked level, or the map's last where that lies beyond it.
    int newestLevel() const;
    ScrollView& episodeScroll() const;
    Object& levelContainer() const;
    // Over the level container, with its coordinates: what stands beside a button is drawn above all of them.
    Object& friendContainer() const;
    EpisodeScreenFrameMove& frame() const;
    // The marker under the current level.
    Object& CurrentLevelParticle() const;

    // Null for a level that the map lacks. One that is out of view is made for the moment, and goes with the next
    // scroll unless something has been hung on it.
    Ref<LevelButton> button(int level);
    // The button of a level whose episode is made already; null otherwise, and nothing is made.
    Ref<LevelButton> buttonIfShown(int level) const;

    // Makes room for the episodes that have been downloaded.
    void PrepareRuntimeEpisodes();
    // Draws every button anew from its record; `refreshEpisode` also jumps to the newest level.
    void SyncMapProgress(bool refreshEpisode);
    // Draws a level and the one before it anew, and puts the marker there.
    void SetCurrentUnlockLevelImage(int level);
    void SetcurrentUnlockParticle_sync();
    // Takes the present off every level up to that one.
    void CheckForFreeGiftBox(int lastunlockedlevel);

    // To the track's usual place in the view, or to its middle. A time of 0 jumps.
    void MoveEpisodeToLevel1(int level, float time = 0);
    void MoveEpisodeToLevel(int level, float time);

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void onEnable() override;

private:
    struct VirtualEpisodeContent {
        Ref<Landscape> landscape;
        std::vector<Ref<LevelButton>> levelButtons;
    };

    int episodeCount() const;
    int episodeOf(int level) const { return (level - 1) / levelsPerEpisode_ + 1; }
    float bottomOf(int episode) const { return static_cast<float>(episode - 1) * episodeHeight_; }

    void SetScale();
    void ObserveEpisodeScroll();
    VirtualEpisodeContent& ActivateEpisode(int episode);
    VirtualEpisodeContent CreateEpisodeContent(int episode);
    static void DeActivateEpisode(const VirtualEpisodeContent& content);
    void style(LevelButton& button) const;
    void scrollTo(int level, float share, float time);

    LevelTrack track_ = LevelTrack::Normal;
    std::vector<std::string> lands_;
    // The normal track grows, and leaves the number of episodes open.
    int episodes_ = 0;
    int levelsPerEpisode_ = 15;
    float episodeHeight_ = 1280;
    // The room below the first episode and above the last.
    Vec2 ends_{0};
    // How far up the view a level is brought.
    float focus_ = 0.5f;
    bool scrollsInPortrait_ = true;
    bool markerWaitsForUnlock_ = true;
    bool rated_ = true;

    std::map<int, VirtualEpisodeContent> episodeData;
    Vec2 laidOutFor_{0};
};

}  // namespace puffmere
