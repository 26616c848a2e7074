/*
 * Names the map content of a level track and builds it from the folder that packs lists for that
 * name. The two functions must agree: a name made by the first loads only if a row's suffix
 * completes it.
 */
#include "map/scroll/content_loader.h"

#include "map/scroll/episode_scroll_manager.h"

namespace puffmere {
namespace {

constexpr std::string_view regularContent = "EpisodeScreen-Content-1";

struct Pack {
    std::string_view suffix;
    std::string_view folder;
};
constexpr std::array<Pack, 4> packs{{{"", "episode_normal"},
                                     {"-SPL", "episodescreen-content-1-spl"},
                                     {"-Level_5", "episode_level_5"},
                                     {"-Level_10", "episode_level_10"}}};

}  // namespace

std::string episodeContentName(LevelTrack track) {
    if (track == LevelTrack::Normal) return std::string(regularContent);
    // A theme of "Level_5" gives "EpisodeScreen-Content-1-Level_5", which the row "-Level_5"
    // matches. A new theme needs a row of its own, or loading it throws.
    return fmt::format("{}-{}", regularContent, track == LevelTrack::Special ? "SPL" : GetCurrentRunningSpecialTheme());
}

EpisodeScrollManager& LoadEpisodeContent(std::string_view name, Object& parent) {
    for (const Pack& pack : packs) {
        if (name == fmt::format("{}{}", regularContent, pack.suffix))
            return instantiate(fmt::format("Map/{}/{}", pack.folder, name), parent).get<EpisodeScrollManager>();
    }
    throw std::out_of_range(fmt::format("no pack holds the map \"{}\"", name));
}

}  // namespace puffmere
