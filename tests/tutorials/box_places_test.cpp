// Where the lessons' boxes stand, and at what size, in either shape of the window.
#include "tutorials/lessons.h"

namespace puffmere {
namespace {

// In a window 640 across a box 600 pixels wide, or a card 560 wide, goes to a side only as far as the edge lets it.
constexpr float boxAtTheEdge = (320 - 300 - 10) / designPixelsPerUnit;
constexpr float cardAtTheEdge = (320 - 280 - 10) / designPixelsPerUnit;
// A card 290 pixels high goes up in a window 960 high only as far as the edge lets it.
constexpr float cardAtTheTop = (480 - 145 - 10) / designPixelsPerUnit;

// The first balloons' lessons: most boxes stand where their step puts them in both shapes, some smaller in landscape.
TEST(BoxPlaces, TheFirstBalloonsLessonsStandTheirBoxesWhereTheirStepsPutThem) {
    // Where what is lit stands in the way, the box stands as near as it can, clear of it.
    const BoxAt rows[] = {
        {1, 0, false, Vec2{0, 3}, 1},
        {1, 0, true, Vec2{0, -2.2f}, 1},
        {1, 1, true, std::nullopt, 1},
        {2, 0, false, std::nullopt, 1},
        {2, 0, true, std::nullopt, 1},
        {2, 1, false, Vec2{-cardAtTheEdge, 2.5f}, 1},
        {2, 1, true, Vec2{-2, 0}, 1},
        {3, 0, false, std::nullopt, 1},
        {3, 0, true, std::nullopt, 0.9f},
        {4, 0, false, std::nullopt, 1},
        {4, 0, true, std::nullopt, 1},
        {4, 1, false, Vec2{0, 2}, 0.8f},
        {4, 1, true, Vec2{0, 2}, 0.8f},
        {4, 2, false, Vec2{0, 2.15f}, 1},
        {4, 2, true, Vec2{0, 2.15f}, 1},
        {6, 0, false, Vec2{0, 3}, 1},
        {6, 0, true, Vec2{-2, -2}, 0.8f},
        {6, 1, true, std::nullopt, 0.9f},
        {12, 0, false, Vec2{boxAtTheEdge, 1.6f}, 1},
        {12, 0, true, Vec2{0.3f, 1.6f}, 1},
        {226, 0, false, Vec2{boxAtTheEdge, -2.2f}, 1},
        {226, 0, true, Vec2{-1.1f, -1.5f}, 0.8f},
        {226, 2, false, Vec2{boxAtTheEdge, 1.9f}, 1},
        {226, 2, true, Vec2{-0.5f, -2}, 0.8f},
        {271, 0, false, std::nullopt, 1},
        {271, 0, true, std::nullopt, 1},
        {271, 1, false, Vec2{boxAtTheEdge, 2.3f}, 1},
        {271, 1, true, Vec2{0.15f, 2.3f}, 1},
        {316, 1, false, Vec2{boxAtTheEdge, -1.5f}, 1},
        {316, 1, true, Vec2{0.15f, -1.5f}, 0.8f},
        {316, 2, false, Vec2{boxAtTheEdge, -2}, 1},
        {316, 2, true, Vec2{0.15f, -2}, 0.8f},
        {316, 3, false, Vec2{boxAtTheEdge, 1.94f}, 1},
        {316, 3, true, Vec2{0.4f, 1.94f}, 0.8f},
    };
    bootGame();
    expectBoxesStandAt(rows);
}

// The pieces' and creatures' lessons of the first thousand levels: the new piece's card is smaller in a landscape
// window.
TEST(BoxPlaces, TheFirstPiecesAndCreaturesLessonsStandTheirBoxesWhereTheirStepsPutThem) {
    // Where what is lit stands in the way, the box stands as near as it can, clear of it.
    const BoxAt rows[] = {
        {8, 0, false, Vec2{0, 3}, 1},
        {8, 0, true, Vec2{-2.2f, 1.6f}, 1},
        {28, 0, false, Vec2{0, -2.4f}, 1},
        {28, 0, true, Vec2{0, -2}, 0.8f},
        {33, 0, false, std::nullopt, 1},
        {33, 0, true, std::nullopt, 0.9f},
        {136, 0, false, Vec2{0, -1.7f}, 1},
        {136, 0, true, Vec2{0, -1.7f}, 1},
        {136, 1, false, Vec2{boxAtTheEdge, -2}, 1},
        {136, 1, true, Vec2{0.23f, -2}, 1},
        {196, 0, false, Vec2{0, 3.2f}, 1},
        {196, 0, true, Vec2{0, -1.9f}, 0.8f},
        {196, 1, false, Vec2{0, 2.9f}, 1},
        {196, 1, true, Vec2{0, -1.9f}, 0.8f},
        {481, 0, false, Vec2{0, -2}, 1},
        {481, 0, true, Vec2{0, -2}, 1},
        {481, 1, false, Vec2{0, 3}, 1},
        {481, 1, true, Vec2{0.75f, 2}, 0.8f},
        {556, 0, false, std::nullopt, 1},
        {556, 0, true, std::nullopt, 0.9f},
        {556, 1, false, std::nullopt, 1},
        {556, 1, true, Vec2{0, -0.7f}, 1},
        {91, 0, false, Vec2{boxAtTheEdge, 1.5f}, 1},
        {91, 0, true, Vec2{0.23f, 1.5f}, 1},
        {91, 2, false, Vec2{0, 2.4f}, 1},
        {91, 2, true, std::nullopt, 1},
        {102, 0, false, Vec2{0, 2.4f}, 1},
        {102, 0, true, std::nullopt, 1},
        {436, 1, false, Vec2{0, 1.6f}, 1},
        {436, 1, true, Vec2{0, 1.6f}, 1},
        {691, 0, false, Vec2{0, -1.5f}, 1},
        {691, 0, true, std::nullopt, 1},
        {691, 1, false, Vec2{0, 3}, 1},
        {691, 1, true, Vec2{0.75f, 2}, 0.8f},
        {691, 2, false, Vec2{0, 3}, 1},
        {691, 2, true, Vec2{0.75f, 2}, 0.8f},
        {796, 0, false, Vec2{0, 3.1f}, 1},
        {796, 0, true, Vec2{2.2f, 2}, 0.8f},
        {796, 1, false, Vec2{0, 3.1f}, 1},
        {796, 1, true, Vec2{2.3f, 2}, 0.8f},
        {841, 0, false, std::nullopt, 1},
        {841, 0, true, Vec2{0, -2.2f}, 1},
        {841, 1, false, Vec2{0, 1.75f}, 1},
        {841, 1, true, Vec2{0, 1.75f}, 1},
    };
    bootGame();
    expectBoxesStandAt(rows);
}

// The pieces' lessons of the campaign's second quarter: each card is smaller in a landscape window, but the power
// breaker's second.
TEST(BoxPlaces, TheSecondQuartersLessonsStandTheirCardsWhereTheirStepsPutThem) {
    // Where what is lit stands in the way, the card stands as near as it can, clear of it.
    const BoxAt rows[] = {
        {946, 0, false, Vec2{0, 3.1f}, 1},          {946, 0, true, std::nullopt, 0.8f},
        {946, 1, false, std::nullopt, 1},           {946, 1, true, std::nullopt, 0.8f},
        {946, 2, false, Vec2{0, 2.5f}, 1},          {946, 2, true, Vec2{2.3f, 2}, 0.8f},
        {1006, 0, false, Vec2{0, 3.1f}, 1},         {1006, 0, true, Vec2{2.2f, 2}, 0.8f},
        {1096, 0, false, Vec2{0, 3.1f}, 1},         {1096, 0, true, Vec2{-3.2f, 2}, 0.8f},
        {1216, 0, false, Vec2{0, cardAtTheTop}, 1}, {1216, 0, true, Vec2{-3.2f, 2}, 0.8f},
        {1366, 0, false, Vec2{0, -2.75f}, 1},       {1366, 0, true, Vec2{-2.2f, -2}, 0.8f},
        {1516, 0, false, Vec2{0, -2}, 1},           {1516, 0, true, Vec2{0, -1.4f}, 0.8f},
        {1666, 0, false, Vec2{0, -2}, 1},           {1666, 0, true, Vec2{0, -1.4f}, 0.8f},
        {1666, 1, false, std::nullopt, 1},          {1666, 1, true, std::nullopt, 1},
        {1816, 0, false, std::nullopt, 1},          {1816, 0, true, Vec2{0, -2}, 0.8f},
    };
    bootGame();
    expectBoxesStandAt(rows);
}

// The lessons that a developer attaches to a running level: the powers', the dragon's, the teddy's and the earlier
// demonstrations', whose box stands in the middle with its button below. Where what is lit or the hand stands in the
// way, the box stands as near as it can, clear of it.
TEST(BoxPlaces, TheAttachedLessonsStandTheirBoxesWhereTheirStepsPutThem) {
    const BoxAt rows[] = {
        {0, 0, false, std::nullopt, 1, "HelpPowerTrigger"},
        {0, 0, true, std::nullopt, 1, "HelpPowerTrigger"},
        {0, 1, false, Vec2{0, 1.5f}, 1, "HelpPowerTrigger"},
        {0, 1, true, Vec2{0, 1.5f}, 1, "HelpPowerTrigger"},
        {0, 0, false, Vec2{-boxAtTheEdge, -2}, 1, "HelpPowerShuffle"},
        {0, 0, true, Vec2{-1.5f, -2}, 1, "HelpPowerShuffle"},
        {0, 1, false, Vec2{0, 1.5f}, 1, "HelpPowerShuffle"},
        {0, 1, true, Vec2{0, 1.5f}, 1, "HelpPowerShuffle"},
        {0, 0, false, Vec2{-boxAtTheEdge, -2}, 1, "HelpPowerHammer"},
        {0, 0, true, Vec2{-1.5f, -2}, 1, "HelpPowerHammer"},
        {0, 1, false, Vec2{0, cardAtTheTop}, 1, "HelpPowerHammer"},
        {0, 1, true, std::nullopt, 1, "HelpPowerHammer"},
        {0, 0, false, Vec2{boxAtTheEdge, -2}, 1, "HelpPowerRainbow"},
        {0, 0, true, Vec2{0.5f, -2}, 1, "HelpPowerRainbow"},
        {0, 0, false, Vec2{0, 2.2f}, 1, "HelpDragon"},
        {0, 0, true, std::nullopt, 0.8f, "HelpDragon"},
        {0, 1, false, Vec2{boxAtTheEdge, -1.5f}, 1, "HelpDragon"},
        {0, 1, true, Vec2{0.25f, -1.5f}, 1, "HelpDragon"},
        {0, 2, false, Vec2{boxAtTheEdge, 0}, 1, "HelpDragon"},
        {0, 2, true, Vec2{0.5f, 0}, 1, "HelpDragon"},
        {0, 3, false, std::nullopt, 1, "HelpDragon"},
        {0, 3, true, Vec2{0.37f, -1.7f}, 1, "HelpDragon"},
        {0, 4, false, Vec2{boxAtTheEdge, 0.8f}, 1, "HelpDragon"},
        {0, 4, true, std::nullopt, 1, "HelpDragon"},
        {0, 5, false, Vec2{boxAtTheEdge, 0}, 1, "HelpDragon"},
        {0, 5, true, Vec2{0.5f, 0}, 1, "HelpDragon"},
        {0, 0, false, Vec2{0, 2.3f}, 1, "HelpTeddy"},
        {0, 0, true, Vec2{0, 2.3f}, 1, "HelpTeddy"},
        {0, 3, false, Vec2{boxAtTheEdge, -2.5f}, 1, "HelpTeddy"},
        {0, 3, true, Vec2{0.37f, -2.5f}, 1, "HelpTeddy"},
        {0, 4, false, Vec2{boxAtTheEdge, 2}, 1, "HelpTeddy"},
        {0, 4, true, Vec2{0.37f, 2}, 1, "HelpTeddy"},
        {0, 0, false, Vec2{0, 0}, 1, "HelpVideoWallNut"},
        {0, 0, true, Vec2{0, 0}, 1, "HelpVideoWallNut"},
        {0, 0, false, Vec2{0, 0}, 1, "HelpVideo4"},
        {0, 0, true, Vec2{0, 0}, 1, "HelpVideo4"},
        {0, 0, false, Vec2{0, 0}, 1, "HelpVideo5"},
        {0, 0, true, Vec2{0, 0}, 1, "HelpVideo5"},
    };
    bootGame();
    expectBoxesStandAt(rows);
}

// A few boxes stand at a height from a cell of theirs, wherever the board puts that cell, in the one shape of the
// window or in both.
TEST(BoxPlaces, SomeStandAtAHeightFromTheirCell) {
    struct Row {
        BoxAt box;  // its place counts from the cell's height
        CellPos cell;
    };
    const Row rows[] = {
        {{1, 1, false, Vec2{0, 2.4f}, 1}, {2, 3}},
        // Its button would cover the lit cell, so it stands a little higher.
        {{6, 1, false, std::nullopt, 1}, {4, 3}},
        {{0, 1, false, Vec2{0, -2.7f}, 1, "HelpPowerRainbow"}, {2, 6}},
        {{0, 1, true, Vec2{0, -2.7f}, 1, "HelpPowerRainbow"}, {2, 6}},
    };
    bootGame();
    for (const Row& row : rows) {
        const BoxAt& at = row.box;
        drive(at.landscape ? "resize 1088 720" : "resize 640 960");
        if (at.level != 0)
            enterShippedLevel(at.level);
        else
            enterLesson(findAttachable(at.name)->script());
        reachStep(at.stage);
        runFor(0.5f);
        HelpOverlay& overlay = Tutorial::running()->overlay();
        const std::string where = fmt::format("{}{} step {} {}", at.level, at.name, at.stage + 1, at.landscape);
        ASSERT_TRUE(overlay.box()) << where;
        const Vec2 box = Spot{overlay.box()->object()}.seenBy(overlay.object()).centre() / designPixelsPerUnit;
        const float cell = spotOf(row.cell).seenBy(overlay.object()).centre().y / designPixelsPerUnit;
        if (at.place) {
            EXPECT_NEAR(box.x, at.place->x, 0.01f) << where;
            EXPECT_NEAR(box.y - cell, at.place->y, 0.01f) << where;
        } else {
            EXPECT_GT(box.y - cell, 3) << where;
        }
        const Rect rect = Spot{overlay.box()->object()}.seenBy(overlay.object());
        for (const Rect& subject : overlay.subjects()) EXPECT_FALSE(rect.overlaps(subject)) << where;
    }
}

}  // namespace
}  // namespace puffmere
