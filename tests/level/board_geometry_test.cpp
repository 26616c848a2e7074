/*
 * Checks how teleport chains and the board's frame are worked out from a level's board. Both
 * helpers write a small document, run it through the parser and keep just the board, so a layout
 * that the parser refuses fails before any geometry is computed. Cells are pairs of row and
 * column, counted from 0 at the top left.
 */
#include "level/frame_geometry.h"
#include "level/level_text.h"
#include "level/teleport_chains.h"
#include "support/test.h"

namespace puffmere {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::SizeIs;
using Cells = std::vector<CellPos>;

std::vector<TeleportChain> chainsOf(std::string_view teleports) {
    return teleportChains(levelWith(tag("teleportBlocks", teleports)).board);
}

FrameGeometry frameOf(std::string_view cells, std::string_view pieces = {}) {
    return frameGeometry(levelWith("", cells, pieces).board);
}

TEST(TeleportChains, AnExitAboveAnEntryJoinsTwoPairsInWhicheverOrderTheyAreListed) {
    for (const char* teleports : {"1_0;0_2;2_2;2_3", "2_2;2_3;1_0;0_2"}) {
        const std::vector<TeleportChain> chains = chainsOf(teleports);
        ASSERT_THAT(chains, SizeIs(1));
        EXPECT_EQ(chains[0].teleports, (Cells{{1, 0}, {0, 2}, {2, 2}, {2, 3}}));
        // Column 0 runs down to the entry (1,0), jumps to the exit (0,2), runs on to the entry
        // (2,2) and jumps to (2,3).
        EXPECT_EQ(chains[0].column, (Cells{{0, 0}, {1, 0}, {0, 2}, {1, 2}, {2, 2}, {2, 3}, {3, 3}}));
    }
}

TEST(TeleportChains, AnExitBelowAnEntryLeavesTwoChainsThatStopAtEachOther) {
    EXPECT_THAT(chainsOf("0_0;2_1;1_1;3_3"), ElementsAre(Field(&TeleportChain::column, Cells{{0, 0}, {2, 1}, {3, 1}}),
                                                         Field(&TeleportChain::column, Cells{{0, 1}, {1, 1}, {3, 3}})));
}

TEST(FrameGeometry, CornersReplaceTheLinesOfTheirCellsAndAPlusCellIsAGap) {
    const FrameGeometry frame = frameOf("46,46,46/46,46,46/46,46,46", "0/0,92");
    EXPECT_THAT(frame.outerCorners, testing::AllOf(SizeIs(4), Each(Field(&FramePiece::sprite, "border-2"))));
    EXPECT_THAT(frame.innerCorners, testing::AllOf(SizeIs(4), Each(Field(&FramePiece::cell, CellPos{1, 1}))));
    // The block's outline has 12 cell sides, 8 of them on corner cells; the 4 left and the 4
    // around the gap make 8.
    EXPECT_THAT(frame.lines, SizeIs(8));
    EXPECT_THAT(frame.topGaps, IsEmpty());
    EXPECT_THAT(frame.outerCorners.back(),
                testing::FieldsAre(CellPos{2, 2}, "BorderAngle1", "border-2", 0.251F, -0.251F, false, true, true));
}

TEST(FrameGeometry, TheEndsOfThinRunsTakeCornersWithShortArms) {
    const std::pair<const char*, const char*> cases[] = {
        {"46", "border-3"}, {"46,46,46", "border-4"}, {"46/46/46", "border-5"}, {"0,46,0/46,46,46/0,46,0", "border-3"}};
    for (const auto& [cells, sprite] : cases)
        EXPECT_THAT(frameOf(cells).outerCorners, Each(Field(&FramePiece::sprite, sprite))) << cells;
    // Just the gaps above a column's first open cell count: (1,1) lies under (0,1) and is left
    // out.
    EXPECT_EQ(frameOf("0,46/1,0/46,46/0,46").topGaps, (Cells{{0, 0}, {1, 0}}));
}

}  // namespace
}  // namespace puffmere
