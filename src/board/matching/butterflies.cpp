/*
 * Carries out what a swapped butterfly does to one colour or two. clearColours and rainbowMatching
 * get a Swarm from releaseSwarm, which turns the butterfly plain and lists the cells of each
 * colour as a wave. They then fade the rest of the board and finish one wave before starting the
 * next. spreadPluses needs no swarm and picks its targets by itself.
 */
#include "board/matching/butterflies.h"

#include "board/destruction/blasts.h"
#include "board/destruction/dimming.h"
#include "board/matching/butterfly_show.h"
#include "board/matching/combinations.h"
#include "board/matching/matched_cells.h"
#include "board/matching/specials.h"
#include "board/model/grid.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/work_lists.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/render/sprite.h"

namespace puffmere {
namespace {

const IntPref rainbowUsedWithoutTapCount{"rainbowUsedWithoutTapCount"};
constexpr int lastLevelForTapTip = 30;

constexpr int scorePerCell = 100;
constexpr int scorePerStripe = 250;
constexpr int scorePerWrapper = 500;
constexpr int scorePerPlus = 700;
constexpr float tournamentPointsPerSpecial = 0.5f;
constexpr float plusInterval = 0.01f;

// The cells of one colour.
struct Wave {
    Colour colour = Colour::Any;
    CellList cells;
};

struct Swarm {
    BlockManager* butterfly = nullptr;
    bool tapped = false;
    std::vector<Wave> waves;  // the butterfly's own colour first, if it adds one

    bool hasTwoColours() const { return waves.size() > 1; }
    CellList allCells() const {
        CellList all{butterfly};
        for (const Wave& wave : waves) all.addAll(wave.cells);
        return all;
    }
};

// One of the cells must hold a butterfly and the other a piece, as both are read without a test.
Swarm releaseSwarm(SwappedCells cells) {
    BlockManager* butterfly = cells.holding({PieceKind::Butterfly});
    Swarm swarm{butterfly, showsOwnColour(*butterfly->_Candy), {{cells.partnerOf(butterfly)->_Candy->colour, {}}}};
    const Colour own = butterfly->_Candy->colour;
    // A blue butterfly on a red piece gives a blue wave and then a red one. If both are red, the
    // single wave is enough and no second is added.
    if (swarm.tapped && own != swarm.waves.front().colour) swarm.waves.insert(swarm.waves.begin(), {own, {}});

    showButterflyOpening(butterfly);
    // From here on the piece is plain, so it can no longer be found by its kind. The swarm's
    // butterfly field is what still points to its cell.
    defuse(butterfly);
    dimming().BlackBgAnimForButterfly(swarm.hasTwoColours());
    for (Wave& wave : swarm.waves) wave.cells.addAll(blasts().GetAllSameTypedObject(wave.colour));
    return swarm;
}

// The butterfly goes with its partner's colour. A tapped one is in its own colour's wave as well.
void listButterfly(Swarm& swarm) {
    CellList& last = swarm.waves.back().cells;
    // Removed first so that it is listed once, at the front, whether or not the colour search had
    // found it.
    last.remove(swarm.butterfly);
    last.insert(last.begin(), swarm.butterfly);
}

Routine convert(BlockManager* cell, Conversion matchType) {
    const bool stripes = matchType == Conversion::Stripes;
    specials().powerGenerated = false;
    // The stripe is drawn anew for each cell, so the stripes from one swap can differ.
    co_await specials().AddPowerEffectToCandy(cell, stripes ? randomStripe() : PowerType::Wrapper,
                                              {.generatedByMove = true});
    score().AddScore(stripes ? scorePerStripe : scorePerWrapper);
    awardTournamentPoints(tournamentPointsPerSpecial, cell);
}

}  // namespace

bool showsOwnColour(const Piece& butterfly) {
    // Being tapped is not stored with the piece but read from its body's sprite. A new neutral
    // sprite must therefore be named in neutralButterflySprite too, or untapped butterflies would
    // count as tapped.
    return butterfly.part("body").get<Sprite>().sprite() != neutralButterflySprite;
}

Routine clearColours(SwappedCells cells) {
    objectives().count(OrderId::Butterfly);
    Swarm swarm = releaseSwarm(cells);
    listButterfly(swarm);

    Spotlight spotlight(swarm.allCells(), kinds::litBySpotlight | KindSet{PieceKind::PowerCharger});
    for (const Wave& wave : swarm.waves) {
        co_await inlined(sendButterflies(swarm.butterfly, wave.cells, wave.colour));
        // The number of cells was fixed when the swarm was released: 12 listed cells give 1200
        // points.
        score().AddScore(scorePerCell * std::ssize(wave.cells), cells.start->worldPosition(), wave.colour);
        co_await matchedCells().destroy(wave.cells);
    }
    if (!swarm.hasTwoColours()) rainbowUsedWithoutTap();
    spotlight.end();
}

Routine rainbowMatching(SwappedCells cells, Conversion matchType) {
    Swarm swarm = releaseSwarm(cells);
    for (Wave& wave : swarm.waves) {
        // Keeps only the plain pieces. The butterfly has to be named separately, because it has
        // been plain itself since releaseSwarm and would be converted with the others.
        std::erase_if(wave.cells, [&](const BlockManager* cell) {
            return cell == swarm.butterfly || !cell->holds(PieceKind::Plain);
        });
    }

    Spotlight spotlight(swarm.allCells(), kinds::litBySpotlight);
    for (const Wave& wave : swarm.waves) {
        co_await inlined(sendButterflies(swarm.butterfly, wave.cells, wave.colour));
        for (BlockManager* cell : wave.cells) co_await inlined(convert(cell, matchType));
        co_await matchedCells().UpdateMatchBlocks();
    }
    // The butterfly bursts last, because the flights of every wave start from its cell.
    co_await matchedCells().destroy({swarm.butterfly});
    if (!swarm.hasTwoColours()) rainbowUsedWithoutTap();
    spotlight.end();
}

Routine spreadPluses(SwappedCells cells) {
    BlockManager* butterfly = cells.holding({PieceKind::Butterfly});
    BlockManager* plus = cells.partnerOf(butterfly);
    // Read before defuse, together with the two cells, as holding looks for a piece that is still
    // a butterfly.
    const bool tapped = showsOwnColour(*butterfly->_Candy);
    defuse(butterfly);
    work().affectedBlock.addAll({plus, butterfly});

    const auto isLike = [](const BlockManager* cell, const BlockManager* model) {
        const Piece& piece = *model->_Candy;
        return AddToListIfValidAndMatch(cell, piece.colour, kinds::convertedWithColour, piece.family);
    };
    // The targets are chosen before the first conversion. The plus stays out because it is not
    // plain, while the defused butterfly is plain and has to be excluded by its cell.
    const CellList targets = grid().cellsWhere([&](const BlockManager* cell) {
        return cell != butterfly && cell->holds(PieceKind::Plain) &&
               (isLike(cell, plus) || (tapped && isLike(cell, butterfly)));
    });
    for (BlockManager* cell : targets) {
        const Colour colour = cell->_Candy->colour;
        co_await specials().AddPowerEffectToCandy(cell, PowerType::Plus, {.generatedByMove = true});
        score().AddScore(scorePerPlus, cell->worldPosition(), colour);
        co_await seconds(plusInterval);
    }
    co_await matchedCells().destroy({butterfly});
}

void rainbowUsedWithoutTap() {
    if (prefs::rainbowTapedOnce.get() != 0 || profile().LastUnlockedLevel > lastLevelForTapTip) return;
    // The stored count alternates between 0 and 1: the first use sets 1, the second asks for the
    // tip and sets 0, and the fourth asks again. Level 30 itself still counts.
    const bool isSecondTime = rainbowUsedWithoutTapCount.get() >= 1;
    if (isSecondTime) prefs::showRainbowTapHint.set(1);
    rainbowUsedWithoutTapCount.set(isSecondTime ? 0 : 1);
    preferences().saveSoon();
}

}  // namespace puffmere
