/*
 * Draws random drafts of one level until one can be played, and returns that one as text. Each
 * draw varies the shape's outline, lets the recipe's mechanics work on the same draft in turn, and
 * then counts the balloons and squares left over. A mechanic that finds no room throws NoRoom,
 * which ends that draw but not the run. The random stream starts from the design's seed and the
 * level's number, so adding or reordering a random call changes the levels that come out.
 */
#include "levels/generator.h"

#include <algorithm>

#include "levels/draft.h"
#include "levels/mechanics.h"

namespace puffmere::levels {
namespace {

constexpr int draws = 40;
constexpr int mostObjectiveRows = 3;
// From here on a level that would be over too soon also asks for balloons.
constexpr int paddedPressure = 7;
// The theme episode has no tutorials, and uses the basics as the third episode does.
constexpr int themeProgress = 45;

bool hasObjective(const Draft& draft) { return draft.objectives.any(); }

// A board must give the player room to move in from the start.
bool isPlayable(const Draft& draft) {
    constexpr int fewestBalloons = 26, fewestSquares = 8;
    // The binary search below needs these cells to be sorted.
    const Cells fed = draft.fedCells();
    const auto isFreeBalloon = [&](CellPos pos) {
        return std::ranges::binary_search(fed, pos) && draft.at(pos).piece.kind == PieceKind::Plain;
    };
    // Takes pos as the top left corner, so squares may overlap: a free block of three by three
    // counts as four.
    const auto isSquare = [&](CellPos pos) {
        return std::ranges::all_of(std::array<CellPos, 4>{{{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
                                   [&](CellPos offset) { return isFreeBalloon(pos + offset); });
    };
    return std::ranges::count_if(fed, isFreeBalloon) >= fewestBalloons &&
           std::ranges::count_if(fed, isSquare) >= fewestSquares;
}

void layOut(Draft& draft, const Recipe& recipe) {
    const Mechanic* lead = recipe.front();
    const auto burdens = std::ranges::count_if(recipe, [](auto* part) { return !(part->traits & trait::help); });
    auto goals = std::ranges::count(recipe, Role::Goal, &Mechanic::role) + (lead->role == Role::Obstacle);

    Recipe inOrder = recipe;
    std::ranges::stable_sort(inOrder, {}, &Mechanic::stage);
    for (const Mechanic* part : inOrder) {
        // With two burdens the lead gets 0.85 and the other 0.7; with three or more, all but the
        // lead get 0.55. A lone burden keeps the full 1.
        draft.share = burdens <= 1 ? 1 : part == lead ? 0.85f : burdens == 2 ? 0.7f : 0.55f;
        draft.isAskedFor = part == lead || part->role == Role::Goal;
        if (!draft.isAskedFor && part->role == Role::Obstacle && !lead->isBoss() && goals < mostObjectiveRows) {
            // When nothing else is a goal the first obstacle is asked for without a throw; later
            // ones have a chance of 0.6 until three goals are counted.
            draft.isAskedFor = goals == 0 || draft.random.chance(0.6f);
            goals += draft.isAskedFor;
        }
        part->layOut(draft);
    }

    const bool asksForColours = std::ranges::count(recipe, &mechanic("colours")) > 0;
    const bool hasRoom = draft.objectiveRows() > 0 && draft.objectiveRows() < mostObjectiveRows;
    if (!hasObjective(draft) || (draft.pressure >= paddedPressure && hasRoom && !asksForColours)) {
        draft.share = hasObjective(draft) ? 0.7f : 1;
        draft.isAskedFor = true;
        mechanic("colours").layOut(draft);
    }
}

}  // namespace

std::optional<std::string> generate(LevelId id, const Design& design, const Shapes& shapes) {
    const auto shape = shapes.find(design.shape);
    if (shape == shapes.end()) throw std::runtime_error(fmt::format("there is no shape \"{}\"", design.shape));
    const Recipe recipe = parseRecipe(design.recipe);
    // The number fills the low sixteen bits: seed 1 and level 5 give 65541. Numbers up to 65535
    // never run into the seed.
    engine::Random random(design.seed << 16 | static_cast<std::uint64_t>(id.number));
    for (int draw = 0; draw < draws; ++draw) {
        const Outline outline = vary(shape->second, random);
        Draft draft(outline, id.isTheme() ? themeProgress : id.number, design.pressure, random.next());
        try {
            layOut(draft, recipe);
        } catch (const NoRoom&) {
            continue;
        }
        if (isPlayable(draft)) return toXml(draft);
    }
    return std::nullopt;
}

}  // namespace puffmere::levels
