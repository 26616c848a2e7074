// A picture in the world: at its natural size in world units, unless its object has a size.
#pragma once

#include "engine/render/picture.h"

namespace engine {

class Sprite : public Picture {
public:
    static constexpr bool copyOnClone = true;

    explicit Sprite(std::string_view name = {});
};

}  // namespace engine
