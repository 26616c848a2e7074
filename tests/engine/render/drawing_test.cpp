/*
 * Builds small scenes from markup, paints them, and checks what comes out in three ways: colours
 * read from a screenshot, the area of the triangles in the draw list, and the pixels that the
 * renderer says it filled. Expected values are worked out from geometry, with the default camera
 * showing 96 pixels to a unit on a screen of 640 by 960. Screen points count y downwards, while
 * positions in a scene count it upwards. Painting is itself a step: still pictures depend on how
 * many frames have been painted unchanged, so the order of the reading calls matters there.
 */
#include <SDL_image.h>

#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/render/stage.h"
#include "engine/render/trail.h"
#include "engine/sdl/frame_pacer.h"
#include "engine/sdl/handle.h"
#include "engine/sdl/screenshot.h"
#include "support/test.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The contents go inside one root object. A nameless component at their top, such as a canvas,
// sits on that root, while named elements become children to be looked up by path. Each call
// numbers its template, so that one scene does not redefine another's.
Object& build(std::string_view contents) {
    static PerRun<int> count(Reach::Process);
    const std::string name = fmt::format("Drawing{}", ++*count);
    defineTemplate(name, fmt::format("<Object>{}</Object>", contents));
    return instantiate(name);
}

// The initial of the brightest of red, green and blue at each point, or "." where it is black.
std::string coloursAt(std::initializer_list<Vec2> points) {
    // One screenshot serves all the points, so they show the same frame.
    const Screenshot shot = takeScreenshot();
    std::string letters;
    for (const Vec2 point : points) {
        const Rgba c = shot.at(static_cast<int>(point.x), static_cast<int>(point.y));
        // Ties go to red, then to green: equal red and green read as "r". Black means a sum of
        // exactly zero, so even a faint colour gets a letter.
        letters += c.r + c.g + c.b == 0 ? '.' : c.r >= std::max(c.g, c.b) ? 'r' : c.g >= c.b ? 'g' : 'b';
    }
    return letters;
}

// The count belongs to the frame last painted, so a frame is painted first. Each call therefore
// moves the renderer on by one frame.
double paintedFill() {
    paintFrame();
    return filledPixelsOfFrame();
}

// Sums the triangles as they are listed, so overlapping ones count twice and a transparent one
// counts in full. It measures geometry, not what can be seen.
float paintedArea() {
    const DrawList& list = paintFrame();
    float area = 0;
    for (const DrawList::Batch& batch : list.batches) {
        for (int i = 0; i < batch.indexCount; i += 3) {
            // Indices count from their batch's first vertex, not from the start of the list.
            const auto at = [&](int corner) {
                return list.vertices[size_t(batch.firstVertex + list.indices[size_t(batch.firstIndex + i + corner)])]
                    .position;
            };
            // The determinant of two edges is twice the triangle's area, signed by its winding:
            // corners (0,0), (10,0) and (0,10) give 100, so 50. The absolute value keeps opposite
            // windings from cancelling.
            area += std::abs(Transform{at(1) - at(0), at(2) - at(0)}.determinant()) / 2;
        }
    }
    return area;
}

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_LT(glm::distance(actual, expected), 0.01f) << actual.x << ", " << actual.y;
}

constexpr Vec2 middle = designSize / 2.f;

TEST(Drawing, OrderCountsBeforeDepthAndDepthBeforeTheTree) {
    Object& scene = build(R"(
        <Sprite name="Near" size="1" pos="0 0 -1" tint="#ff0000"/>
        <Sprite name="Far" size="1" pos="0 0 1" tint="#00ff00"/>)");
    // The smaller z is the nearer, so red covers green although green comes later in the tree. The
    // order set next outranks that depth.
    EXPECT_EQ(coloursAt({middle, {0, 0}}), "r.");
    scene.get<Sprite>("Far").order = 1;
    EXPECT_EQ(coloursAt({middle}), "g");
    scene.get<Sprite>("Far").setEnabled(false);
    EXPECT_EQ(coloursAt({middle}), "r");
    scene.opacity = 0.5f;
    EXPECT_NEAR(takeScreenshot().at(320, 480).r, 0.5f, 0.01f);
}

TEST(Drawing, CamerasDrawTheirLayersInOrderOfDepth) {
    Object& scene = build(R"(
        <Camera name="Top" layers="5" depth="1" halfHeight="10" pos="100 0"/>
        <Camera name="Bottom" layers="0"/>
        <Sprite name="Board" size="2" pos="0 0 -9" tint="#ff0000"/>
        <Sprite name="Panel" layer="5" size="2" pos="100 0" tint="#00ff00"/>
        <Sprite name="Unseen" layer="7" size="50" tint="#0000ff"/>)");
    // The top camera shows 20 units over 960 pixels, 48 to a unit, so the panel reaches 48 pixels
    // from the middle and the board, at 96 to a unit, reaches 96. At 70 the board shows, at 110
    // nothing. The board's z of -9 does not lift it over a camera of greater depth.
    EXPECT_EQ(coloursAt({middle, middle + Vec2(70, 0), middle + Vec2(110, 0)}), "gr.");

    // Two units right and four up of its camera are 96 and 192 pixels. At the board camera's 96
    // pixels to a unit, the same spot is (1, 2) in the board's world.
    scene.child("Panel").position = {102, 4, 0};
    expectNear(screenPosition(scene.child("Panel")), middle + Vec2(96, -192));
    expectNear(positionSeenBy(scene.child("Board"), scene.child("Panel")), {1, 2});
}

TEST(Drawing, ACanvasDrawsAndIsHitInTreeOrderUnlessOverridden) {
    Object& canvas = build(R"(<Canvas/>
        <Image name="First" size="100" pos="0 0 -5" tint="#ff0000"/>
        <Image name="Second" size="100" tint="#00ff00"/>)");
    // On a canvas the later sibling covers the earlier one, whatever its z. The list for hits must
    // give the same order, or a touch would reach a picture that lies underneath.
    EXPECT_EQ(coloursAt({middle}), "g");
    EXPECT_EQ(canvasObjectsFrontToBack().front().object->name, "Second");
    canvas.child("First").add<DrawOrder>(1);
    EXPECT_EQ(coloursAt({middle}), "r");
    EXPECT_EQ(canvasObjectsFrontToBack().front().object->name, "First");
}

TEST(Drawing, AnObjectBelongsToTheOutermostCanvasAboveIt) {
    Object& outer = build(R"(<Canvas/><Object name="Inner"><Canvas/><Object name="Leaf"/></Object>)");
    const Object& leaf = outer.child("Inner/Leaf");
    EXPECT_EQ(Canvas::around(leaf), outer.tryGet<Canvas>());
    // A frame runs after each removal before the question is asked again; the canvas added at the
    // end is found without one.
    outer.get<Canvas>().remove();
    runFrames(1);
    EXPECT_EQ(Canvas::around(leaf), outer.child("Inner").tryGet<Canvas>());
    outer.child("Inner").get<Canvas>().remove();
    runFrames(1);
    EXPECT_EQ(Canvas::around(leaf), nullptr);
    outer.child("Inner/Leaf").add<Canvas>();
    EXPECT_EQ(Canvas::around(leaf), leaf.tryGet<Canvas>());
}

TEST(Drawing, ACanvasFillsItsCameraAtAnySize) {
    Object& scene = build(R"(
        <Canvas name="Canvas"><Object name="Corner" anchor="1 1" pivot="1 1" size="100 50"/></Canvas>
        <Camera name="Camera" pos="3 4" halfHeight="2"/>)");
    // Without a match the smaller ratio to the design size counts: 1920 by 480 gives 3 and 0.5, so
    // 0.5. A match of 0 follows the width, 1280 / 640 = 2. A match of 0.5 takes the geometric mean
    // of 2 and 0.5, which is 1, where a plain average would give 1.25.
    const struct {
        Vec2 window;
        std::optional<float> match;
        float scale;
    } cases[] = {{{640, 960}, {}, 1}, {{1920, 480}, {}, 0.5f}, {{1280, 960}, 0, 2}, {{1280, 480}, 0.5f, 1}};
    for (const auto& [window, match, scale] : cases) {
        scene.get<Canvas>("Canvas").setMatch(match);
        Screen::setWindowSize(window);
        const Rect corner = screenRect(scene.child("Canvas/Corner"));
        expectNear(corner.size(), Vec2(100, 50) * scale);
        // The corner object hangs by its top right, so it must touch the window's top right at
        // every scale.
        expectNear({corner.max.x, corner.min.y}, {window.x, 0});
    }
}

TEST(Drawing, ACanvasFitsAgainWhenWhatItFollowsChanges) {
    Object& scene = build(R"(
        <Object name="Holder"><Canvas name="Canvas"><Object name="Corner" anchor="1 1" pivot="1 1" size="100 50"/>
        </Canvas></Object>
        <Camera name="Camera" pos="3 4" halfHeight="2"/>)");
    Object& holder = scene.child("Holder");
    Object& canvas = holder.child("Canvas");
    runFrames(2);
    const Rect fitted = screenRect(canvas.child("Corner"));
    // The changes pile up, none is undone: the parent turned about a corner is one already moved
    // and shrunk. After each, one frame must bring the canvas back to the same rectangle on the
    // screen.
    const std::pair<std::string_view, std::function<void()>> changes[] = {
        {"its scale written", [&] { canvas.scale = Vec2(3); }},
        {"its place written", [&] { canvas.position.x += 40; }},
        {"its parent moved", [&] { holder.position = {7, -2, 0}; }},
        {"its parent shrunk", [&] { holder.scale = Vec2(0.5f); }},
        {"the camera moved", [&] { scene.child("Camera").position = {-1, 6, 0}; }},
        {"its parent turned about a corner", [&] { holder.pivot = Vec2(0); }},
        {"that parent resized", [&] { holder.size = {30, 20}; }},
    };
    for (const auto& [change, make] : changes) {
        make();
        runFrames(1);
        const Rect corner = screenRect(canvas.child("Corner"));
        EXPECT_NEAR(corner.min.x, fitted.min.x, 0.01f) << change;
        EXPECT_NEAR(corner.max.y, fitted.max.y, 0.01f) << change;
        EXPECT_NEAR(corner.size().x, fitted.size().x, 0.01f) << change;
    }
}

TEST(Drawing, ALockedScreenIsLetterboxedInsteadOfTurning) {
    int resizes = 0;
    Screen::resized.subscribe(forever(), [&] { ++resizes; });
    Screen::setRotationLocked(true);
    Screen::setWindowSize({1000, 480});
    EXPECT_EQ(Screen::size(), designSize);
    // The design size fits the window at the smaller of 1000 / 640 and 480 / 960, so 0.5: a
    // picture of 320 by 480, with 340 pixels left on either side. The window point (660, 240) is
    // then (320, 240) in the picture, doubled to (640, 480).
    EXPECT_EQ(Screen::pictureArea(), (Rect{{340, 0}, {660, 480}}));
    expectNear(Screen::fromWindow({660, 240}), {640, 480});
    EXPECT_EQ(resizes, 0);

    Screen::setRotationLocked(false);
    EXPECT_EQ(Screen::size(), Vec2(1000, 480));
    EXPECT_EQ(resizes, 1);
}

TEST(Drawing, ClippersAndMasksCutExactlyTheirAreas) {
    Object& canvas = build(R"(<Canvas/>
        <Object name="Window" size="200 100"><Clipper/>
            <Image name="Dimmer" size="400" tint="#ff0000"><Masked by="light"/></Image>
        </Object>
        <Mask name="A" group="light" size="40" pos="-50 0"/>
        <Mask name="B" group="light" size="40" pos="-30 0"/>
        <Mask name="Other" group="other" size="40" pos="50 0"/>)");
    // The two masks of the group overlap by 20 pixels, so their union is 60 by 40 and the overlap
    // must be cut once. The mask of the other group cuts nothing, as the red at 50 to the right
    // shows.
    EXPECT_NEAR(paintedArea(), 200 * 100 - 60 * 40, 1);
    EXPECT_EQ(coloursAt({middle - Vec2(40, 0), middle + Vec2(50, 0), middle + Vec2(0, 60)}), ".r.");
    expectNear(canvas.get<Image>("Window/Dimmer").screenBounds().size(), {200, 100});

    canvas.child("B").hide();
    Mask& mask = canvas.get<Mask>("A");
    mask.radius = 20;
    mask.softness = 10;
    // A radius of half the size makes the hole a circle. The soft rim still counts as painted
    // area, and the tolerance allows for a circle made of straight sides.
    EXPECT_NEAR(paintedArea(), 200 * 100 - pi * 20 * 20, 15);
    // This pixel's centre is 25.5 from the mask's, 5.5 past the radius, so 0.55 of the way through
    // a softness of 10.
    EXPECT_NEAR(takeScreenshot().at(320 - 50 + 25, 480).r, 0.55f, 0.05f);

    canvas.child("A").scale = Vec2(0);
    EXPECT_NEAR(paintedArea(), 200 * 100, 1);
}

TEST(Drawing, RoundHolesLeaveNoStrayPixelsInADimmer) {
    build(R"(<Canvas/><Image name="Dimmer" anchor="fill" tint="#ff000080"><Masked by="light"/></Image>
        <Mask name="A" group="light" size="90" radius="20" softness="2" pos="-100 -410"/>
        <Mask name="B" group="light" size="70" radius="40" softness="25" pos="100.3 -400.7"/>
        <Mask name="C" group="light" size="76" radius="12" pos="13 200"/>)");
    const Screenshot shot = takeScreenshot();
    int strays = 0;
    for (int y = 1; y + 1 < shot.height; ++y) {
        // A stray pixel differs from all four neighbours, as a crack or a doubled spot where
        // triangles meet would. The dimmer gives red 0.5; painted twice it would give 0.75, a step
        // of 0.25, above the threshold of 0.2. The border is left out because its pixels lack a
        // neighbour.
        for (int x = 1; x + 1 < shot.width; ++x) {
            const auto differs = [&](int dx, int dy) {
                return std::abs(shot.at(x, y).r - shot.at(x + dx, y + dy).r) > 0.2f;
            };
            strays += differs(-1, 0) && differs(1, 0) && differs(0, -1) && differs(0, 1);
        }
    }
    EXPECT_EQ(strays, 0);
}

TEST(Drawing, FillsStartFromTheirSide) {
    Image& image = build(R"(<Canvas/><Image name="Bar" size="200" tint="#ff0000"/>)").get<Image>("Bar");
    using enum Picture::FillFrom;
    const std::tuple<Picture::FillFrom, float, std::string_view> cases[] = {
        {Left, 0.5f, "..rr"},       {Right, 0.5f, "rr.."},      {Top, 0.5f, "r..r"},           {Bottom, 0.5f, ".rr."},
        {Clockwise, 0.25f, "r..."}, {Clockwise, 0.75f, "rrr."}, {Anticlockwise, 0.25f, "...r"}};
    for (const auto& [from, fill, quarters] : cases) {
        image.fillFrom = from;
        image.fill = fill;
        // The points go clockwise from the top right quarter: top right, bottom right, bottom
        // left, top left. Both turning fills begin at the top, so a quarter clockwise is the first
        // letter and a quarter anticlockwise the last.
        EXPECT_EQ(coloursAt({{370, 430}, {370, 530}, {270, 530}, {270, 430}}), quarters);
        EXPECT_NEAR(paintedArea(), 200 * 200 * fill, 1);
    }
}

TEST(Drawing, SlicedBordersKeepTheirSizeUntilTheyMustShrink) {
    atlas::define({"test-frame", noTexture, {{0, 0}, {120, 120}}, {60, 60}, {10, 20, 30, 20}});
    Object& frame = build(R"(<Canvas/><Image name="Frame" sprite="test-frame"/>)").child("Frame");
    EXPECT_EQ(frame.size, Vec2(60, 60));
    // Where the columns of the sliced picture begin and end, in whole pixels from the middle. The
    // set sorts them and drops repeats.
    const auto columnEdges = [] {
        std::set<long> edges;
        for (const DrawList::Vertex& vertex : paintFrame().vertices) edges.insert(std::lround(vertex.position.x - 320));
        return edges;
    };
    frame.size = {200, 100};
    // The left border keeps its 10 pixels and the right its 30, and the middle takes the other
    // 160.
    EXPECT_THAT(columnEdges(), ElementsAre(-100, -90, 70, 100));
    frame.size = {200, 20};
    // The top and bottom borders need 40 pixels and have 20, so all borders shrink by half, the
    // side ones too: 5 on the left and 15 on the right. Flipping then swaps those two.
    EXPECT_THAT(columnEdges(), ElementsAre(-100, -95, 85, 100));
    frame.get<Image>().flipX = true;
    EXPECT_THAT(columnEdges(), ElementsAre(-100, -85, 95, 100));
    frame.size = {100, 100};
    frame.get<Image>().tiled = true;
    // Still flipped, so 30 on the left and 10 on the right. The 60 between them is filled by the
    // sprite's own middle, 60 - 10 - 30 = 20 wide, three times over.
    EXPECT_THAT(columnEdges(), ElementsAre(-50, -20, 0, 20, 40, 50));
}

TEST(Drawing, AFlippedPictureShowsItsSpriteMirroredWhateverItIsDrawnAs) {
    // Each as its box, its outline and its pieces, 200 by 100 pixels in the middle of the screen.
    SpriteFrame boxed{"test-boxed", noTexture, {{0, 0}, {8, 8}}, {100, 50}};
    SpriteFrame outlined = boxed, spiky = boxed;
    outlined.name = "test-outlined";
    outlined.outline = {{0.2f, 0}, {1, 0.3f}, {0.9f, 1}, {0, 0.6f}};
    spiky.name = "test-spiky";
    spiky.outline = outlined.outline;
    spiky.pieces = {{{0.5f, 0.5f}, {0.4f, 1}, {0.6f, 1}}, {{0.5f, 0.5f}, {1, 0.1f}, {0.9f, 0}}};
    for (const SpriteFrame& sprite : {boxed, outlined, spiky}) atlas::define(sprite);
    Object& canvas = build(R"(<Canvas/><Image name="Picture" size="200 100" tint="#ff8040"/>)");
    Image& image = canvas.child("Picture").get<Image>();
    const Rect area = Rect::around(middle, {200, 100});
    // The spiky sprite has an outline too, but its pieces take precedence: two triangles of three
    // corners each.
    const std::pair<const char*, std::size_t> cornersOf[] = {
        {"test-boxed", 4}, {"test-outlined", 4}, {"test-spiky", 6}};
    for (const auto& [sprite, corners] : cornersOf) {
        image.setSprite(sprite);
        for (const bool flipX : {false, true}) {
            for (const bool flipY : {false, true}) {
                SCOPED_TRACE(fmt::format("{}{}{}", sprite, flipX ? " flipped across" : "", flipY ? " flipped up" : ""));
                image.flipX = flipX;
                image.flipY = flipY;
                const DrawList& list = paintFrame();
                ASSERT_EQ(list.vertices.size(), corners);
                for (const DrawList::Vertex& vertex : list.vertices) {
                    // From the picture's bottom left, on the sprite where it is not flipped.
                    Vec2 share = (vertex.position - area.min) / area.size();
                    share.y = 1 - share.y;
                    // Undoing the flip on the position gives the place on the sprite that the
                    // corner must show: the picture's right edge is texel 8 unflipped and texel 0
                    // when flipped across.
                    if (flipX) share.x = 1 - share.x;
                    if (flipY) share.y = 1 - share.y;
                    expectNear(vertex.texel, Vec2(8 * share.x, 8 * (1 - share.y)));
                    EXPECT_EQ(std::tuple(vertex.r, vertex.g, vertex.b, vertex.a), std::tuple(255, 128, 64, 255));
                }
            }
        }
    }
}

TEST(Drawing, WhatAnOpaquePictureHidesIsNotFilledAndAnOutlineLeavesOutTheClearParts) {
    SpriteFrame hiding{"test-hiding", noTexture, {{0, 0}, {8, 8}}, {100, 100}};
    hiding.opaque = {{0.1f, 0.1f}, {0.9f, 0.9f}};
    atlas::define(hiding);
    SpriteFrame diamond{"test-diamond", noTexture, {{0, 0}, {8, 8}}, {100, 100}};
    diamond.outline = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
    atlas::define(diamond);
    Object& canvas = build(R"(<Canvas/>
        <Image name="Sky" size="400" tint="#0000ff"/>
        <Image name="Left" size="100" pos="-50 0" tint="#00ff00"/>
        <Image name="Right" size="100" pos="50 0" tint="#00ff00"/>)");
    const auto filled = [] { return paintedFill(); };
    constexpr double sky = 400 * 400, panel = 100 * 100;
    // The panels' 20000 pixels are filled instead of the sky behind them, not in addition, so the
    // total stays that of the sky alone.
    EXPECT_NEAR(filled(), sky, 1);
    EXPECT_EQ(coloursAt({middle - Vec2(50, 0), middle + Vec2(50, 0), middle + Vec2(0, 100)}), "ggb");
    // The two panels side by side hide the sky as one box: four pieces of it are left around them.
    EXPECT_EQ(paintFrame().vertices.size(), 4 * 4 + 2 * 4u);

    Object& right = canvas.child("Right");
    Image& image = right.get<Image>();
    // Each change makes the right panel unfit to hide what is behind it, so the sky there is
    // filled as well. The bound is 0.89 of a panel because the partly filled one covers 0.9. Each
    // change is undone before the next, so one cause is tried at a time.
    const std::pair<std::string_view, std::function<void(bool)>> seeThrough[] = {
        {"translucent", [&](bool on) { image.tint.a = on ? 0.5f : 1; }},
        {"faded", [&](bool on) { right.opacity = on ? 0.99f : 1; }},
        {"adding", [&](bool on) { image.additive = on; }},
        {"turned", [&](bool on) { right.rotation = on ? 10 : 0; }},
        {"partly filled", [&](bool on) { image.fill = on ? 0.9f : 1; }}};
    for (const auto& [why, change] : seeThrough) {
        change(true);
        EXPECT_GT(filled(), sky + panel * 0.89) << why;
        change(false);
        EXPECT_NEAR(filled(), sky, 1) << why;
    }

    canvas.child("Left").get<Image>().setSprite("test-hiding");
    canvas.child("Right").hide();
    // The opaque part is 0.8 of each side, so 80 by 80 of the sky is saved while the whole 100 by
    // 100 is drawn.
    EXPECT_NEAR(filled(), sky - 80 * 80 + panel, 1);
    canvas.child("Left").get<Image>().setSprite("test-diamond");
    // The diamond covers half of its box, and with no opaque part given it saves nothing of the
    // sky.
    EXPECT_NEAR(filled(), sky + panel / 2, 1);

    // A sliced panel's borders keep their size as it stretches, and what it hides moves with them.
    SpriteFrame sliced{"test-panel", noTexture, {{0, 0}, {8, 8}}, {40, 40}, {10, 10, 10, 10}};
    sliced.opaque = {{0.1f, 0.1f}, {0.9f, 0.9f}};
    atlas::define(sliced);
    canvas.child("Left").get<Image>().setSprite("test-panel");
    canvas.child("Left").size = {200, 100};
    // The opaque part begins 0.1 of 40, so 4 pixels, from each edge. That is inside the 10-pixel
    // border, which does not stretch, so it hides 200 - 8 by 100 - 8. Scaling it with the panel
    // would give 160 by 80.
    EXPECT_NEAR(filled(), sky - 192 * 92 + 200 * 100, 1);
}

TEST(Drawing, StillGraphicsAreFilledOnceAsOnePictureWhileTheyStayTheSameAndLookAsBefore) {
    Object& canvas = build(R"(<Canvas/>
        <Object name="Scenery"><Still/>
            <Image name="Sky" size="640 960" tint="#3060ff"/>
            <Image name="Haze" size="200 200" tint="#ff808080"/>
        </Object>
        <Image name="Balloon" size="100 100" pos="0 200" tint="#00ff00"/>)");
    // Asking this paints a frame as well, so it counts towards the frames that the scenery has
    // stayed the same.
    const auto fromPicture = [] {
        return std::ranges::any_of(paintFrame().batches, [](const DrawList::Batch& batch) {
            return batch.material.texture == stillTexture(0);
        });
    };
    const auto colourAtMiddle = [] {
        const Rgba c = takeScreenshot().at(int(middle.x), int(middle.y));
        return glm::ivec3(glm::round(Vec3(c.r, c.g, c.b) * 255.f));
    };
    constexpr double sky = 640 * 960, haze = 200 * 200, balloon = 100 * 100;
    // While it is new it is drawn as it is: the sky, and the haze over it again.
    const glm::ivec3 drawnDirectly = colourAtMiddle();
    // This is the second unchanged frame, after the screenshot's; the question on the next line
    // paints the third, the first drawn from the picture. While drawn directly, the sky is not cut
    // under the balloon, so all three are counted in full.
    EXPECT_NEAR(paintedFill(), sky + haze + balloon, 1);
    EXPECT_TRUE(fromPicture());
    // Then from its picture, each pixel once, and the balloon over it cuts it as it did the sky.
    EXPECT_NEAR(paintedFill(), sky, 1);
    const glm::ivec3 fromItsPicture = colourAtMiddle();
    // One level of difference is allowed, for rounding on the way through the picture.
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(fromItsPicture[channel], drawnDirectly[channel], 1);
    EXPECT_EQ(coloursAt({middle + Vec2(0, -200)}), "g");

    // A change shows at once, drawn as it is until it stays the same again.
    Image& hazeImage = canvas.child("Scenery/Haze").get<Image>();
    hazeImage.tint = Rgba::hex(0x00ff00, 0.5f);
    // Half of the new green over the sky's gives about 176, against about 112 with the grey haze.
    EXPECT_GT(colourAtMiddle().g, fromItsPicture.g + 50);
    hazeImage.tint = Rgba::hex(0x0000ff, 0.5f);
    // The second change starts the count of unchanged frames again. The first and second frames
    // are drawn directly. The third fills the picture with sky and haze and then lays it on the
    // screen, hence the sky twice, and the fourth only lays it there.
    EXPECT_NEAR(paintedFill(), sky + haze + balloon, 1);
    EXPECT_FALSE(fromPicture());
    EXPECT_NEAR(paintedFill(), sky + sky + haze, 1);
    EXPECT_NEAR(paintedFill(), sky, 1);
}

// Whether every texel that the list hands the graphics driver for a still picture lies within it: the driver
// refuses a whole call for one a hair past its texture's edge.
bool stillTexelsWithin(const DrawList& list) {
    for (const DrawList::Batch& batch : list.batches) {
        if (!isStill(batch.material.texture)) continue;
        for (int i = 0; i < batch.indexCount; ++i) {
            const Vec2 texel =
                list.vertices[size_t(batch.firstVertex + list.indices[size_t(batch.firstIndex + i)])].texel;
            // The picture's texels are measured as the screen's pixels, so the screen's size is
            // its edge.
            if (!Rect{Vec2(0), list.screenSize}.contains(texel)) return false;
        }
    }
    return true;
}

// A picture of the whole screen is cut by what hides it along lines that meet the screen's edges, and must keep its
// texels within the screen however the cuts round: else the sky behind a board turns black.
TEST(Drawing, AStillPictureCutByWhatHidesItIsDrawnWholeAtAnyWindowSize) {
    Object& canvas = build(R"(<Canvas/>
        <Object name="Scenery" anchor="fill"><Still/>
            <Image name="Sky" anchor="fill" tint="#3060ff"/><Image name="Haze" anchor="fill" tint="#0000ff40"/>
        </Object>
        <Image name="Board" tint="#00ff00"/>)");
    Object& board = canvas.child("Board");
    for (const Vec2 window : {Vec2(613, 920), Vec2(400, 600), Vec2(1080, 1920), Vec2(1024, 768)}) {
        Screen::setWindowSize(window);
        // Up to the bottom of the screen and past it, with sides at any fraction of a pixel.
        for (const float height : {400.f, 500.f}) {
            for (int step = 0; step < 40; ++step) {
                // Steps that are not whole pixels put the board's sides at a different fraction
                // each time, so that the cuts round in many ways.
                board.size = Vec2(200 + 7.37f * float(step), height);
                board.position = Vec3(-3.1f * float(step), -480 + height / 2, 0);
                // Moving the board leaves the scenery itself unchanged. These two frames let the
                // picture be in use by the third, after a window size that has just changed;
                // without them the check could pass with no still batch to look at.
                paintFrame();
                paintFrame();
                ASSERT_TRUE(stillTexelsWithin(paintFrame())) << window.x << "x" << window.y << ", step " << step;
            }
        }
        const Rect onScreen = screenRect(board);
        EXPECT_EQ(coloursAt({{onScreen.min.x / 2, window.y - 2}, onScreen.centre()}), "bg");
    }
}

// A sprite in the corner of its page, sliced, partly filled, flipped and masked, cut by a clip at any fraction of a
// pixel, and drawn from either size of its page: every texel that reaches the graphics driver lies within the page,
// which it refuses a whole call for one past its edge, as the fixture's count of errors would tell.
TEST(Drawing, ASpriteAtItsPagesEdgeIsDrawnFromEitherSizeHoweverItIsCut) {
    const Surface page{IMG_Load(atlas::pageFile(0).c_str())};
    ASSERT_TRUE(page);
    // The page is loaded to learn its size, so that the test sprites can end exactly on its last
    // texel column and row.
    const Vec2 end(page->w, page->h);
    atlas::define({"test-corner", 0, {end - 64.f, end}, {64, 64}});
    atlas::define({"test-corner-sliced", 0, {end - 64.f, end}, {64, 64}, {20, 20, 20, 20}});
    Object& canvas = build(R"(<Canvas/>
        <Object name="Window" size="301.3 211.7"><Clipper/>
            <Image name="Sliced" sprite="test-corner-sliced" size="333.3 177.7" pos="-40.3 30.1"/>
            <Image name="Filled" sprite="test-corner" size="97.3 97.3" pos="120.7 -80.3" fill="0.63" fillFrom="clockwise"/>
            <Image name="Flipped" sprite="test-corner" size="97.3 97.3" pos="-130.1 -90.7" flipX="true" flipY="true"/>
            <Image name="Masked" sprite="test-corner" size="97.3 97.3" pos="20.9 -60.2"><Masked by="holes"/></Image>
        </Object>
        <Mask name="Hole" group="holes" size="40 40" radius="20" softness="7.3" pos="33.3 -71.9"/>)");
    Object& window = canvas.child("Window");
    // Drawn at its size, and small, where each pixel spans so many texels that it is drawn from the half size.
    for (const float scale : {1.f, 0.19f}) {
        for (int step = 0; step < 6; ++step) {
            window.scale = Vec2(scale);
            window.size = Vec2(301.3f, 211.7f) + 13.37f * float(step);
            window.position = Vec3(3.71f * float(step), -2.9f * float(step), 0);
            // The mask is outside the window object, so the scale is applied to its place by hand.
            // It also moves at another pace than the window, which shifts the cut across the
            // masked picture.
            canvas.child("Hole").position = Vec3(33.3f * scale + 1.3f * float(step), -71.9f * scale, 0);
            takeScreenshot();
            // The count is checked at every step, so a failure names the scale and step that
            // caused it.
            ASSERT_EQ(errorCount(), 0) << "at " << scale << ", step " << step;
        }
    }
}

TEST(Drawing, AThousandSpritesOfOneAtlasAreOneDrawCall) {
    atlas::define({"test-a", 0, {{0, 0}, {8, 8}}, {4, 4}});
    atlas::define({"test-b", 0, {{8, 0}, {16, 8}}, {4, 4}});
    for (int i = 0; i < 1000; ++i)
        Object::create("Dot").add<Sprite>(i % 2 ? "test-a" : "test-b").object().position.z = i % 7;
    // Half the screen is 320 / 96, about 3.3 units wide, so a sprite at 50 is out of sight and
    // must add no indices: the thousand others account for 6 each. Their two sprites alternate and
    // their depths are mixed, yet they share a page and so a call.
    Object::create("Off screen").add<Sprite>("test-a").object().position.x = 50;
    ASSERT_EQ(paintFrame().batches.size(), 1u);
    EXPECT_EQ(paintFrame().batches[0].indexCount, 6000);
}

TEST(Drawing, AMissingSpriteIsACountedErrorThatNamesItsLine) {
    build("\n<Sprite sprite=\"no-such-sprite\"/>");
    EXPECT_THAT(lastError(), testing::AllOf(HasSubstr(":2"), HasSubstr("no-such-sprite")));
    takeErrors();
    Object::create("Piece").add<Sprite>().setSprite("nor-this");
    EXPECT_EQ(takeErrors(), 1);
}

TEST(Particles, ABurstStartsWhereItWasPutAndDiesOutWithoutTouchingTheRulesChance) {
    Object& effect = build(R"(<Particles burst="20" life="0.5 1" speed="0" width="1" tint="#ff0000"/>)");
    effect.position.x = 2;
    // A copy of the generator as it stands before the burst. If the particles drew from the shared
    // one, its next number would differ from the copy's at the end.
    Random untouched = rng();
    runFrames(1);
    // The burst was thrown at x 2, which is 192 pixels right of the middle; moving the object
    // afterwards must not drag the particles along.
    effect.position.x = -2;
    EXPECT_EQ(effect.get<Particles>().count(), 20);
    EXPECT_EQ(coloursAt({middle + Vec2(192, 0), middle, middle - Vec2(192, 0)}), "r..");
    // Lives run from 0.5 to 1 second, so by now some have ended and some have not. The next 0.3
    // seconds pass the longest.
    runFor(0.75f);  // each dies at its own time
    EXPECT_GT(effect.get<Particles>().count(), 0);
    EXPECT_LT(effect.get<Particles>().count(), 20);
    runFor(0.3f);
    EXPECT_FALSE(effect.get<Particles>().playing());
    EXPECT_EQ(rng().next(), untouched.next());

    effect.hide();
    effect.show();
    runFrames(1);
    EXPECT_EQ(effect.get<Particles>().count(), 20);
}

TEST(Drawing, SpikyArtIsDrawnAsItsPiecesAndSmallParticlesAsTheirRoundOutline) {
    // Two thin wedges from the middle, up and down, of a sprite 200 pixels wide on the screen.
    SpriteFrame spikes{"test-spikes", noTexture, {{0, 0}, {8, 8}}, {100, 100}};
    spikes.outline = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    spikes.pieces = {{{0.5f, 0.5f}, {0.45f, 1}, {0.55f, 1}}, {{0.5f, 0.5f}, {0.55f, 0}, {0.45f, 0}}};
    atlas::define(spikes);
    Object& canvas = build(R"(<Canvas/><Image name="Spikes" sprite="test-spikes" size="200 200" tint="#ff0000"/>)");
    // Each wedge is 0.1 of 200 wide at its base and half of 200 high. The outline is the whole
    // box, 40000 pixels, so a fill of 2000 shows that the pieces were drawn.
    constexpr double wedge = 20 * 100 / 2.0;
    EXPECT_NEAR(paintedFill(), 2 * wedge, 1);
    EXPECT_EQ(coloursAt({middle + Vec2(0, -80), middle + Vec2(0, 80), middle + Vec2(50, 0)}), "rr.");
    canvas.child("Spikes").hide();

    // A particle as large draws its pieces; a small one, whose corners would cost more, its polygon around the circle.
    Particles& large = build(R"(<Particles sprites="test-spikes" burst="1" life="9" speed="0" width="2.5" round="0"/>)")
                           .get<Particles>();
    runFrames(1);
    const double pixels = 240 * 240;
    // At 2.5 units the particle is 240 pixels wide, so the wedges grow by the square of 240 / 200,
    // to 2880.
    EXPECT_NEAR(paintedFill(), 2 * wedge * pixels / (200 * 200), 2);
    large.object().hide();
    build(R"(<Particles sprites="test-spikes" burst="1" life="9" speed="0" width="1" round="0"/>)");
    runFrames(1);
    // The area of a 16-sided polygon drawn around a circle of radius 48, about 7333 pixels.
    EXPECT_NEAR(paintedFill(), 16 * std::tan(pi / 16) * 48 * 48, 2);
}

TEST(Particles, RoundOnesFillOnlyAroundTheirCircleAndLeaveOutTheirHole) {
    Object& effect = build(R"(<Particles burst="1" life="9" speed="0" width="2" round="0.5" tint="#ff0000"/>)");
    runFrames(1);
    constexpr float half = 96;  // pixels
    constexpr int sides = 16;
    // The outer polygon goes around its circle and the inner one lies within the hole's, so
    // straight sides never cut into the ring itself. With radii of 96 and 48 that is about 29331 -
    // 7054 pixels.
    const float around = sides * std::tan(pi / sides) * half * half;
    const float inside = sides / 2.f * std::sin(2 * pi / sides) * half * half / 4;
    EXPECT_NEAR(paintedArea(), around - inside, 2);
    EXPECT_EQ(coloursAt({middle, middle + Vec2(90, 0), middle + Vec2(0, -90), middle + Vec2(60, 60)}), ".rrr");

    effect.get<Particles>().round = 0;
    EXPECT_NEAR(paintedArea(), around, 2);
    effect.hide();

    // A faint one fills only within the level of the sprite's alpha that its own alpha keeps from changing a pixel
    // by a level: at a fifth, what lies above 4 of 255, and the hole grows as the ring fades.
    SpriteFrame glow{"test-glow", noTexture, {{0, 0}, {8, 8}}, {100, 100}};
    glow.fades = {{1, 0.9f, 0.55f}, {4, 0.7f, 0.6f}, {8, 0.5f, 0.65f}};
    atlas::define(glow);
    Object& faint = build(R"(<Particles sprites="test-glow" burst="1" life="9" speed="0" width="2" round="0"
                                        tint="#ff000033"/>)");
    runFrames(1);
    // The alpha 0x33 is a fifth, and a fifth of level 4 is 0.8, less than one level, so the second
    // entry of the fades applies and the radius shrinks to 0.7. At half opacity, level 8 gives 0.8
    // again, and the radius is 0.5.
    EXPECT_NEAR(paintedArea(), around * 0.7f * 0.7f, 2);
    faint.opacity = 0.5f;  // a tenth: above 8 of 255
    const float hole = sides / 2.f * std::sin(2 * pi / sides) * half * half * 0.65f * 0.65f;
    EXPECT_NEAR(paintedArea(), around * 0.5f * 0.5f, 2);
    Particles& ring = faint.get<Particles>();
    ring.round = 0.5f;
    faint.opacity = 1;
    // The hole was worked out for 0.65 of the radius, the entry for a tenth. At a fifth the entry
    // says 0.6, hence the correction. At half opacity the hole's 0.65 is past the rim's 0.5.
    EXPECT_NEAR(paintedArea(), around * 0.7f * 0.7f - hole * 0.6f * 0.6f / (0.65f * 0.65f), 2);
    faint.opacity = 0.5f;  // its hole reaches past its rim: nothing shows
    EXPECT_EQ(paintedArea(), 0);
}

TEST(Particles, OnesAcrossAClipperAreCutAtItsEdge) {
    // A clipper whose right edge runs through the middle of the screen, where the particle is.
    Object& clipped = build(R"(<Object name="Window" pos="-0.5 0" size="1 4"><Clipper/>
        <Object name="Effect" pos="0.5 0"><Particles burst="1" life="9" speed="0" width="2" round="0.5" tint="#ff0000"/></Object>
    </Object>)");
    runFrames(1);
    constexpr float half = 96;  // pixels
    constexpr int sides = 16;
    const float around = sides * std::tan(pi / sides) * half * half;
    const float inside = sides / 2.f * std::sin(2 * pi / sides) * half * half / 4;
    // The window spans -1 to 0 units, so its right edge halves the particle while its left edge
    // just meets the particle's side, 96 pixels out.
    EXPECT_NEAR(paintedArea(), (around - inside) / 2, 2);
    EXPECT_EQ(coloursAt({middle - Vec2(90, 0), middle + Vec2(90, 0), middle + Vec2(-60, 60), middle + Vec2(60, 60),
                         middle - Vec2(10, 0)}),
              "r.r..");

    Particles& particles = clipped.get<Particles>("Window/Effect");
    particles.round = 0;
    EXPECT_NEAR(paintedArea(), around / 2, 2);
    particles.round = -1;  // its box
    // A negative roundness draws the plain box, 192 by 192, of which half is kept. The point 10
    // pixels left of the middle, in the hole before, now shows red.
    EXPECT_NEAR(paintedArea(), 2 * half * half, 2);
    EXPECT_EQ(coloursAt({middle - Vec2(90, 0), middle + Vec2(90, 0), middle - Vec2(10, 0)}), "r.r");
}

TEST(Particles, ABurstOfManyIsDrawnWholeWithinItsClipAndCutAcrossIt) {
    // More than the painter is given at once, of both ways of drawing round ones: across the clipper's right edge and
    // within it, in the same frame.
    Object& clipped = build(R"(<Object name="Window" pos="-0.5 0" size="1 4"><Clipper/>
        <Object name="Across" pos="0.5 0"><Particles burst="70" life="9" speed="0" width="2" round="0.5"/></Object>
        <Object name="Within" pos="-0.25 1"><Particles burst="70" life="9" speed="0" width="0.5" round="0.5"/></Object>
    </Object>)");
    runFrames(1);
    constexpr float half = 96;  // pixels
    constexpr int sides = 16;
    const auto ring = [&](float radius) {
        return sides * std::tan(pi / sides) * radius * radius -
               sides / 2.f * std::sin(2 * pi / sides) * radius * radius / 4;
    };
    // The particles within are 0.5 units wide, a radius of 24 pixels, a quarter of the others'.
    // Those on the edge count by half. All 70 of each lie on one spot and are summed in full, so a
    // lost or repeated group would show in the area.
    EXPECT_NEAR(paintedArea(), 70 * (ring(half) / 2 + ring(half / 4)), 70 * 2);
    for (const char* name : {"Window/Across", "Window/Within"}) clipped.get<Particles>(name).round = 0;
    const auto round = [&](float radius) { return sides * std::tan(pi / sides) * radius * radius; };
    EXPECT_NEAR(paintedArea(), 70 * (round(half) / 2 + round(half / 4)), 70 * 2);
}

TEST(Particles, SoftOnesOverOneAnotherAreFilledAtHalfTheResolutionAndLookAsBefore) {
    // A glow of the game's, which the packer finds gentle, and the same picture without the note, eight of each on
    // one spot.
    const SpriteFrame* glow = atlas::find("fx-glow");
    ASSERT_TRUE(glow);
    ASSERT_LT(glow->steepest, 16);
    SpriteFrame steepGlow = *glow;
    steepGlow.name = "test-steep";
    // With no limit to its steepness this copy never counts as gentle, so it is drawn directly and
    // serves as the reference for the same picture.
    steepGlow.steepest = std::numeric_limits<float>::infinity();
    atlas::define(steepGlow);
    const auto glows = [](std::string_view sprite, int burst, std::string_view more = "") {
        return fmt::format(R"(<Particles sprites="{}" burst="{}" life="9" speed="0" width="2" round="0"
                                         tint="#ff804040" {}/>)",
                           sprite, burst, more);
    };
    const auto fromSoftPicture = [] {
        return std::ranges::any_of(paintFrame().batches,
                                   [](const DrawList::Batch& batch) { return isSoft(batch.material.texture); });
    };
    Object& steep = build(glows("test-steep", 8, R"(local="true")"));
    runFrames(1);
    const double disc = paintedFill();
    const Screenshot before = takeScreenshot();
    EXPECT_FALSE(fromSoftPicture());
    steep.hide();
    Object& soft = build(glows("fx-glow", 8, R"(local="true")"));
    runFrames(1);
    EXPECT_TRUE(fromSoftPicture());
    // A quarter of each in the picture, and the tiles of 16 pixels around the disc cleared there and laid over the
    // screen.
    const double tiles = 13 * 13 * 256;
    // Half the resolution both ways leaves a quarter of the pixels. The tiles cost a quarter for
    // clearing in the picture and a whole for laying over the screen, hence 1.25. Thirteen tiles
    // of 16 are 208 pixels, enough for a disc of 192.
    EXPECT_NEAR(paintedFill(), disc / 4 + tiles * 1.25, disc / 20);
    EXPECT_LT(paintedFill(), disc / 2);
    // Each of the eight layers rounds its colours to whole levels, in the picture as on the screen, so pixels along
    // some contours of the glow differ by a few levels, two on average; a wrong blend would differ by dozens.
    const auto expectAlike = [&](const Screenshot& direct, const Screenshot& fromPicture) {
        int most = 0;
        double total = 0;
        for (int y = 0; y < direct.height; ++y) {
            for (int x = 0; x < direct.width; ++x) {
                const Rgba a = direct.at(x, y), b = fromPicture.at(x, y);
                int here = 0;
                for (const float difference : {a.r - b.r, a.g - b.g, a.b - b.b})
                    here = std::max(here, int(std::lround(std::abs(difference) * 255)));
                most = std::max(most, here);
                total += here;
            }
        }
        EXPECT_LE(most, 8);
        // The fill of eight discs over eight is the size of one, so this is the average difference
        // over a single disc.
        EXPECT_LT(total / (disc / 8), 3);
    };
    expectAlike(before, takeScreenshot());
    // A cell further on in the next frame, over tiles of the picture that held them in the last, cleared first.
    soft.position.x += 1;
    const Screenshot moved = takeScreenshot();
    soft.hide();
    // The steep glows take the same step, so the two screenshots show the same place.
    steep.position.x += 1;
    steep.show();
    runFrames(1);
    expectAlike(takeScreenshot(), moved);
    steep.hide();
    // Cut by a clipper, along its edge as drawn directly.
    const auto clipped = [&](std::string_view sprite) {
        Object& clipper = build(fmt::format(R"(<Object size="1.3 0.7"><Clipper/>{}</Object>)", glows(sprite, 8)));
        runFrames(1);
        const bool soft = fromSoftPicture();
        Screenshot shot = takeScreenshot();
        // Hidden so that the next scene is painted alone.
        clipper.hide();
        return std::pair{soft, shot};
    };
    const auto [directlyFromPicture, direct] = clipped("test-steep");
    const auto [clippedFromPicture, fromPicture] = clipped("fx-glow");
    EXPECT_FALSE(directlyFromPicture);
    EXPECT_TRUE(clippedFromPicture);
    expectAlike(direct, fromPicture);

    // One alone fills no fewer pixels from a picture; nor do glows that add, drawn between those that lay over, go
    // into a picture with them, since the screen's channels saturate between the two.
    Object& alone = build(glows("fx-glow", 1));
    runFrames(1);
    EXPECT_FALSE(fromSoftPicture());
    alone.hide();
    // Nor do glows far apart, whose picture would hold mostly clear tiles.
    Object& apart = build(fmt::format(R"(<Object pos="-2 -3">{}</Object><Object pos="2 3">{}</Object>)",
                                      glows("fx-glow", 1), glows("fx-glow", 1)));
    runFrames(1);
    EXPECT_FALSE(fromSoftPicture());
    apart.hide();
    Object& mixed = build(glows("fx-glow", 1) + glows("fx-glow", 1, R"(additive="true")") + glows("fx-glow", 1));
    runFrames(1);
    EXPECT_FALSE(fromSoftPicture());
    mixed.hide();
}

TEST(Particles, AFrameMeasuredStrokeByStrokeDrawsTheSoftOnesDirectlyAndLeavesTheNextFrameAsItWas) {
    Object& scene = build(R"(<Object size="1 1"><Image tint="#0000ff"/></Object>
        <Object><Particles sprites="fx-glow" burst="8" life="9" speed="0" width="2" round="0" local="true"
                           tint="#ff804040"/></Object>
        <Object size="0.5 0.5"><Image tint="#00ff00"/></Object>)");
    runFrames(1);
    const auto fromSoftPicture = [](const DrawList& list) {
        return std::ranges::any_of(list.batches,
                                   [](const DrawList::Batch& batch) { return isSoft(batch.material.texture); });
    };
    ASSERT_TRUE(fromSoftPicture(paintFrame()));
    std::vector<DrawnStroke> strokes;
    // Painting by strokes must go without the soft picture, since each stroke's polygons are to
    // lie where they appear on the screen.
    const DrawList& list = paintStrokes(strokes);
    EXPECT_FALSE(fromSoftPicture(list));
    // In the order of drawing, the glows as one soft stroke of their eight polygons, each as it lies on the screen.
    ASSERT_EQ(strokes.size(), 3);
    EXPECT_EQ(strokes[0].graphic, &scene.children()[0]->get<Image>());
    EXPECT_EQ(strokes[1].graphic, &scene.children()[1]->get<Particles>());
    EXPECT_EQ(strokes[1].polygons.size(), 8);
    EXPECT_TRUE(strokes[1].soft);
    EXPECT_FALSE(strokes[0].soft || strokes[2].soft || strokes[1].additive);
    double area = 0;
    for (const DrawnStroke& stroke : strokes) {
        for (const auto& [texture, corners] : stroke.polygons) {
            double twice = 0;
            // The shoelace sum, with j one corner behind i and starting at the last, so that the
            // polygon closes. It gives twice the area, signed by the winding.
            for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                twice += double(corners[j].position.x) * corners[i].position.y -
                         double(corners[i].position.x) * corners[j].position.y;
            }
            area += std::abs(twice) / 2;
        }
    }
    // Compared before another frame is painted, since the count is that of the last one. The paint
    // after it must use the soft picture again.
    EXPECT_NEAR(area, filledPixelsOfFrame(), 1);
    EXPECT_TRUE(fromSoftPicture(paintFrame()));
    scene.hide();
}

TEST(Particles, OnesThatHaveGoneQuietThrowAgainWhenAsked) {
    Particles& sparks = build(R"(<Particles burst="3" life="0.5"/>)").get<Particles>();
    runFor(0.6f);
    EXPECT_FALSE(sparks.playing());
    // Two are thrown because two are asked for, whatever the burst says; playing again throws the
    // burst of three.
    sparks.emit(2);
    runFrames(1);
    EXPECT_EQ(sparks.count(), 2);
    runFor(0.6f);
    EXPECT_EQ(sparks.count(), 0);
    sparks.play();
    runFrames(1);
    EXPECT_EQ(sparks.count(), 3);
}

TEST(Particles, AStreamKeepsItsRateForItsDuration) {
    Particles& stream = build(R"(<Particles rate="100" life="0.5" duration="2" delay="1"/>)").get<Particles>();
    runFor(0.9f);
    EXPECT_EQ(stream.count(), 0);
    runFor(1);
    // At a hundred a second and half a second of life, fifty are alive at a time. After 1.9
    // seconds the stream has run for 0.9, long enough to level off.
    EXPECT_NEAR(stream.count(), 50, 1);
    runFor(1.7f);
    // The delay and the duration end at 3 seconds and the last particle dies by 3.5; this is at
    // 3.6.
    EXPECT_FALSE(stream.playing());
}

TEST(Trail, FollowsItsObjectAndFades) {
    Object& comet = build(R"(<Trail width="1" endWidth="1" time="1" tint="#ff0000"/>)");
    moveTo(comet, Vec2(2, 0), 0.5f).ease(Ease::Linear);
    runFor(0.5f);
    // The object has moved 192 pixels, so 96 is the middle of its path. The trail is 96 pixels
    // wide, so 60 to the side is outside it.
    EXPECT_EQ(coloursAt({middle + Vec2(96, 0), middle + Vec2(96, 60)}), "r.");
    runFor(1.1f);
    EXPECT_EQ(paintedArea(), 0);
}

TEST(FramePacer, GivesSixtyStepsASecondOnAnyDisplayAndDropsAStall) {
    for (const int rate : {30, 60, 75, 144}) {
        FramePacer pacer;
        int steps = 0;
        // Long and short frames alternate around the display's rate and cancel in pairs, so ten
        // seconds pass and 600 steps are due. At 30 frames a second that is about two steps a
        // frame.
        for (int frame = 0; frame < rate * 10; ++frame) steps += pacer.stepsFor((frame % 2 ? 1.05 : 0.95) / rate);
        EXPECT_NEAR(steps, 600, 1) << rate;
    }
    // Thirty seconds in one frame would be 1800 steps; nearly all of them are dropped rather than
    // caught up.
    EXPECT_LT(FramePacer().stepsFor(30), 10);
}

}  // namespace
}  // namespace puffmere
