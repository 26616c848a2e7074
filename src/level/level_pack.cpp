/*
 * The pack is opened anew for each call, and one document is read from it by name.
 */
#include "level/level_pack.h"

#include "engine/storage/content_pack.h"

namespace puffmere {

std::optional<std::string> LoadNormalLevel(std::string_view name) {
    const std::optional<engine::ContentPack> pack = engine::ContentPack::open("levels");
    return pack ? pack->read(std::string(name) + ".xml") : std::nullopt;
}

}  // namespace puffmere
