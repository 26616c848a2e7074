// A picture on a canvas. It fills its object's rectangle; an object without one takes the size of each sprite shown.
#pragma once

#include "engine/render/picture.h"

namespace engine {

class Image : public Picture {
public:
    static constexpr bool copyOnClone = true;

    explicit Image(std::string_view name = {});
    void useNaturalSize();

protected:
    void onCreate() override;
    void onFrameChanged(Vec2 formerNaturalSize) override;

private:
    bool sizesItsObject_ = false;
};

}  // namespace engine
