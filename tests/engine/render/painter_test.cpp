#include "engine/render/painter.h"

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

}  // namespace
}  // namespace puffmere
