// What Sprite and Image share: a sprite or a plain colour, stretched, sliced or tiled over an area, and partly filled.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/graphic.h"

namespace engine {

struct SpriteFrame;

class Picture : public Graphic {
public:
    enum class FillFrom { Left, Right, Bottom, Top, Clockwise, Anticlockwise };
    enum class Fit { Stretch, Inside, Cover };

    bool flipX = false;
    bool flipY = false;
    bool tiled = false;
    float sliceScale = 1;  // of the borders and of tiles
    Fit fit = Fit::Stretch;
    float fill = 1;
    FillFrom fillFrom = FillFrom::Left;  // the round ones start at the top

    // Empty for a plain colour.
    const std::string& sprite() const;
    // An unknown name is a counted error.
    void setSprite(std::string_view name);
    void setFrame(const SpriteFrame* frame);
    const SpriteFrame* frame() const { return frame_; }
    // In the object's own units.
    Vec2 naturalSize() const;

    Rect bounds() const override;
    Rect opaqueArea() const override;
    void paint(Painter& painter) const override;

protected:
    explicit Picture(float unitsPerDesignPixel) : unit_(unitsPerDesignPixel) {}
    void configure(const Markup& markup) override;
    virtual void onFrameChanged(Vec2 /*formerNaturalSize*/) {}

private:
    const SpriteFrame* frame_ = nullptr;
    float unit_;
};

}  // namespace engine
