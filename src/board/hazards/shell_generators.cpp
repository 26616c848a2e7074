/*
 * Runs the clams' countdown and their throws. takeTurn lowers the counters, lets the clams that
 * have reached zero throw at cells from one shared list, waits for the shells and only then winds
 * the counters up again. The wait goes by flying_, which launch fills for both ways of throwing,
 * so shells thrown outside the turn are waited for as well if they are still in the air.
 */
#include "board/hazards/shell_generators.h"
#include "board/creatures/hops.h"
#include "core/profile.h"

#include "board/destruction/hit_show.h"
#include "board/input_gate.h"
#include "board/matching/hint.h"
#include "board/model/grid.h"
#include "board/model/piece_lists.h"
#include "board/objectives/thrown_shell.h"
#include "core/constants.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr float throwTime = 1.5f;
constexpr float mouthDrop = 0.15f;

// The tutorial of that level needs these cells for its next move.
constexpr int lessonLevel = 2776;
constexpr std::array<CellPos, 3> lessonCells{{{2, 0}, {2, 2}, {3, 1}}};

CellList targetCells() {
    CellList cells = landingCells();
    if (session().LevelNo == lessonLevel) {
        for (const CellPos spared : lessonCells) cells.remove(grid().find(spared));
    }
    return cells;
}

// A counter stays at 0 until the shells are down, so this also tells afterwards which clams had
// their turn.
bool isReady(const ShellGenerator& generator) { return generator.Counter <= 0; }

void setCounter(ShellGenerator& generator, int moves) {
    generator.Counter = moves;
    generator.block->_Candy->showCounter(moves);
}

void open(const BlockManager* generator) {
    generator->_Candy->play("Throw");
    PlayClip("shellGen_open");
}

}  // namespace

void ShellGenerators::onBoardBuilt() {
    const std::vector<ShellGeneratorSetup>& setups = level().pieceValues.shellGenerators;
    for (const Ref<Piece>& clam : pieceLists().shellGenerators) {
        // Clams and setups are paired by order, the size of the list so far being the index. The
        // list must start empty, and a clam without a setup makes at() throw.
        const ShellGeneratorSetup& setup = setups.at(ShellGeneratorInfo.size());
        ShellGeneratorInfo.push_back({setup, grid().GetBlockFromCandy(clam), setup.OnCount});
    }
}

Routine ShellGenerators::takeTurn() {
    UpdateShellGeneratorCounter();
    if (std::ranges::none_of(ShellGeneratorInfo, isReady)) co_return;

    CellList targets = targetCells();
    // Without targets there is nothing to show, so input stays as it is and the flight time is
    // skipped, but the ready clams are still wound up again.
    const bool thrown = !targets.empty();
    if (thrown) {
        hint().StopHint();
        inputGate().DisableGameInput();
    }
    for (const ShellGenerator& generator : ShellGeneratorInfo) {
        if (!isReady(generator)) continue;
        rng().shuffle(targets);
        // Each cell used is taken off the shared list, so no two shells of a turn aim at the same
        // one. When the list runs out, the remaining clams throw fewer or none.
        for (int shell = 0; shell < generator.ThrowCnt && !targets.empty(); ++shell) {
            ShellThrower(generator.block, targets.back(), generator.SingleShellPro);
            targets.pop_back();
        }
    }
    co_await ShellGeneraterThrowAfter(thrown);
}

void ShellGenerators::UpdateShellGeneratorCounter() {
    std::erase_if(ShellGeneratorInfo,
                  [](const ShellGenerator& generator) { return !generator.block->holds(PieceKind::ShellGenerator); });
    // With an OnCount of 3 the counter goes 2, 1, 0, and the clam throws on the third turn.
    for (ShellGenerator& generator : ShellGeneratorInfo) setCounter(generator, std::max(generator.Counter - 1, 0));
}

void ShellGenerators::ShellThrower(BlockManager* b, BlockManager* TargetBlock, int onelayerPro) {
    open(b);
    // The chance is a percentage: at 30, a draw of 29 gives one layer and a draw of 30 gives two.
    launch(b, TargetBlock, rng().range(0, 100) < onelayerPro);
    PlayClip("shellGen_put", throwTime);
}

void ShellGenerators::ShellGeneraterThrow(BlockManager* b, CellList normalBlocks, int onelayer, int twolayer) {
    open(b);
    // With 2 and 1, the first two cells get one layer and the third gets two. A shorter list of
    // cells cuts the throw short.
    for (int shell = 0; shell < onelayer + twolayer && shell < std::ssize(normalBlocks); ++shell) {
        launch(b, normalBlocks[static_cast<std::size_t>(shell)], shell < onelayer);
        if (shell < onelayer) PlayClip("shellGen_put", throwTime);
    }
}

void ShellGenerators::launch(const BlockManager* from, const BlockManager* to, bool oneLayer) {
    Object& shell = standIn("Effects/Hazards/ThrownShell", from, {{"sprite", oneLayer ? "Licorice" : "Licorice2"}});
    shell.position.y -= mouthDrop;
    throwShell(shell, to->_Candy, oneLayer);
    // The reference reads as null once the shell is destroyed, which is how the end of the turn
    // knows that it has landed.
    flying_.emplace_back(shell);
    after(throwTime, [to] { spawnEffectAt("Effects/Smoke", to->_Block); });
}

Routine ShellGenerators::ShellGeneraterThrowAfter(bool thrown) {
    if (thrown) co_await seconds(throwTime);
    // A flight may take a frame or two more, and its balloon must still be there.
    co_await until([this] { return std::ranges::count(flying_, nullptr) == std::ssize(flying_); });
    flying_.clear();
    for (ShellGenerator& generator : ShellGeneratorInfo) {
        // The clam is looked for again, since the board may have changed during the wait. An entry
        // without its clam goes at the next count.
        if (isReady(generator) && generator.block->holds(PieceKind::ShellGenerator))
            setCounter(generator, generator.OnCount);
    }
    hint().StartHint();
}

}  // namespace puffmere
