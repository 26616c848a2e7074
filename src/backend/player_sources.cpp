// The cloud's side of what the saved progress reads of the player, which lies below this folder.
#include "save/player_sources.h"
#include "backend/data_base_manager.h"

namespace puffmere {
namespace {

const bool filledIn = [] {
    PlayerSources& sources = playerSources();
    sources.shortUniqueId = [] { return DataBaseManager::GetShortUniqueId(); };
    return true;
}();

}  // namespace
}  // namespace puffmere
