#include "engine/render/painter.h"

#include <ranges>

namespace engine {
namespace {

// Rounds halves up, as the library's rounding does for these numbers; but that is a call, and it cost an eighth of
// painting a busy frame.
std::uint8_t toByte(float channel) {
    const float scaled = std::clamp(channel, 0.f, 1.f) * 255;
    const int whole = static_cast<int>(scaled);
    return static_cast<std::uint8_t>(scaled - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

Rect boundsOf(const Polygon& polygon) {
    Rect bounds{polygon.front().position, polygon.front().position};
    for (const Corner& c : polygon) bounds = {glm::min(bounds.min, c.position), glm::max(bounds.max, c.position)};
    return bounds;
}

}  // namespace

float Painter::pixelsPerUnit() const {
    return std::max(glm::length(setting_.localToScreen.xAxis), glm::length(setting_.localToScreen.yAxis));
}

void Painter::draw(TextureId texture, std::span<const Corner> polygon) {
    // A polygon that is wholly clear changes no pixel, however it blends.
    const float clear = 0.5f / 255;
    if (std::ranges::all_of(polygon, [&](const Corner& c) { return c.colour.a * setting_.opacity < clear; })) return;
    onScreen_.assign(polygon.begin(), polygon.end());
    for (Corner& corner : onScreen_) corner.position = setting_.localToScreen.point(corner.position);
    const Rect bounds = boundsOf(onScreen_);
    if (!bounds.overlaps(setting_.clip)) return;
    if (bounds.intersection(setting_.clip) != bounds) keepWithin(onScreen_, setting_.clip);

    const auto reaches = [&](const Hole& hole) { return hole.reach().overlaps(bounds); };
    // Cutting costs more than filling a small polygon does, so only large ones are cut where they are hidden.
    constexpr float smallestHidden = 96 * 96;
    const bool large = bounds.size().x * bounds.size().y >= smallestHidden;
    const auto under = [&](const Rect& cover) { return large && cover.overlaps(bounds); };
    if (std::ranges::none_of(setting_.holes, reaches) && std::ranges::none_of(setting_.covers, under))
        return emit(texture, onScreen_);
    pieces_.clear();
    pieces_.push_back(onScreen_);
    std::vector<Polygon>& cut = cut_;
    for (const Hole& hole : setting_.holes) {
        if (!reaches(hole)) continue;
        for (Polygon& piece : std::exchange(pieces_, {})) hole.appendOutside(std::move(piece), pieces_);
    }
    for (const Rect& cover : setting_.covers) {
        if (!under(cover)) continue;
        cut.clear();
        for (Polygon& piece : pieces_) appendOutside(cover, std::move(piece), cut);
        std::swap(pieces_, cut);
    }
    for (const Polygon& piece : pieces_) emit(texture, piece);
}

void Painter::emit(TextureId texture, const Polygon& polygon) {
    if (polygon.size() < 3) return;
    const int first = static_cast<int>(list_.vertices.size());
    Rect bounds{polygon.front().position, polygon.front().position};
    double twiceArea = 0;
    Vec2 previous = polygon.back().position;
    for (const auto& [position, texel, c] : polygon) {
        list_.vertices.push_back(
            {position, texel, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a * setting_.opacity)});
        bounds = {glm::min(bounds.min, position), glm::max(bounds.max, position)};
        twiceArea += double(previous.x) * position.y - double(position.x) * previous.y;
        previous = position;
    }
    batcher_.add({texture, setting_.additive}, first, static_cast<int>(polygon.size()), bounds);
    list_.filledPixels += std::abs(twiceArea) / 2;
}

std::array<Corner, 4> quad(const Rect& area, const Rect& texels, const Rgba& bottom, const Rgba& top) {
    return {{{area.min, texels.min, bottom},
             {{area.max.x, area.min.y}, {texels.max.x, texels.min.y}, bottom},
             {area.max, texels.max, top},
             {{area.min.x, area.max.y}, {texels.min.x, texels.max.y}, top}}};
}

}  // namespace engine
