#include "engine/render/painter.h"

#include <numbers>

#include "engine/render/screen.h"

#include "support/test.h"

namespace puffmere {
namespace {

// What a list holds, vertex by vertex and call by call, for comparing two ways of drawing one thing.
std::string contentOf(const DrawList& list) {
    std::string content;
    for (const DrawList::Vertex& v : list.vertices) {
        content += fmt::format("{},{} {},{} {} {} {} {}\n", v.position.x, v.position.y, v.texel.x, v.texel.y, v.r, v.g,
                               v.b, v.a);
    }
    for (const DrawList::Batch& batch : list.batches)
        content += fmt::format("call {} {} {}\n", batch.firstIndex, batch.indexCount, batch.firstVertex);
    return content + fmt::format("{} pixels", list.filledPixels);
}

TEST(Painter, KeptQuadsDrawWhatEachQuadDrawnAloneDrawsWhereverTheyStand) {
    // Letters in a row, in pixels from the top left of a screen's size.
    Painter::Quads letters;
    for (int i = 0; i < 5; ++i) {
        const Rect area{{100.f + 40 * i, 400}, {130.f + 40 * i, 440}};
        letters.quads.push_back(
            {area, {{10.f * i, 8}, {10.f * i + 8, 0}}, Rgba::hex(0xff0000), Rgba::hex(0xffee00, 0.5f)});
        letters.reach =
            i == 0 ? area : Rect{glm::min(letters.reach.min, area.min), glm::max(letters.reach.max, area.max)};
    }
    const Rect screen{{0, 0}, designSize};
    const std::vector<Hole> hole{Hole({{170, 380}, {210, 380}, {210, 460}, {170, 460}}, 0)};
    const Transform turned{{0.8f, 0.6f}, {-0.6f, 0.8f}, {40, -30, 0}};
    struct Case {
        std::string_view name;
        Transform placing;
        Rect clip;
        std::span<const Hole> holes;
        float opacity;
    };
    const std::vector<Case> cases{
        {"upright on the screen", {}, screen, {}, 1},
        {"turned", turned, screen, {}, 1},
        {"fainter", turned, screen, {}, 0.7f},
        {"half clipped", {}, {{0, 0}, {215, 960}}, {}, 1},
        {"under a hole", {}, screen, hole, 1},
        {"faded until nothing shows", {}, screen, {}, 0.001f},
        {"moved back", {}, screen, {}, 1},
    };
    const auto paint = [](const Case& c, const auto& drawing) {
        DrawList list;
        list.screenSize = designSize;
        Painter painter;
        painter.start(list);
        painter.begin({.localToScreen = c.placing,
                       .worldToScreen = c.placing,
                       .clip = c.clip,
                       .holes = c.holes,
                       .opacity = c.opacity});
        drawing(painter);
        painter.finish();
        return contentOf(list);
    };
    for (const Case& c : cases) {
        const std::string alone = paint(c, [&](Painter& painter) {
            for (const Painter::Quad& q : letters.quads)
                painter.draw(glyphTexture, quad(q.area, q.texels, q.bottom, q.top));
        });
        // The first time as worked out, the second as kept.
        for (const int time : {1, 2}) {
            EXPECT_EQ(paint(c, [&](Painter& painter) { painter.draw(glyphTexture, letters); }), alone)
                << c.name << ", time " << time;
        }
    }
    letters.quads[2].top = Rgba::hex(0x0000ff);
    letters.changed = true;
    const auto changed = [&](Painter& painter) { painter.draw(glyphTexture, letters); };
    EXPECT_EQ(paint(cases[0], changed), paint(cases[0],
                                              [&](Painter& painter) {
                                                  for (const Painter::Quad& q : letters.quads)
                                                      painter.draw(glyphTexture,
                                                                   quad(q.area, q.texels, q.bottom, q.top));
                                              }))
        << "a changed colour";
}

// A polygon is sampled from its page's half size where a pixel spans more than about 2.7 texels along the screen's x
// or y, however it is stretched or turned, as the mipmapping of before chose for each pixel; a bent one, whose two
// triangles lie at different scales, is drawn as those triangles, each from its own size.
TEST(Painter, EachPolygonIsSampledFromTheSizeOfItsPageThatSuitsItsScale) {
    const auto sizes = [](TextureId texture, const std::array<Vec2, 4>& corners) {
        const std::array<Vec2, 4> texels{Vec2(200, 300), Vec2(300, 300), Vec2(300, 400), Vec2(200, 400)};
        Polygon polygon;
        for (int i = 0; i < 4; ++i) polygon.push_back({corners[i], texels[i], Rgba::hex(0xffffff)});
        DrawList list;
        list.screenSize = designSize;
        Painter painter;
        painter.start(list);
        painter.begin({.clip = {{0, 0}, designSize}});
        painter.draw(texture, polygon);
        painter.finish();
        std::string halves;
        for (const DrawList::Vertex& corner : list.vertices) {
            halves += std::signbit(corner.texel.x) ? 'h' : 'f';
            EXPECT_TRUE(std::ranges::find(texels, Vec2(std::abs(corner.texel.x), corner.texel.y)) != texels.end());
        }
        return halves;
    };
    // A square of 100 texels over so many pixels, turned by so much about its centre.
    const auto square = [](float pixels, float degrees, Vec2 stretch = Vec2(1)) {
        const float turn = degrees * std::numbers::pi_v<float> / 180;
        const Vec2 x = Vec2(std::cos(turn), std::sin(turn)) * pixels * stretch.x;
        const Vec2 y = Vec2(-std::sin(turn), std::cos(turn)) * pixels * stretch.y;
        const Vec2 centre(300, 400);
        return std::array{centre - (x + y) / 2.f, centre + (x - y) / 2.f, centre + (x + y) / 2.f,
                          centre - (x - y) / 2.f};
    };
    struct Case {
        std::string_view name;
        std::array<Vec2, 4> corners;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"shown at its size", square(100, 0), "ffff"},
        {"2.63 texels a pixel", square(38, 0), "ffff"},
        {"2.78 texels a pixel", square(36, 0), "hhhh"},
        {"tiny", square(3, 0), "hhhh"},
        {"squeezed along x only", square(100, 0, {0.3f, 1}), "hhhh"},
        {"stretched along y, squeezed along x", square(100, 0, {0.35f, 4}), "hhhh"},
        {"turned, 2.5 texels a pixel", square(40, 45), "ffff"},
        {"turned, 2.78 texels a pixel", square(36, 30), "hhhh"},
        {"flipped", square(-36, 0), "hhhh"},
        // Its first triangle at 1 texel a pixel, the other squeezed to a sliver.
        {"bent", {Vec2(100, 100), Vec2(200, 100), Vec2(200, 200), Vec2(150, 146)}, "fffhhh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sizes(0, c.corners), c.expected);
        // Letters and pictures of the screen have one size.
        EXPECT_EQ(sizes(glyphTexture, c.corners), "ffff");
    }
}

}  // namespace
}  // namespace puffmere
