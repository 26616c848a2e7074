/*
 * Starts its base with 1/96, then hands it the sprite's name.
 */
#include "engine/render/sprite.h"

#include "engine/render/screen.h"

namespace engine {

REGISTER_COMPONENT(Sprite);

Sprite::Sprite(std::string_view name) : Picture(1 / designPixelsPerUnit) { setSprite(name); }

}  // namespace engine
