/*
 * Gives an image's object its sprite's natural size, at creation and as frames change.
 */
#include "engine/render/image.h"

namespace engine {

REGISTER_COMPONENT(Image);

Image::Image(std::string_view name) : Picture(1) { setSprite(name); }

void Image::useNaturalSize() {
    sizesItsObject_ = true;
    object().size = naturalSize();
}

void Image::onCreate() {
    if (object().size == Vec2(0) && object().anchorMin == object().anchorMax) useNaturalSize();
}

void Image::onFrameChanged(Vec2 formerNaturalSize) {
    // A size that something else has set since no longer matches, and is kept.
    if (sizesItsObject_ && object().size == formerNaturalSize) useNaturalSize();
}

}  // namespace engine
