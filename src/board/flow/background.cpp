// Chooses the landscape behind the board. The level's template names it; no code needs to.
#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "engine/render/image.h"
#include "prelude/prelude.h"

namespace puffmere {
namespace {

struct Landscape {
    std::string_view sprites;  // the ending of their names
    std::string_view props;
    std::string_view topBand;
};

// The episodes take these in turn.
constexpr std::array<Landscape, 3> landscapes{{{"1", "1", "#eaa7b9"}, {"2", "2", "#4dc1fd"}, {"3", "3", "#ffa368"}}};
constexpr Landscape specialLandscape{"1_new_special_1", "special", "#eaa7b9"};

const Landscape& landscapeOfLevel() {
    const LevelTrack track = currentLevelTrack();
    if (track == LevelTrack::Special) return specialLandscape;
    const int episode = track == LevelTrack::Event ? 1 : GetEpisodeNumberFromLevelNumber(session().LevelNo);
    return landscapes[static_cast<std::size_t>(std::max(episode, 1) - 1) % landscapes.size()];
}

class GamePlayBackgroundUpdator : public Component {
    void onCreate() override {
        const Landscape& landscape = landscapeOfLevel();
        get<Image>("Sky").setSprite(fmt::format("episode_sky_{}", landscape.sprites));
        get<Image>("Land").setSprite(fmt::format("episode_bg_{}", landscape.sprites));
        parseValue(landscape.topBand, get<Image>("topbg").tint);
        child(landscape.props).show();
    }
};
REGISTER_COMPONENT(GamePlayBackgroundUpdator);

}  // namespace
}  // namespace puffmere
