/*
 * Hangs a level's fixtures from the objects of their cells, under the names in fixtureNames. What
 * spans several cells is attached to the first one listed and shifted to the centre that boxAround
 * works out. Teleports have their own entry point, which marks each pair, closes the open gaps
 * next to it and hands the chain to teleports(). Both entry points need a grid that already has
 * its cells.
 */
#include "board/setup/cell_fixtures.h"

#include <ranges>

#include "board/game_play.h"
#include "board/model/grid.h"
#include "board/model/teleports.h"
#include "board/setup/glass_shine.h"
#include "core/constants.h"
#include "core/profile.h"
#include "engine/render/sprite.h"
#include "level/bird_shapes.h"
#include "level/level_document.h"
#include "level/teleport_chains.h"

namespace puffmere {
namespace {

// Pieces stand at depth 0, the jelly at 0.4.
constexpr float birdDepth = -0.1f;
// Nearer than the bird, so that the panes cover the picture.
constexpr float glassDepth = -0.2f;
constexpr float ringDepth = -0.1f;
// Deeper than the jelly, but still in front of the ground, which lies at 0.5.
constexpr float gummyDepth = 0.45f;
constexpr float gummyScale = 0.9f;
constexpr float halfTurn = 180;
constexpr float shortestShineDelay = 1.5f;
constexpr float longestShineDelay = 2;

// Something that sits on a cell's edge.
struct Marker {
    std::string_view path;
    std::string_view name;
    Vec3 position;
    float rotation = 0;
};

// A piece leaves through the bottom edge of the entry and comes in at the top edge of the exit, so
// the two markers sit at opposite ends of their cells.
const Marker teleportEntry{"Cells/TeleportIn", fixtureNames::teleport, {0, -0.45f, 0.125f}};
const Marker teleportExit{"Cells/TeleportOut", fixtureNames::teleport, {0, 0.45f, 0.125f}};
const Marker candyBagExit{"Cells/CandyBagExit", fixtureNames::candyBagExit, {0, -0.45f, 0.32f}};
const Marker saucerBottom{"Cells/RobotSaucer", fixtureNames::robotSaucer, {0, -0.45f, 0.32f}};
const Marker saucerTop{"Cells/RobotSaucer", fixtureNames::robotSaucer, {0, 0.5f, 0.32f}, halfTurn};
// Behind the pieces, and behind the exits that only some levels have.
const Vec3 trampolinePosition{0, -0.25f, 0.35f};

Object& attach(CellPos pos, std::string_view path, std::string_view name, Vec3 position,
               const TemplateArguments& arguments = {}) {
    Object& fixture = instantiate(path, grid().at(pos)->_Block, arguments);
    fixture.name = name;
    fixture.position = position;
    return fixture;
}

void mark(CellPos pos, const Marker& marker) {
    attach(pos, marker.path, marker.name, marker.position).rotation = marker.rotation;
}

void markAll(const std::vector<CellPos>& cells, const Marker& marker) {
    for (const CellPos pos : cells) mark(pos, marker);
}

// The box around some cells: its size in cells, and its centre as seen from the first of them.
struct CellBox {
    Vec2 size;
    Vec2 centre;
};

// The cells must not be empty, as the first one is the point of reference. Rows count downwards
// while y grows upwards, hence the minus. Cells at row 2, column 3 and row 3, column 4 become (3,
// -2) and (4, -3), which gives a size of 2 by 2 and a centre (0.5, -0.5) cells from the first.
template <class Cells>
CellBox boxAround(Cells&& cells) {
    const auto place = [](CellPos pos) { return Vec2(pos.column, -pos.row); };
    const Vec2 first = place(*cells.begin());
    Vec2 low = first;
    Vec2 high = first;
    for (const CellPos pos : cells) {
        low = glm::min(low, place(pos));
        high = glm::max(high, place(pos));
    }
    // The added 1 counts both end cells: columns 3 and 4 differ by 1 but span 2. Only the centre
    // is multiplied by ObjectBaseScale.
    return {high - low + 1.f, ((low + high) / 2.f - first) * ObjectBaseScale};
}

void placeRing(const RingSetup& ring) {
    attach(ring.cells.front(), fmt::format("Cells/Ring{}", ring.number), fixtureNames::ring,
           {boxAround(ring.cells).centre, ringDepth});
}

void placeBird(const BirdSetup& bird) {
    const BirdShape& shape = birdShape(bird.shape);
    const CellBox cage = boxAround(bird.cells);
    Object& picture =
        attach(bird.cells.front(), "Cells/Bird", fixtureNames::bird, {cage.centre, birdDepth}, {{"shape", bird.shape}});
    picture.get<Sprite>("body").flipX = bird.mirrored;

    // A plain rectangle, or a cage cut by the board's edge, can be smaller than the outline that was drawn.
    const Vec2 room = cage.size / boxAround(shape.cells | std::views::transform(&BirdShape::Cell::offset)).size;
    // The cap of 1 means that the picture is never enlarged, and one factor for both axes keeps
    // its proportions. A cage 2 wide and 3 high for an outline of 3 by 3 gives 0.67 and 1, so 0.67
    // is used.
    picture.scale *= std::min({room.x, room.y, 1.f});

    // Drawn once for each bird, so all panes of a cage share one delay.
    const float shineDelay = decorRng().range(shortestShineDelay, longestShineDelay);
    // The pane is picked by index alone, so the order in which the bird's cells are listed
    // matters.
    for (std::size_t i = 0; i < bird.cells.size(); ++i) {
        Object& glass =
            attach(bird.cells[i], "Cells/Glass", fixtureNames::glass, {0, 0, glassDepth}, {{"pane", shape.glassAt(i)}});
        glass.child("glassObject").add<s_GlassFadeAnimation>(shineDelay);
    }
}

void placeGummy(const GummySetup& gummy) {
    // Depends on the level number alone, so all gummies of a level look alike.
    const int look = session().LevelNo % 2 == 0 ? 2 : 1;
    attach(gummy.cells.front(), "Cells/Gummy", fixtureNames::gummy, {boxAround(gummy.cells).centre, gummyDepth},
           {{"shape", gummy.shape}, {"look", look}})
        .scale = Vec2(gummyScale);
}

// A level without fish has one under every column, and there they must not catch the eye.
void placeTrampolines(const LevelDocument& document) {
    const std::string look = document.goals.objectives[Objective::Ingredients] ? "fish" : "plain";
    for (const CellPos pos : document.board.ingExit) {
        attach(pos, "Cells/Trampoline", fixtureNames::trampoline, trampolinePosition, {{"look", look}});
    }
}

// Otherwise pieces would drop on past an entry, and onto an exit from above.
void closeGap(BlockManager* cell) {
    // The neighbour may be null. Only an open gap is changed, so an ordinary cell beside a
    // teleport keeps its type.
    if (cell && cell->_BlockType == CellCode::OpenGap) cell->_BlockType = CellCode::ClosedGap;
}

}  // namespace

void placeCellFixtures(const LevelDocument& document) {
    const BoardLayout& layout = document.board;
    std::ranges::for_each(document.cages.rings, placeRing);
    std::ranges::for_each(document.cages.birds, placeBird);
    // One sound object serves the whole board, however many birds there are.
    if (!document.cages.birds.empty()) instantiate("Cells/birdSound", gamePlay().object());
    std::ranges::for_each(layout.gummies, placeGummy);
    placeTrampolines(document);
    markAll(layout.candyBagExits, candyBagExit);
    markAll(layout.robotExitsBottom, saucerBottom);
    markAll(layout.robotExitsTop, saucerTop);
}

void teleportSetUp(const BoardLayout& layout) {
    for (const TeleportChain& chain : teleportChains(layout)) {
        // The list alternates between entry and exit: A, B, C, D leads from A to B and from C to
        // D. Its length must be even, since i + 1 is read for every i.
        for (std::size_t i = 0; i < chain.teleports.size(); i += 2) {
            const CellPos entry = chain.teleports[i];
            const CellPos exit = chain.teleports[i + 1];
            mark(entry, teleportEntry);
            mark(exit, teleportExit);
            closeGap(grid().at(entry)->_DownAdjacentBlock);
            closeGap(grid().at(exit)->_UpAdjacentBlock);
        }
        teleports().addChain(grid().at(chain.teleports), grid().at(chain.column));
    }
}

}  // namespace puffmere
