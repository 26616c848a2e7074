// Makes a track's scrolling map from its pack, a folder of templates under Map/. The pack of level documents is read
// through level/level_pack.h.
#pragma once

#include "core/level_track.h"
#include "prelude/prelude.h"

namespace puffmere {

class EpisodeScrollManager;

// The event track's depends on the tournament that is running.
std::string episodeContentName(LevelTrack track);

// A new copy, which bears the content's name. Throws for a name that no pack holds.
EpisodeScrollManager& LoadEpisodeContent(std::string_view name, Object& parent);

}  // namespace puffmere
