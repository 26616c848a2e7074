/*
 * Checks text from line breaking through glyph making to finished pixels. The layout tests call
 * layOutText directly and compare its lines and letters, while the later ones add a Text to an
 * object, paint with paintFrame or takeScreenshot, and read vertices, atlas counts or pixels. The
 * glyph atlas and the script are shared by the whole process, so tests that count glyphs clear the
 * atlas first, and the last test puts the script back. Glyphs are made as frames are painted, so
 * the order of changing a label, painting and counting matters.
 */
#include "engine/render/text.h"

#include "engine/render/frame.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/screen.h"
#include "engine/render/text_layout.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/screenshot.h"
#include "support/test.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// Keeps just the characters of a layout, so that a test can state the expected breaks as plain
// strings. Sizes and colours are dropped; a test of those reads the letters of layOutText itself.
std::vector<std::u32string> linesOf(std::string_view text, const TextStyle& style) {
    std::vector<std::u32string> lines;
    for (const TextLayout::Line& line : layOutText(text, style).lines) {
        lines.emplace_back();
        for (const TextLayout::Letter& letter : line.letters) lines.back() += letter.character;
    }
    return lines;
}

TEST(Text, WrapsWhereEachScriptAllows) {
    // A box height of 0 sets no limit here: the text runs to three lines in a width of 42.
    const TextStyle style{.size = 10, .box = {42, 0}};
    EXPECT_THAT(linesOf("pop the red one\nnow", style), ElementsAre(U"pop the", U"red one", U"now"));
    // A path after its separators, never inside a name; a fraction stays whole.
    EXPECT_THAT(linesOf("at /home/ann/.local/share/puffmere/page.html", {.size = 10, .box = {80, 0}}),
                ElementsAre(U"at /home/", U"ann/.local/", U"share/", U"puffmere/", U"page.html"));
    EXPECT_THAT(linesOf("1/2 3/4", {.size = 10, .box = {20, 0}}), ElementsAre(U"1/2", U"3/4"));
    EXPECT_THAT(linesOf("풍선을 터뜨려요", style), ElementsAre(U"풍선을", U"터뜨려요"));
    // Japanese between its phrases, never inside a word.
    Text::setScript(Script::Japanese);
    EXPECT_THAT(linesOf("大きな風船を割ろう", style), ElementsAre(U"大きな", U"風船を", U"割ろう"));
    // Chinese between any two characters, but a comma never begins a line.
    Text::setScript(Script::SimplifiedChinese);
    // At size 10 four of these characters fit into the width of 42, so nine of them break as 4, 4
    // and 1.
    EXPECT_THAT(linesOf("交换气球让它们爆开", style), ElementsAre(U"交换气球", U"让它们爆", U"开"));
    // Four characters would fit on the first line, but then the comma would open the second. The
    // character before it moves down too, which leaves 3 and 4.
    EXPECT_THAT(linesOf("点击按钮，获得", style), ElementsAre(U"点击按", U"钮，获得"));
}

TEST(Text, ShrinksRatherThanLeaveItsBoxAndTellsWhenItMust) {
    Text& label = Object::create("Label").add<Text>("Donaudampfschifffahrt");
    const float natural = label.measure().x;
    // The height of 100 is ample, so the width alone forces the shrinking. One long word offers no
    // place to break, hence the single line at a bit under 0.6 of its size.
    label.box = Vec2(natural * 0.6f, 100);
    EXPECT_EQ(label.lineCount(), 1);
    EXPECT_NEAR(label.shrinkage(), 0.58f, 0.025f);
    EXPECT_FALSE(label.overflows());

    label.box = Vec2(20, 20);
    EXPECT_TRUE(label.overflows());
    // The same small box holds a single digit, so the answer of overflows() has to follow the new
    // text and not stay as it was for the long word.
    label.setText(7);
    EXPECT_FALSE(label.overflows());
}

TEST(Text, MarkupIsObeyedOnlyWhereAskedForAndBrokenBytesAreSurvived) {
    // Read as markup this gives five letters: a, b, c, < and d. The two pairs of tags vanish,
    // while the unfinished <d at the end stays as ordinary letters.
    constexpr std::string_view marked = "a<size=20><color=#ff0000>b</color></size>c<d";
    const auto letters = layOutText(marked, {.size = 10, .markup = true}).lines.at(0).letters;
    ASSERT_EQ(letters.size(), 5u);
    EXPECT_EQ(letters[1].size, 20);
    EXPECT_EQ(letters[1].colour, Rgba::hex(0xff0000));
    // The letter after the closing tag has no colour of its own again, rather than the last one
    // set.
    EXPECT_EQ(letters[2].colour, std::nullopt);
    // Without markup each tag is shown as it is written. The text is plain ASCII, so its bytes and
    // its letters are equal in number.
    EXPECT_EQ(linesOf(marked, {}).at(0).size(), marked.size());
    // The byte ff cannot occur in UTF-8, and e3 81 is the start of a three-byte character cut
    // short. Each of the two faults gives one replacement character.
    EXPECT_THAT(linesOf("a\xff\xe3\x81", {}), ElementsAre(U"a\ufffd\ufffd"));
}

TEST(Text, TheFontsCoverEveryScript) {
    EXPECT_TRUE(Text::canShow("Blåbær Größe Příliš Żółć Ğış Șț Őű Việt Шарик Μπαλόνι 風船です 气球 氣球 풍선 €₫★"));
    EXPECT_FALSE(Text::canShow("\U000F0001"));
}

TEST(Text, IsDrawnWithinItsBoundsWithItsOutlineAroundIt) {
    Text& label = Object::create("Label").add<Text>("H気");
    label.fontSize = 2;
    label.tint = Rgba::hex(0xff0000);
    label.outline = Rgba::hex(0x0000ff);
    label.outlineWidth = 0.05f;
    const Screenshot shot = takeScreenshot();
    const auto inkOf = [&](float Rgba::* channel) {
        // Starts inside out, with the least corner far beyond the picture and the greatest at
        // zero, so that the first inked pixel sets both.
        Rect ink{Vec2(1e6f), Vec2(0)};
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (shot.at(x, y).*channel > 0.5f) ink = {glm::min(ink.min, Vec2(x, y)), glm::max(ink.max, Vec2(x, y))};
            }
        }
        return ink;
    };
    // The face is pure red and the outline pure blue, so one colour channel is enough to tell them
    // apart in the picture.
    const Rect face = inkOf(&Rgba::r), outline = inkOf(&Rgba::b);
    // An intersection equal to the face itself means that no part of the face lies outside the
    // bounds.
    EXPECT_EQ(face.intersection(label.screenBounds()), face);
    EXPECT_GT(face.size().x, label.screenBounds().size().x * 0.8f);
    for (const Vec2 margin : {face.min - outline.min, outline.max - face.max}) {
        // The outline is 0.05 of a font size of 2, which is 0.1 units, or 9.6 pixels at 96 pixels
        // to the unit. The tolerance of 2 leaves room for soft edges.
        EXPECT_NEAR(margin.x, 9.6f, 2);
        EXPECT_NEAR(margin.y, 9.6f, 2);
    }
    EXPECT_EQ(paintFrame().batches.size(), 1u);
}

TEST(Text, GrowingMakesOnlySoManyLettersAFrameAndShowsTheRestAtASizeMadeBefore) {
    const std::u32string letters = U"qjkvwxz%";
    // Whatever tests ran before in this process may have made some of them.
    GlyphAtlas::instance().clear();
    Text& label = Object::create("Label").add<Text>("qjkvwxz%");
    label.outline = Rgba::hex(0x0000ff);
    const GlyphAtlas& atlas = GlyphAtlas::instance();
    // Outlined and plain, at the size at which the label shows.
    const auto made = [&] {
        const int pixels = GlyphAtlas::rasterSize(label.fontSize * designSize.y / 10);
        // The outline is part of what a glyph is looked up by, in whole pixels and at least 1.
        // This must match what painting asks for, or the count would stay at 0.
        const int outline = std::max(1, static_cast<int>(std::lround(pixels * label.outlineWidth)));
        return std::ranges::count_if(letters, [&](char32_t c) { return atlas.find(c, pixels, outline) != nullptr; }) +
               std::ranges::count_if(letters, [&](char32_t c) { return atlas.find(c, pixels, 0) != nullptr; });
    };

    label.fontSize = 0.41f;
    // Kept to compare with the larger size: the same number of vertices means that no letter was
    // left out while its new glyph was still to be made.
    const size_t vertices = paintFrame().vertices.size();
    EXPECT_EQ(made(), 16) << "with no size made before, every letter is made at once";
    label.fontSize = 1.3f;
    EXPECT_EQ(paintFrame().vertices.size(), vertices) << "every letter still shows";
    const auto afterOne = made();
    EXPECT_GT(afterOne, 0);
    EXPECT_LT(afterOne, 4) << "at most three letters this large in a frame";
    paintFrame();
    // The second frame makes as many again, so the limit holds for each frame and what is missing
    // is carried on.
    EXPECT_EQ(made(), 2 * afterOne);
    takeScreenshot();
    EXPECT_EQ(made(), 16) << "a screenshot waits for every letter";
}

TEST(Text, LettersMadeAheadAreThoseThatPaintingShowsAsItGrows) {
    GlyphAtlas::instance().clear();
    Object& label = Object::create("Label");
    // A scale other than 1 shows that the range given to makeLetters is relative to the scale that
    // the object has at that time.
    label.scale = Vec2(1.7f);
    Text& text = label.add<Text>("Bq%");
    text.fontSize = 0.2f;
    text.outline = Rgba::hex(0x0000ff);
    text.shadow = Rgba::hex(0x000000);
    // This only asks for the glyphs; the count of 0 below shows that none is made during the call.
    text.makeLetters(0.3f, 1.2f);
    GlyphAtlas& atlas = GlyphAtlas::instance();
    EXPECT_EQ(atlas.count(), 0u) << "made by the frames that follow";
    paintFrame();
    const std::size_t afterOne = atlas.count();
    // The frame itself needs three letters, each plain and outlined, which makes 6. Anything above
    // that was made ahead.
    EXPECT_GT(afterOne, 6u) << "as well as the letters that the frame shows";
    EXPECT_GT(atlas.waiting(), 0u) << "a frame makes only a share";
    atlas.makeWaiting();
    const std::size_t made = atlas.count();
    for (const float scale : {0.3f, 0.45f, 0.7f, 0.95f, 1.2f}) {
        // Each step lies between 0.3 and 1.2 times the scale of 1.7 at which the letters were
        // asked for. An unchanged count means that painting found each glyph that it needed.
        label.scale = Vec2(1.7f * scale);
        paintFrame();
        EXPECT_EQ(atlas.count(), made) << scale;
    }
    label.scale = Vec2(1.7f * 1.5f);
    paintFrame();
    EXPECT_GT(atlas.count(), made) << "larger than asked for";
}

TEST(Text, MakesOtherCharactersAtTheSizeOfItsOwn) {
    GlyphAtlas::instance().clear();
    Text& text = Object::create("Label").add<Text>("7");
    text.fontSize = 0.2f;
    text.makeLetters(1, 1, "0123456789");
    GlyphAtlas::instance().makeWaiting();
    // The ten digits include the label's own 7, which is not made twice. Without an outline there
    // is one glyph for each.
    EXPECT_EQ(GlyphAtlas::instance().count(), 10u);
    for (const char* number : {"12", "3,45", "6789"}) {
        text.setText(number);
        paintFrame();
    }
    EXPECT_EQ(GlyphAtlas::instance().count(), 11u) << "only the separator was new";
}

TEST(Text, StillShowsWhenTheGlyphAtlasHasFilledUp) {
    // Large glyphs of consecutive characters use up the room quickly, and the loop stops as soon
    // as the atlas reports that it is full.
    for (char32_t character = U'一'; !GlyphAtlas::instance().full(); ++character) {
        GlyphAtlas::instance().glyph(character, 256, 0);
    }
    Object::create("Label").add<Text>("ok").fontSize = 1;
    // Two letters of four vertices each, so neither was dropped for want of room.
    EXPECT_EQ(paintFrame().vertices.size(), 8u);
}

// Scripts of many letters fill the atlas's first rows at a level's opening; it grows taller rather than clearing, and
// the letters in its new rows show.
TEST(Text, TheGlyphAtlasGrowsTallerBeforeItFillsAndItsNewRowsShow) {
    GlyphAtlas& atlas = GlyphAtlas::instance();
    atlas.clear();
    // Read after the test's own clear, so that any difference later comes from the filling.
    const int clears = atlas.clears();
    Text& label = Object::create("Label").add<Text>("H");
    label.fontSize = 2;
    label.tint = Rgba::hex(0xff0000);
    // Painting H first lets the screenshots' renderer take the atlas at its earlier height, so the
    // growth has to reach a renderer already in use.
    takeScreenshot();
    char32_t character = U'一';
    while (atlas.rowsUsed() <= GlyphAtlas::side) atlas.glyph(character++, 128, 0);
    EXPECT_EQ(atlas.rows(), GlyphAtlas::mostRows);
    EXPECT_FALSE(atlas.full());
    EXPECT_EQ(atlas.clears(), clears);

    // A character new to the label, asked for once the used rows have passed the first height.
    label.setText("永");
    const Screenshot shot = takeScreenshot();
    const Rect bounds = label.screenBounds();
    int inked = 0;
    for (int y = int(bounds.min.y); y < int(bounds.max.y); ++y) {
        for (int x = int(bounds.min.x); x < int(bounds.max.x); ++x) inked += shot.at(x, y).r > 0.5f;
    }
    // More than a twentieth of the bounds must be red, which an empty or missing glyph would not
    // reach.
    EXPECT_GT(inked, bounds.size().x * bounds.size().y / 20) << "a letter in the rows that the atlas grew shows";

    while (!atlas.full()) atlas.glyph(character++, 128, 0);
    EXPECT_LE(atlas.rowsUsed(), GlyphAtlas::mostRows);
}

// The driver's screenshot of a frame that the game's window has already shown draws with a renderer of its own: the
// letters that the window's renderer took to the graphics card show in the screenshot too.
TEST(Text, ShowsInEveryRendererThatDrawsIt) {
    takeScreenshot();  // the screenshots' renderer, with a texture for the letters already
    // H must be made anew, so that the window's renderer is the first to send it.
    GlyphAtlas::instance().clear();
    Text& label = Object::create("Label").add<Text>("H");
    label.fontSize = 2;
    label.tint = Rgba::hex(0xff0000);
    // Declared outside the block below, so that the window outlives the renderer that draws into
    // it.
    const Handle<SDL_Window, SDL_DestroyWindow> window{SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)};
    ASSERT_TRUE(window) << SDL_GetError();
    {
        // A few frames, in which the letter is made and sent.
        Renderer windows(window.get(), false);
        for (int frames = 0; frames < 5; ++frames) {
            const DrawList& frame = paintFrame();
            windows.draw(frame, {0, 0, int(frame.screenSize.x), int(frame.screenSize.y)});
        }
    }
    const Screenshot shot = takeScreenshot();
    const Rect bounds = label.screenBounds();
    int inked = 0;
    for (int y = int(bounds.min.y); y < int(bounds.max.y); ++y) {
        for (int x = int(bounds.min.x); x < int(bounds.max.x); ++x) inked += shot.at(x, y).r > 0.5f;
    }
    EXPECT_GT(inked, bounds.size().x * bounds.size().y / 20) << "the letter that the other renderer sent shows";
}

// Painting keeps what it works out for each letter: it must follow every change of what that came from.
TEST(Text, WhatPaintingKeepsOfItsLettersFollowsEveryChange) {
    const Script script = font::script();
    // Gives both labels the same starting state. The kept one is painted in that state before its
    // change, the fresh one is changed before its first painting and so has nothing old to hold on
    // to.
    const auto settle = [](Text& text) {
        text.setText("Pop <color=#33cc55>7</color> 気");
        text.markup = true;
        text.fontSize = 0.5f;
        text.outline = Rgba::hex(0x0000ff);
        text.shadow = Rgba::hex(0x000000, 0.5f);
        text.object().position = Vec3(0.5f, 1, 0);
    };
    const auto atlasAtRest = [] {
        // Until no letter waits for a frame that may make it.
        for (std::size_t made = 0; made != GlyphAtlas::instance().count();) {
            made = GlyphAtlas::instance().count();
            paintFrame();
        }
    };
    struct Case {
        std::string_view name;
        std::function<void(Text&)> change;
    };
    const std::vector<Case> cases{
        {"as it stood", [](Text&) {}},
        {"another text", [](Text& text) { text.setText("Pop 42"); }},
        {"fading", [](Text& text) { text.tint = Rgba::hex(0x336699, 0.4f); }},
        {"a gradient", [](Text& text) { text.gradient = {{Rgba::hex(0xffffff), Rgba::hex(0xff8800)}}; }},
        {"moved", [](Text& text) { text.object().position += Vec3(0.3f, -0.2f, 0); }},
        {"grown by a size step", [](Text& text) { text.object().scale = Vec2(1.3f); }},
        {"grown within its size step", [](Text& text) { text.object().scale = Vec2(1.0001f); }},
        {"turned", [](Text& text) { text.object().rotation = 20; }},
        {"without its outline", [](Text& text) { text.outline.reset(); }},
        {"a thinner outline", [](Text& text) { text.outlineWidth = 0.05f; }},
        {"its shadow elsewhere", [](Text& text) { text.shadowOffset = {0.1f, -0.1f}; }},
        {"left in a box",
         [](Text& text) {
             text.box = Vec2(3, 1);
             text.align = Text::Align::Left;
         }},
        {"half off the screen", [](Text& text) { text.object().position = Vec3(designSize.x / 200, 0, 0); }},
        {"the atlas cleared",
         [](Text&) {
             // Its letters then come back elsewhere.
             GlyphAtlas::instance().clear();
             // This glyph takes up room in the emptied atlas first, so texels remembered from
             // before the clearing would be wrong.
             GlyphAtlas::instance().glyph(U'W', 40, 0);
         }},
        {"another script", [](Text&) { Text::setScript(Script::Japanese); }},
    };
    for (const Case& c : cases) {
        // The last case changes the script for the whole process, so each case begins from the one
        // found at the start.
        Text::setScript(script);
        Text& kept = Object::create("Kept").add<Text>();
        settle(kept);
        atlasAtRest();
        c.change(kept);
        Text& fresh = Object::create("Fresh").add<Text>();
        settle(fresh);
        c.change(fresh);
        atlasAtRest();
        // Each paints the same quads over the other, the kept first.
        const std::vector<DrawList::Vertex>& vertices = paintFrame().vertices;
        // Both labels should give equally many vertices; the first half then belongs to the kept
        // one and the second half to the fresh one.
        ASSERT_EQ(vertices.size() % 2, 0u) << c.name;
        const std::size_t half = vertices.size() / 2;
        EXPECT_GT(half, 0u) << c.name;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < half; ++i) {
            const DrawList::Vertex &a = vertices[i], &b = vertices[half + i];
            // Compared exactly, without a tolerance, since both halves should come from the same
            // sums.
            differing +=
                a.position != b.position || a.texel != b.texel || a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
        }
        EXPECT_EQ(differing, 0u) << c.name;
        kept.object().destroy();
        fresh.object().destroy();
        // Destroyed objects go at the end of a frame, so one must run before the next case paints,
        // or their quads would be counted with its own.
        runFrames(1);
    }
    Text::setScript(script);
}

}  // namespace
}  // namespace puffmere
