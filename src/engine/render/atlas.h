// The sprites of the built atlases, by name. Only their index is read here; the renderer loads the pages.
#pragma once

#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/markup.h"
#include "engine/render/draw_list.h"

namespace engine {

struct SpriteFrame {
    std::string name;
    TextureId page = noTexture;
    Rect texels;
    Vec2 size{0};   // in design pixels
    Vec4 slice{0};  // left, top, right and bottom borders, in design pixels
    // As shares of the sprite from its bottom left: a convex polygon outside which the picture is clear, and a box
    // within which it hides whatever lies behind it. Empty where the packer found none worth the corners.
    std::vector<Vec2> outline;
    Rect opaque;
    // Convex pieces outside which the picture is clear, where they fill much less than the outline.
    std::vector<std::vector<Vec2>> pieces;
    // For a picture drawn round: the radii, as shares of half its width, between which lie all the pixels above a
    // level of alpha (of 255), from level 0 up. Drawn faint enough, the rest changes no pixel by a level.
    struct Fade {
        float level, outer, inner;
    };
    std::vector<Fade> fades;
    // The largest change of a premultiplied channel between neighbouring texels, where the packer found it gentle.
    float steepest = std::numeric_limits<float>::infinity();

    // The texel at a fraction of the sprite, from its bottom left.
    Vec2 texelAt(Vec2 share) const { return texels.min + texels.size() * Vec2(share.x, 1 - share.y); }
};

namespace atlas {

// Null if there is none. A frame stays valid for the whole run.
const SpriteFrame* find(std::string_view name);
inline bool has(std::string_view name) { return find(name) != nullptr; }
// As find, but an unknown name is a counted error, laid at `origin` if that is given. An empty name is none.
const SpriteFrame* require(std::string_view name, const Markup* origin = nullptr);
// Adds a sprite beside the built ones. For tests.
void define(SpriteFrame frame);
// How a picture of the device's files is drawn: cut to the circle that fits it, or whole.
enum class PictureShape { Round, Whole };
// Makes a picture file of the device (PNG or JPEG) a sprite of that name, on a page of its own; null when the file
// is neither or cannot be read. A second call with the name replaces the first.
const SpriteFrame* addPicture(std::string_view name, const std::filesystem::path& file,
                              PictureShape shape = PictureShape::Round);
bool isRoundPage(TextureId page);

int pageCount();
const std::filesystem::path& pageFile(TextureId page);

}  // namespace atlas
}  // namespace engine
