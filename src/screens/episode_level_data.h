// What the screens around a level ask of the map's next run. It outlives the map, and may be written before the map
// was ever shown. Whether the special episode is open is session().isSpecialEpisodeOpen.
#pragma once

#include "core/profile.h"

namespace puffmere {

struct EpisodeLevelData {
    // From 1. Setting it to 0 makes the next run on the normal track start from a fresh record.
    int _currentEpisodeNumber = 1;
    // The newest level has just been unlocked: the frame is to fly there.
    bool _unlockLevel = false;
    // Holds back the frame and every popup.
    bool _unlockEpisode = false;
    // Open the booster screen for session().levelName, or for the current level of the special or the event track.
    bool _callBoostScreen = false;

    void Resetdata() { _unlockLevel = _unlockEpisode = _callBoostScreen = false; }
};

inline EpisodeLevelData EpisodeData;
inline const engine::StartsOver episodeDataStartsOver{[] { EpisodeData = {}; }};

}  // namespace puffmere
