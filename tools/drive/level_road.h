// The level server that `--level-server` starts over a folder: what the game asks of the settings' level server goes
// to it instead, so that the editor loads, plays and copies levels from that folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace puffmere::driver {

void serveLevelsFrom(const std::filesystem::path& folder);

// The server answers in real time, which the game's clock does not wait for: runs frames until no request to it
// has been waiting for a while. Does nothing without a level server.
void awaitLevelServer();

// The paths that the level server was asked for since the last call, in their order; none without a level server.
std::vector<std::string> levelServerRequests();

}  // namespace puffmere::driver
