/*
 * Measures the level's surrounding controls in many window shapes: that they stay on screen, clear
 * of the board, inside their boxes and off each other. Tests open a level, resize the running game
 * through drive() and compare rectangles, in world units against the board and in screen units
 * against the window. A level stays open across the resizes, so the layout has to follow the new
 * shape by itself. The last two tests check the choice of background and the places of the star
 * markers.
 */
#include "board/flow/hud.h"

#include "board/flow/flow_boards.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "services/adverts/banner.h"
#include "support/game.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// Builds nine rows of nine cells, the first without a slash before it, and then gives the opening
// two seconds to play out, so that parts are measured at rest.
void openLargestBoard(std::string_view settings = {}, int levelNo = testLevelNo) {
    std::string picture = ". . . . . . . . .";
    for (int row = 1; row < 9; ++row) picture += "/. . . . . . . . .";
    openLevel(boardText(picture, settings), levelNo);
    runFor(2);
}

// The short wait lets the layout settle in the new shape before it is measured.
void resize(std::string_view size) { drive(fmt::format("resize {}\nwait 0.2", size)); }

// Strict comparisons: two rectangles that merely share an edge, one ending at 5 and the other
// starting there, do not overlap.
bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Rows are numbered downwards, so cell (8, 0) is the lower left corner and (0, 8) the upper right.
// Positions are centres, hence the half cell added on both sides.
Rect boardInWorld() {
    const Vec2 half = cellAt(0, 0)->_Block->worldScale() * ObjectBaseScale / 2.f;
    return {Vec2(cellAt(8, 0)->worldPosition()) - half, Vec2(cellAt(0, 8)->worldPosition()) + half};
}

TEST(Hud, StaysOnScreenAndOffTheLargestBoardInEveryShape) {
    openLargestBoard();
    for (const char* size :
         {"640 960", "540 1200", "768 1024", "900 900", "1000 900", "1024 768", "1280 720", "1680 720"}) {
        resize(size);
        for (const char* path :
             {"TopUI/ObjectiveClouds", "LevelContainer", "ScoreContainer", "BottomUI", "btn-Pause"}) {
            Object& part = hud().gamePlayUI().child(path);
            const Rect onScreen = screenRect(part);
            // Compared in world units, while the check below uses the screen's own.
            EXPECT_FALSE(overlap(part.worldRect(), boardInWorld())) << path << " at " << size;
            EXPECT_TRUE(Screen::rect().contains(onScreen.min) && Screen::rect().contains(onScreen.max))
                << path << " at " << size;
        }
    }
}

TEST(Hud, WhatIsSlidOutStaysOutAfterARotation) {
    openLargestBoard();
    hud().slide(HudPart::Pause, Slide::Out);
    runFor(1);
    // Turning the window lays the controls out again, which must not bring back a button that was
    // slid away.
    resize("1280 720");
    EXPECT_FALSE(overlap(screenRect(hud().pauseButton()), Screen::rect()));
    hud().slide(HudPart::Pause, Slide::In);
    runFor(1);
    EXPECT_TRUE(overlap(screenRect(hud().pauseButton()), Screen::rect()));
}

TEST(Hud, ABannerLiftsTheControlsInPortraitOnly) {
    openLargestBoard();
    // Places the controls without the banner first, so that the difference is the banner's lift
    // alone, whatever the earlier state was.
    const auto lift = [] {
        banner().isExtraTallDevice = banner().isBannerDownloaded = true;
        hud().GamePlayBannerPlacementUpdate(false);
        const float down = hud().powerButtons().worldPosition().y;
        hud().GamePlayBannerPlacementUpdate(true);
        return hud().powerButtons().worldPosition().y - down;
    };
    EXPECT_NEAR(lift(), 1.14, 0.01);
    resize("1280 720");
    // In landscape the banner moves nothing at all, so the comparison is exact.
    EXPECT_EQ(lift(), 0);
}

// Each row's x from the middle and its drop below the line, in steps of the plain layout's spacing.
std::vector<std::pair<float, float>> rowPlaces(const std::string& settings) {
    openLargestBoard(settings);
    const std::vector<Ref<Object>> rows = hud().objectiveRows();
    // One step is the container's width divided by the number of rows. With two rows in a width of
    // 200 it is 100, and a row at x = 40 is reported as 0.4.
    const float step = hud().ObjectiveRootContainer().size.x / static_cast<float>(rows.size());
    std::vector<std::pair<float, float>> places;
    // The y axis points up, so the sign is turned to make a lower row's drop positive.
    for (const Ref<Object>& row : rows) places.emplace_back(row->position.x / step, -row->position.y / step);
    return places;
}

// As far as their box lets them: a boss level's goals keep inside it.
TEST(Hud, AgainstABossTheRowsStandCloserAndTheOuterOnesOfThreeLower) {
    const auto boss = [](std::string_view colours) {
        return tag("Objectives", "False,False,False,False,False,False,True") + tag("bossHealth", "100") +
               tag("bossAttackInterval", "0") + tag("ColorForBossHit", colours);
    };
    const auto at = [](float x, float drop) {
        return testing::Pair(testing::FloatNear(x, 0.01f), testing::FloatNear(drop, 0.01f));
    };
    // Looks at the sideways place alone, because how far the outer rows drop depends on the room
    // in their box.
    const auto x = [](float x) { return testing::Key(testing::FloatNear(x, 0.01f)); };
    const std::vector<std::pair<float, float>> three = rowPlaces(boss("1,2,3"));
    ASSERT_THAT(three, ElementsAre(x(-0.7f), x(0), x(0.7f)));
    // Only the relation is fixed: the outer two hang lower than the middle one, and equally low.
    EXPECT_GT(three[0].second, three[1].second);
    EXPECT_EQ(three[0].second, three[2].second);
    // Two rows stand at 0.4 to either side and level with each other, while three without a boss
    // are a full step apart.
    EXPECT_THAT(rowPlaces(boss("1,2")), ElementsAre(at(-0.4f, 0), at(0.4f, 0)));
    EXPECT_THAT(rowPlaces(ordersText("0,1,2", "5,5,5")), ElementsAre(at(-1, 0), at(0, 0), at(1, 0)));
}

// Two opposite corners are enough, since both rectangles lie along the axes.
bool inside(const Rect& outer, const Rect& inner) { return outer.contains(inner.min) && outer.contains(inner.max); }

// Shipped levels as a player meets them, with both leagues running: the boss levels as the others, the balloon and
// a boss both clear of the leagues' pills.
TEST(Hud, TheGoalsStayInTheirBoxAndTheBalloonAndABossOffTheLeagues) {
    bootGame();
    // Short of the last level, where no blast league takes a newcomer.
    drive("progress 300\nleague blast check\nleague star check");
    // Without both leagues running their pills would not be there to collide with anything.
    ASSERT_TRUE(runUntil([] {
        return scoreTournament(League::Blast).isTournamentStarted && scoreTournament(League::Star).isTournamentStarted;
    }));
    // Level 23's top row fills all nine columns, out to the corner under the star league's pill.
    for (const int levelNo : {5, 12, 23, 46, 300, 1500, 4335}) {
        // Its first attempt, which alone counts for the blast league.
        drive(fmt::format("progress {0}\nlevel {0}\nsettle", levelNo));
        for (const char* size : {"640 960", "540 1200", "768 1024", "1136 640", "1680 720", "1024 768"}) {
            resize(size);
            const std::string where = fmt::format("level {} at {}", levelNo, size);
            const Rect box = screenRect(hud().gamePlayUI().child("TopUI/ObjectiveWell"));
            // An empty list would let the loop below pass without checking a single goal.
            ASSERT_FALSE(hud().objectiveRows().empty()) << where;
            for (const Ref<Object>& row : hud().objectiveRows()) {
                // Every goal shows its count, but for the colours that hurt a boss.
                const bool counted = level().boss.mode == BossMode::None;
                EXPECT_TRUE(!counted || row->child("txt-Count").active()) << row->name << " " << where;
                for (const char* part : {"img-objective", "txt-Count"}) {
                    Object& shown = row->child(part);
                    // A part that is switched off takes no room, so its rectangle is not checked.
                    if (shown.active()) EXPECT_TRUE(inside(box, screenRect(shown))) << row->name << " " << where;
                }
            }
            for (Object* pill : {&hud().blastTournamentPanel(), &hud().starTournamentPanel()}) {
                ASSERT_TRUE(pill->active()) << where;
                EXPECT_TRUE(inside(Screen::rect(), screenRect(*pill))) << pill->name << " " << where;
                // Nor does it lie over the board: its cells, nor the lines of the frame round them (a corner's picture
                // is larger than what it draws).
                for (const BlockManager* cell : grid().cells()) {
                    // A gap has no cell to cover, so a pill may lie over it.
                    if (isGap(cell->_BlockType)) continue;
                    std::vector<std::pair<std::string, Rect>> parts{{"cell", screenRect(*cell->_Block)}};
                    // The frame's lines are children of the block and can reach beyond it, so each
                    // is measured by the bounds of its sprite and reported under its own name.
                    for (const Ref<Object>& part : cell->_Block->children())
                        if (part->name.starts_with("BorderLine"))
                            parts.emplace_back(part->name, part->get<Sprite>().screenBounds());
                    for (const auto& [name, rect] : parts)
                        EXPECT_FALSE(overlap(rect, screenRect(*pill)))
                            << pill->name << " over " << name << " of " << cell->_RowID << "," << cell->_ColumnID << " "
                            << where;
                }
                if (level().boss.mode == BossMode::None) {
                    // The balloon keeps above them, its basket too.
                    const Rect basket = screenRect(hud().gamePlayUI().child("TopUI/img-ballonBack/Float/Basket"));
                    EXPECT_FALSE(overlap(basket, screenRect(*pill))) << pill->name << " " << where;
                    // Without a boss there is no health bar to measure, so the check below is left
                    // to boss levels.
                    continue;
                }
                const Rect bar = screenRect(hud().bossSpot().child("JokerObject/healthBarCanvas"));
                EXPECT_FALSE(overlap(bar, screenRect(*pill))) << pill->name << " " << where;
            }
        }
    }
}

TEST(Hud, TheEpisodesTakeTurnsWithTheLandscapes) {
    // The picture changes between 585 and 586, going from the third back to the first, and has
    // moved on to the second by 601.
    for (const auto& [levelNo, sprite] :
         {std::pair{585, "episode_bg_3"}, {586, "episode_bg_1"}, {601, "episode_bg_2"}}) {
        buildLevel(boardText(quietBoard), levelNo);
        EXPECT_EQ(Object::findActive("Background/Land")->get<Image>().sprite(), sprite);
    }
}

TEST(Hud, StarMarkersFollowTheirScores) {
    using testing::ElementsAre;
    // Shares are whole steps out of 117: a third of the top score is 39 and two thirds are 78.
    EXPECT_THAT(starMarkerShares({1000, 2000, 3000}), ElementsAre(39 / 117.f, 78 / 117.f, 1));
    // Half of 117 is 58.5 and becomes 58, while a score close to nothing is raised to 10 steps.
    // Multiplying a thousand million by 117 does not fit in 32 bits, so this also guards against
    // overflow.
    EXPECT_THAT(starMarkerShares({1, 1'000'000'000, 2'000'000'000}), ElementsAre(10 / 117.f, 58 / 117.f, 1));
    // With a top score of 0 there is nothing to divide by, and all three markers go to the end.
    EXPECT_THAT(starMarkerShares({5, 9, 0}), ElementsAre(1, 1, 1));
}

}  // namespace
}  // namespace puffmere
