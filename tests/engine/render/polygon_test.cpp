#include "engine/render/polygon.h"

#include "support/test.h"

namespace puffmere {
namespace {

// A picture of the screen's size laid over it, as a still one is: its texels are its positions.
Polygon screenQuad(Vec2 size) {
    const Rgba white = Rgba::hex(0xffffff);
    return {{{0, 0}, {0, 0}, white},
            {{size.x, 0}, {size.x, 0}, white},
            {size, size, white},
            {{0, size.y}, {0, size.y}, white}};
}

// Whether every corner, and the texel that it shows, lies within the box: a texture coordinate past its texture's
// edge, by however little, makes the graphics driver refuse the whole call that holds it.
testing::AssertionResult within(std::span<const Polygon> pieces, const Rect& box) {
    for (const Polygon& piece : pieces) {
        for (const Corner& corner : piece) {
            for (const Vec2 point : {corner.position, corner.texel}) {
                if (point.x < box.min.x || point.y < box.min.y || point.x > box.max.x || point.y > box.max.y)
                    return testing::AssertionFailure() << fmt::format("{:.9g}, {:.9g}", point.x, point.y);
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST(Polygon, CutsLeaveEveryCornerAndTexelBetweenTheCornersThatTheyCut) {
    // What lies in front of a still picture cuts it: boxes at any fraction of a pixel, slanted and round holes, and
    // clips, along edges that lie on the screen's own.
    Random chance(7);
    const auto any = [&](float low, float high) { return chance.range(low, high); };
    for (const Vec2 size : {Vec2(400, 600), Vec2(640, 960), Vec2(1080, 1920), Vec2(1024, 768), Vec2(2048, 4096)}) {
        const Rect screen{Vec2(0), size};
        for (int attempt = 0; attempt < 200; ++attempt) {
            Pieces pieces;
            Polygon whole = screenQuad(size);
            // A box that reaches past a side of the screen cuts along the other three.
            const Vec2 from{any(-50, size.x), any(-50, size.y)};
            appendOutside({from, from + Vec2(any(1, size.x), any(1, size.y))}, whole, pieces);
            Pieces holed;
            const Vec2 centre{any(0, size.x), any(size.y * 0.8f, size.y + 10)};
            const float radius = any(5, 80);
            std::vector<Vec2> octagon;
            for (int i = 0; i < 8; ++i) octagon.push_back(centre + radius * direction(22.5f + 45.f * float(i)));
            const Hole hole(octagon, attempt % 2 ? 0 : 4);
            for (Polygon& piece : pieces.all()) hole.appendOutside(piece, holed);
            for (Polygon& piece : holed.all()) {
                keepSide(piece, HalfPlane::leftOf({any(0, size.x), size.y}, {any(0, size.x), any(0, size.y)}));
                keepWithin(piece, {{any(-1, 1), any(-1, 1)}, size + Vec2(any(-1, 1), any(-1, 1))});
            }
            ASSERT_TRUE(within(holed.all(), screen)) << size.x << "x" << size.y << ", attempt " << attempt;
        }
    }
}

}  // namespace
}  // namespace puffmere
