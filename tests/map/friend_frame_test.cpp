#include "engine/render/atlas.h"
#include "engine/render/frame.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "support/test.h"

namespace puffmere {
namespace {

void defineSprites() {
    // Octagons with a box that they hide, as the frame's art has.
    const auto octagon = [](std::string name, Rect texels, Rect opaque) {
        SpriteFrame frame{std::move(name), 0, texels, texels.size()};
        frame.outline = {{0.3f, 0}, {0.7f, 0}, {1, 0.3f}, {1, 0.7f}, {0.7f, 1}, {0.3f, 1}, {0, 0.7f}, {0, 0.3f}};
        frame.opaque = opaque;
        atlas::define(frame);
    };
    octagon("test-bubble", {{0, 0}, {96, 105}}, {{0.18f, 0.17f}, {0.82f, 0.75f}});
    octagon("test-face", {{100, 0}, {148, 48}}, {{0.09f, 0.09f}, {0.91f, 0.91f}});
    octagon("test-other-face", {{150, 0}, {198, 48}}, {{0.09f, 0.09f}, {0.91f, 0.91f}});
    octagon("test-ring", {{200, 0}, {252, 52}}, {{0.33f, 0.05f}, {0.66f, 0.1f}});
    octagon("test-badge", {{0, 110}, {36, 146}}, {{0.17f, 0.17f}, {0.83f, 0.83f}});
}

// A frame as the map's friends have it, drawn by its parts' own graphics or by the frame as one, at a scale.
Object& frameOfParts(bool asOne, float scale) {
    static PerRun<int> count(Reach::Process);
    const std::string name = fmt::format("FriendFrameTest{}", ++*count);
    defineTemplate(name, fmt::format(R"(<Object><Canvas/>
        <Image name="Sky" size="640 960" tint="#3060ff"/>
        <Object name="Frame" size="76 84" pos="13.37 -201.1" scale="{0} {0}">
            <Image sprite="test-bubble"/>{2}
            <Image name="Picture" sprite="test-face" size="56 56" pos="0 6">{1}</Image>
            <Image name="Ring" sprite="test-ring" size="64 64" pos="0 6"/>
            <Image name="Count" sprite="test-badge" size="34 34" pos="26 30">
                <Text name="Digits" text="3" size="30 26" pos="0 1" fontSize="20" wrap="false" tint="#ffffff"/>
            </Image>
        </Object></Object>)",
                                     scale, asOne ? "<PreparedPicture andWhatLiesOver=\"true\"/>" : "",
                                     asOne ? "<PreparedPicture/>" : ""));
    return instantiate(name);
}

using Vertices = std::vector<std::tuple<float, float, float, float, int, int, int, int>>;

Vertices drawnVertices() {
    Vertices vertices;
    for (const DrawList::Vertex& v : paintFrame().vertices)
        vertices.emplace_back(v.position.x, v.position.y, v.texel.x, v.texel.y, v.r, v.g, v.b, v.a);
    return vertices;
}

// What the frame draws, to the last bit of every corner, after each change in turn.
std::vector<Vertices> drawnThroughChanges(bool asOne, float scale) {
    // Each way starts from an empty atlas of letters, so that the letters lie in the same places.
    GlyphAtlas::instance().clear();
    Object& scene = frameOfParts(asOne, scale);
    Object& frame = scene.child("Frame");
    std::vector<Vertices> drawn{drawnVertices()};
    const std::function<void()> changes[] = {
        [&] { frame.get<Image>("Picture").setSprite("test-other-face"); },
        [&] { frame.get<Text>("Count/Digits").setText("12"); },
        [] { GlyphAtlas::instance().clear(); },
        [&] { frame.get<Image>("Ring").tint = Rgba::hex(0xff8000, 0.5f); },
        [&] { frame.get<Image>().setSprite("test-face"); },
        [&] { frame.position.y += 523.25f; },
        [&] { frame.position.x = 300; },  // partly off the screen
    };
    for (const auto& change : changes) {
        change();
        drawn.push_back(drawnVertices());
    }
    scene.destroy();
    Application::step();
    return drawn;
}

// The picture drawn as one graphic with what lies over it puts down exactly the corners that the parts drew as graphics
// of their own, small and large on the screen: large, the bubble is cut where the picture hides it, and the sky under
// the frame where the bubble and the picture hide it.
TEST(FriendFrame, DrawnAsOneItDrawsWhatItsPartsDrewToTheLastBit) {
    defineSprites();
    for (const float scale : {1.f, 1.9f}) {
        const std::vector<Vertices> apart = drawnThroughChanges(false, scale);
        const std::vector<Vertices> asOne = drawnThroughChanges(true, scale);
        ASSERT_EQ(apart.size(), asOne.size());
        for (size_t step = 0; step < apart.size(); ++step) {
            EXPECT_FALSE(apart[step].empty());
            EXPECT_EQ(apart[step], asOne[step]) << "at scale " << scale << ", after change " << step;
        }
    }
}

}  // namespace
}  // namespace puffmere
