/*
 * Gives the map's parts their common questions and routes: which screen and track are current,
 * where the shared manager is, and how a popup request becomes an entry in its queue.
 */
#include "map/map_part.h"

#include "core/screen_stack.h"
#include "map/episode_screen_manager.h"
#include "save/game_data_manager.h"

namespace puffmere {

bool isMapOnTop() { return screens().PeekScreenName() == screenNames::map; }

bool isOrdinaryMap() { return currentLevelTrack() == LevelTrack::Normal; }

EpisodeScreenManager& MapPart::map() const { return get<EpisodeScreenManager>(); }

void MapPart::request(std::string_view popup, PopupPriority priority, std::function<void(Object&)> setUp) const {
    map().AddDetailsInPopupList({.name = std::string(popup), .priority = priority, .setUp = std::move(setUp)});
}

}  // namespace puffmere
