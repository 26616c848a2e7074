/*
 * Finds and reads assets in a pack's folder, passing every name through pathInside before the disk
 * is touched.
 */
#include "engine/storage/content_pack.h"

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"

namespace engine {

std::optional<ContentPack> ContentPack::open(std::string_view name) {
    const auto folder = pathInside(contentFolder() / "packs", name);
    // With an error code, a folder that cannot be examined counts as no pack instead of throwing.
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(*folder, error)) return std::nullopt;
    return ContentPack(*folder);
}

std::string ContentPack::name() const { return folder_.filename().string(); }

bool ContentPack::contains(std::string_view asset) const {
    const auto path = pathInside(folder_, asset);
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

std::optional<std::string> ContentPack::read(std::string_view asset) const {
    const auto path = pathInside(folder_, asset);
    // A refused name and a failed read look the same to the caller.
    return path ? readFile(*path) : std::nullopt;
}

}  // namespace engine
