// The road that winds through a landscape, and that its level buttons stand on.
#pragma once

#include "engine/render/graphic.h"
#include "prelude/prelude.h"

namespace engine {
struct SpriteFrame;
}

namespace puffmere {

// <Road sprite="road-meadow" points="0 0  0 80  170 200 ..."/>: a smooth curve through the points. The sprite is one
// stretch of it, running from left to right.
class Road : public Graphic {
public:
    // Points along the middle, evenly spaced.
    const std::vector<Vec2>& course() const { return course_; }
    // Where the n-th of `count` buttons stands, from 0.
    Vec2 stop(int index, int count) const;

    void paint(Painter& painter) const override;

protected:
    void configure(const Markup& markup) override;

private:
    Vec2 halfWidthAt(size_t index) const;

    const SpriteFrame* frame_ = nullptr;
    std::vector<Vec2> course_;
    float length_ = 0;
    // The stretches at the start and the end that carry no button.
    Vec2 margins_{165, 165};
};

}  // namespace puffmere
