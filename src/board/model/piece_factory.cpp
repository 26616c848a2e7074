/*
 * Turns the piece that a cell holds, in place, into a piece of another kind. Generate sends plus
 * cells, matching specials and plain balloons down shorter paths; the rest leave their old lists,
 * are reset to plain balloons, and then get colour, look, numbers and a place in the new list. The
 * level's values come from `unused_`, a copy made in setUp and used up from the front, so the
 * order in which pieces are generated decides which one gets which value.
 */
#include "board/model/piece_factory.h"

#include "board/creatures/creature_looks.h"
#include "board/matching/specials.h"
#include "board/model/block_manager.h"
#include "board/model/cell_groups.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "board/model/rockets.h"
#include "board/model/star_walk.h"
#include "board/setup/level_colours.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

using enum PieceKind;

constexpr int bombMoves = 10;
constexpr int walkDirections = 8;
constexpr int powerBreakerLooks = 3;
constexpr float wakeUpDelay = 0.5f;
// The looks of what a charger makes, by its power.
constexpr std::array chargerPowers{"V", "H", "B"};

constexpr KindSet madeByMatching{StripeVertical, StripeHorizontal, Wrapper, Butterfly};
// Asked for in no colour, these draw one of the level's; for a kind outside the set none is drawn.
constexpr KindSet takesColour{ColourBlast, Gift,  Key,  CandyBag,        Mystery,         Lock, PowerCharger,
                              Cross,       Teddy, ObjB, NettedButterfly, ColourGenerator, Robot};

// What one kind starts with. The pointers to members name a list without needing the live record,
// which lets the table be constexpr; null means that the kind has no such list.
struct Recipe {
    PieceKind kind;
    PieceList PieceLists::* list = nullptr;
    int counter = 0;  // when neither the caller nor the level gives one
    std::vector<int> PieceValues::* counters = nullptr;
    int health = 0;
};

// The kinds that are listed or start with numbers.
constexpr Recipe recipes[] = {
    {TimerBomb, &PieceLists::allBombCounter, bombMoves},
    {Frog, &PieceLists::FrogObjects},
    {Gift, &PieceLists::surprisePowerCandyContainer, 5, &PieceValues::surprisePowerCountList},
    {ColourBlast, &PieceLists::colorBlastContainer, 5, &PieceValues::ColorBlastCountList},
    {Lock, &PieceLists::LockContainer, 5, &PieceValues::LockCountList},
    {Ingredient, &PieceLists::ingList},
    {Bug, &PieceLists::bugContainer},
    {Egg, &PieceLists::eggContainer},
    {Teddy, &PieceLists::objAList},
    {.kind = BalloonEater, .health = 4},
    {Dart, &PieceLists::DartContainer, 3, &PieceValues::DartCountList},
    {Star, &PieceLists::StarObjects},
    {.kind = CandyBag, .list = &PieceLists::candyBagList, .health = 3},
    {.kind = BubbleFish, .list = &PieceLists::bubbleFishContainer, .health = 3},
    {CounterObject, &PieceLists::TNTContainer, 5, &PieceValues::CounterObjCountList},
    {ColourGenerator, nullptr, 1, &PieceValues::ColorGeneratorCountList},
    {PowerCharger, &PieceLists::PowerChargerContainer, 5, &PieceValues::PowerChargerCounterList},
    {Mine, nullptr, 5},
    {.kind = Jumper, .health = 2},
    {.kind = BeeInJar, .health = 3},
    {.kind = ShellGenerator, .list = &PieceLists::shellGenerators, .health = 2},
};

Recipe recipeOf(PieceKind kind) {
    const auto* found = std::ranges::find(recipes, kind, &Recipe::kind);
    return found == std::end(recipes) ? Recipe{kind} : *found;
}

template <class T>
std::optional<T> takeFirst(std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    const T first = list.front();
    list.erase(list.begin());
    return first;
}

// Values outside 1 to `count` are drawn at random.
int oneOf(int count, std::optional<int> given) {
    return given && *given >= 1 && *given <= count ? *given : rng().range(1, count + 1);
}

void giveColour(Piece& piece, PieceSpec spec) {
    if (spec.colour == Colour::Any && takesColour.contains(spec.kind)) spec.colour = levelColours().randomColour();
    if (spec.colour != Colour::Any) piecePool().changeCandyColor(piece, spec.colour);

    // All pieces of these kinds are to match each other, so they share a colour that does not show.
    const std::vector<Colour>& colours = levelColours().ColorComb();
    if (spec.kind == Rock || spec.kind == DiscoBall) piece.setColour(colours.front());
    // Teddies take the second colour, apart from rocks and disco balls; a level with a single
    // colour leaves just the first.
    if (spec.kind == Teddy) piece.setColour(colours[colours.size() > 1 ? 1 : 0]);
}

void setCounter(Piece& piece, int value) {
    piece.values.counter = piece.values.total = value;
    piece.showCounter(value);
}

// A bug that flies on every move never sleeps.
void wakeUp(Piece& bug) {
    bug.after(wakeUpDelay, [&bug, look = bug.look()] {
        if (look) bug.play("ReadytoFly");
    });
}

// A posBugInterval of 1 gives a positive bug the counter 1 and wakes it after half a second; with
// 3 it is not woken here. Spiders get no interval.
void giveBugInterval(Piece& bug) {
    if (bug.variant == PieceVariant::Spider) return;
    const CreatureSettings& creatures = level().creatures;
    bug.values.counter = bug.variant == PieceVariant::Positive ? creatures.posBugInterval : creatures.negBugInterval;
    if (bug.values.counter == 1) wakeUp(bug);
}

void enlist(BlockManager* cell, bool walksUp) {
    const Ref<Piece> piece = cell->_Candy;
    PieceLists& lists = pieceLists();
    if (piece->variant == PieceVariant::StarTarget) {
        starWalk().targetForStar = cell;
        return;
    }
    // A covered colour blast collects nothing until its cover is gone.
    if (piece->kind == ColourBlast && !cell->isMatchable()) return;

    if (const auto list = recipeOf(piece->kind).list) (lists.*list).add(piece);
    if (piece->variant == PieceVariant::Spider) lists.spiderContainer.add(piece);
    if (piece->kind == Robot) (walksUp ? lists.movingUpObjectList : lists.movingDownObjectList).add(piece);
    if (piece->kind == Rock) lists.isRockLevel = true;
    if (piece->kind == BalloonEater) lists.monsterOnBoard = true;
}

}  // namespace

void PieceFactory::setUp(const LevelDocument& document) { unused_ = document.pieceValues; }

void PieceFactory::Generate(BlockManager* cell, PieceSpec spec, PieceOptions options) {
    const Ref<Piece> piece = cell->_Candy;
    if (!piece) return;
    if (spec.variant == PieceVariant::PlusCell) return GeneratePlusBlock(cell);
    if (madeByMatching.contains(spec.kind)) return specials().placeSpecial(cell, spec.kind, spec.colour);
    if (spec.kind == Plain) {
        if (spec.colour != Colour::Any) piecePool().changeCandyColor(piece, spec.colour);
        return;
    }

    // Whatever it was before, it is that no longer.
    pieceLists().forget(piece);
    // Must come before the colour, because changeCandyColor leaves a piece alone if its kind is
    // not recolourable.
    piece->become(Plain);
    giveColour(*piece, spec);

    // Tests whether the caller gave a direction at all, so a given false is kept. An empty list
    // compares unequal to 1, and the robot then walks down.
    if (spec.kind == Robot && !options.walksUp) options.walksUp = takeFirst(unused_.movingObjectOnBoardReverse) == 1;
    const bool walksUp = options.walksUp.value_or(false);
    // From 1 to 3 for a charger. If the level's next value is, say, 4, or none is left, oneOf
    // draws one.
    const int power =
        spec.kind == PowerCharger ? oneOf(chargerPowers.size(), takeFirst(unused_.PowerChargerPowerList)) : 0;
    // The look depends on direction and power, so both are settled by now; giveNumbers in turn
    // goes by the kind and variant set here.
    piece->become(spec.kind, spec.variant, chooseLook(spec, power, walksUp));
    piece->values.power = power;
    giveNumbers(*piece, options);

    enlist(cell, walksUp);
    creatureLooks().bringToLife(piece);
}

void PieceFactory::makePlain(BlockManager* cell, Colour colour) {
    const Ref<Piece> piece = cell->_Candy;
    if (!piece) return;
    pieceLists().forget(piece);
    piece->become(Plain);
    piecePool().changeCandyColor(piece, colour, true);
}

TemplateArguments PieceFactory::chooseLook(PieceSpec spec, int power, bool walksUp) const {
    switch (spec.kind) {
        case Dart: return {{"id", spec.variant == PieceVariant::SecondDart ? 2 : 1}};
        case Robot: return {{"way", walksUp ? "Up" : "Down"}};
        // Power 1 is index 0, the V look, and 3 is the B look; a power of 0 would make at() throw.
        case PowerCharger: return {{"power", chargerPowers.at(static_cast<std::size_t>(power - 1))}};
        case PowerBreaker: return {{"option", decorRng().range(1, powerBreakerLooks + 1)}};
        default: return {};
    }
}

void PieceFactory::giveNumbers(Piece& piece, const PieceOptions& options) {
    const Recipe recipe = recipeOf(piece.kind);
    std::optional<int> value = options.value;
    // The caller's value goes first, then the level's next, then the default. With a LockCountList
    // of 7 and 3, the first lock gets 7, the second 3 and the third 5. Pieces from the top leave
    // this list alone.
    if (!value && !options.fromTop && recipe.counters) value = takeFirst(unused_.*recipe.counters);
    if (recipe.counter > 0) setCounter(piece, value.value_or(recipe.counter));
    piece.values.health = recipe.health;
    piece.values.fromTop = options.fromTop;

    // For jumpers. With the values 4 and 2 the first gets 4 and the later ones 2, since a single
    // value left is read but not taken out; an empty list gives 0.
    std::vector<int>& jumps = unused_.BeetleCountList;
    switch (piece.kind) {
        case ExtraTime: setCounter(piece, value.value_or(level().general.extraTime)); break;
        case ExtraMoves: setCounter(piece, value.value_or(level().general.extraMove)); break;
        case ShellGenerator:
            // Takes the next setup whatever the caller gave, which keeps generators and entries in
            // step; when none is left, a default setup supplies the count.
            setCounter(piece, takeFirst(unused_.shellGenerators).value_or(ShellGeneratorSetup{}).OnCount);
            break;
        case Licorice: piece.setStage(piece.variant == PieceVariant::TwoLayers ? 2 : 1); break;
        case Frog:
        case BalloonEater: piece.values.direction = oneOf(walkDirections, value); break;
        // Unlike a counter, the direction comes from the level's list even for a rocket from the
        // top. A value outside 1 to 4 gives way to a random one.
        case Rocket: aimRocket(piece, oneOf(rocketDirections, value ? value : takeFirst(unused_.RocketDirList))); break;
        case Bug: giveBugInterval(piece); break;
        // The list's last value serves every further jumper.
        case Jumper: piece.values.moveCounter = jumps.size() == 1 ? jumps.front() : takeFirst(jumps).value_or(0); break;
        default: break;
    }
}

void PieceFactory::GeneratePlusBlock(BlockManager* cell) {
    cell->setCode(CellCode::OpenGap);
    instantiate("Prefabs/GamePlay/PlusCell", cell->_Block);
    cellGroups().PlusPowerBlocks.add(cell);
    // The piece stays in the cell, merely out of sight.
    if (cell->_Candy) cell->_Candy->setVisible(false);
}

}  // namespace puffmere
