// The base of the components that share the map's screen object with EpisodeScreenManager, one for each of its jobs.
#pragma once

#include "core/panel.h"
#include "core/popup_queue.h"
#include "engine/storage/preferences.h"

namespace puffmere {

class EpisodeScreenManager;

namespace prefs {
// Present once the player has seen a level tournament's track.
inline const IntPref LevelTournamentPopup{"LevelTournamentPopup"};
}  // namespace prefs

// The map is the current screen, with or without popups over it.
bool isMapOnTop();
// Neither the special episode nor a level tournament is being played.
bool isOrdinaryMap();

class MapPart : public Panel {
protected:
    EpisodeScreenManager& map() const;
    void request(std::string_view popup, PopupPriority priority, std::function<void(Object&)> setUp = {}) const;
};

}  // namespace puffmere
