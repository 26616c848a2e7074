/*
 * Lets the bottles that were hit spray one after another. For each, a flying copy moves to the
 * middle of the board, sprays and returns, while the real bottle on its stand is hidden. Each
 * spray recolours a random selection of plain balloons and lists their cells and columns as work
 * for the cascade. The cells already painted are remembered for the length of one run.
 */
#include "board/hazards/colour_generators.h"

#include "board/destruction/hit_show.h"
#include "board/model/grid.h"
#include "board/model/piece_pool.h"
#include "board/work_lists.h"
#include "engine/render/animator.h"

namespace puffmere {
namespace {

constexpr int sprayScore = 500;
constexpr Vec2 boardCenterPoint{0};

constexpr float liftTime = 0.3f;
constexpr float flightTime = 0.3f;
constexpr float aimTime = 0.2f;
constexpr float puffTime = 0.3f;
constexpr int puffs = 2;
constexpr float recolourTime = 0.7f;  // for all the balloons together
constexpr float restTime = 0.5f;

void showBottleOnStand(Piece& generator, bool onStand) {
    for (const std::string_view part : {"colorGun", "frameTop"}) generator.part(part).setActive(onStand);
    spawnEffectAt("Effects/Sparkle", generator);
    PlayClip(onStand ? "colorBottleBack" : "colorBottleRelease");
}

}  // namespace

Routine ColourGenerators::checkForColorGenerator() {
    doneChanging.clear();
    // Goes by index and asks for the size each time, so that a generator added during a spray is
    // still handled and the growing list does not upset the loop.
    for (std::size_t index = 0; index < affectedColorGenerator.size(); ++index) {
        BlockManager* b = affectedColorGenerator[index];
        // Earlier sprays take time, so the cell is checked again when its turn comes.
        if (b->holds(PieceKind::ColourGenerator)) co_await inlined(spray(b));
    }
    affectedColorGenerator.clear();
}

Routine ColourGenerators::spray(BlockManager* b) {
    // Holds on to the piece itself, because the cell may contain something else by the end of the
    // waits.
    const Ref<Piece> generator = b->_Candy;
    scoreAt(b, sprayScore);
    const Ref<Object> sprayBottle = standIn("Creatures/SprayBottle", b, coloured(generator->colour));
    showBottleOnStand(*generator, false);
    moveTo(sprayBottle, boardCenterPoint, flightTime).delay(liftTime).ease(Ease::Linear);
    co_await seconds(liftTime + flightTime);

    sprayBottle->child("body/spray").show();
    co_await seconds(aimTime);
    sprayBottle->get<Animator>().trigger("move");
    for (int puff = 0; puff < puffs; ++puff) {
        PlayClip("colorSpray");
        co_await seconds(puffTime);
    }
    co_await inlined(recolour(generator->colour, generator->values.counter));
    co_await seconds(restTime);

    sprayBottle->child("body/spray").hide();
    sprayBottle->get<Animator>().trigger("setBack");
    moveTo(sprayBottle, b->position(), flightTime).ease(Ease::Linear);
    co_await seconds(restTime);
    // The stand is shown again only if the piece is still a generator after the spray.
    if (generator->kind == PieceKind::ColourGenerator) showBottleOnStand(*generator, true);
    sprayBottle->destroy();
}

Routine ColourGenerators::recolour(Colour candyNo, int convertCount) {
    // Balloons that already have the colour are left out, so none of the count is wasted on them.
    CellList normalBalloon = grid().cellsWhere([&](BlockManager* cell) {
        return cell->isMatchable() && cell->holds(PieceKind::Plain) && cell->_Candy->colour != candyNo &&
               !doneChanging.contains(cell);
    });
    rng().shuffle(normalBalloon);
    // Shuffling and then cutting gives a random choice. With 12 candidates and a count of 5, five
    // remain; a count above 12 takes them all, and a negative one takes none.
    normalBalloon.resize(std::min(normalBalloon.size(), static_cast<std::size_t>(std::max(convertCount, 0))));
    PlayClip("colorChangeSound");

    for (BlockManager* cell : normalBalloon) {
        piecePool().changeCandyColor(cell->_Candy, candyNo);
        spawnEffectAt("Effects/Hazards/Recolour", cell->_Block, coloured(candyNo));
        doneChanging.add(cell);
        work().affectedBlockTemp.add(cell);
        work().affectedColumns.add(cell->_ColumnID);
        // The total time is shared out, so 5 balloons change 0.14 seconds apart and 10 change 0.07
        // apart. With no balloons the loop does not run, and nothing is divided by zero.
        co_await seconds(recolourTime / static_cast<float>(normalBalloon.size()));
    }
}

}  // namespace puffmere
