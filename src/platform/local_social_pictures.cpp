#include "platform/local_social_pictures.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/sdl/letter_picture.h"
#include "engine/storage/safe_file.h"

namespace puffmere::local_social {
namespace {

namespace fs = std::filesystem;

// The side of a picture that this service makes, in pixels: the network's large picture.
constexpr int pictureSide = 200;

// A colour of the player's own, the same wherever it is asked: a hue that the id chooses, neither pale nor dark, so
// that the white letter stands out on it.
engine::Rgba colourOf(std::string_view id) {
    std::uint32_t hash = 2166136261u;
    for (const char c : id) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const float hue = static_cast<float>(hash % 360) / 60;
    constexpr float value = 0.78f, saturation = 0.6f;
    const float chroma = value * saturation;
    const float second = chroma * (1 - std::abs(std::fmod(hue, 2.f) - 1));
    const float base = value - chroma;
    const std::array<engine::Rgba, 6> sextants{{{chroma, second, 0},
                                                {second, chroma, 0},
                                                {0, chroma, second},
                                                {0, second, chroma},
                                                {second, 0, chroma},
                                                {chroma, 0, second}}};
    const engine::Rgba& at = sextants[static_cast<size_t>(hue) % sextants.size()];
    return {at.r + base, at.g + base, at.b + base};
}

// The picture of a player who gave none: their initial on their colour, made once and kept beside the pictures that
// players gave, as the network gives everyone a picture of their own. Empty when it cannot be made.
std::string ownPicture(const Player& player, SocialFiles::Writes& writes) {
    const fs::path file = picturesFolder() / (player.id + ".png");
    if (!files().exists(file)) {
        std::optional<std::string> png = engine::letterPicture(player.name, colourOf(player.id), pictureSide);
        if (!png) {
            engine::logWarning("no picture could be made for {}", player.id);
            return {};
        }
        writes.replace(file, std::move(*png));
    }
    return "file://" + file.string();
}

}  // namespace

std::string keptPicture(std::string_view id, const std::string& picture, SocialFiles::Writes& writes) {
    std::error_code error;
    if (picture.empty() || picture.find("://") != std::string::npos || !fs::is_regular_file(picture, error))
        return picture;
    std::optional<std::string> bytes = engine::readFile(picture);
    if (!bytes) throw std::runtime_error(fmt::format("{} cannot be read", picture));
    std::string extension = fs::path(picture).extension().string();
    if (!isPlainName(extension.substr(std::min<size_t>(1, extension.size())), 8)) extension.clear();
    const fs::path kept = picturesFolder() / (std::string(id) + extension);
    writes.replace(kept, std::move(*bytes));
    return "file://" + kept.string();
}

std::string pictureUrl(const Player& player, SocialFiles::Writes& writes) {
    return player.picture.empty() ? ownPicture(player, writes) : player.picture;
}

}  // namespace puffmere::local_social
