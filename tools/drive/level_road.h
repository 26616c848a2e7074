// The level server that `--level-server` starts over a folder: what the game asks of the settings' level server goes
// to it instead, so that the editor loads, plays and copies levels from that folder.
#pragma once

#include <filesystem>

namespace puffmere::driver {

void serveLevelsFrom(const std::filesystem::path& folder);

// The server answers in real time, which the game's clock does not wait for: runs frames until no request to it
// has been waiting for a while. Does nothing without a level server.
void awaitLevelServer();

}  // namespace puffmere::driver
