// The numbers that the starting pieces carry.
#include <fmt/format.h>

#include <algorithm>

#include "level/parse/chances.h"
#include "level/parse/readers.h"

namespace puffmere::parse {
namespace {

// What a piece gets when its list is there but too short.
enum class Missing { Fixed, LastItem, LeftToMaker };

// One rule of the table below: which element to read, which kind of piece its items belong to, and
// which list of PieceValues they fill. `fixed` counts only with Missing::Fixed.
struct ValueList {
    const char* element;
    PieceKind kind;
    std::vector<int> PieceValues::* values;
    Missing missing;
    int fixed = 0;
};

// A kind may appear twice: a power charger takes its counter from one element and its power from
// another.
constexpr ValueList valueLists[] = {
    {"LockCounter", PieceKind::Lock, &PieceValues::LockCountList, Missing::Fixed, 1},
    {"powerChargerCounters", PieceKind::PowerCharger, &PieceValues::PowerChargerCounterList, Missing::Fixed, 1},
    {"powerChargerPowers", PieceKind::PowerCharger, &PieceValues::PowerChargerPowerList, Missing::LeftToMaker},
    {"DartCounter", PieceKind::Dart, &PieceValues::DartCountList, Missing::Fixed, 3},
    {"ColorBlast", PieceKind::ColourBlast, &PieceValues::ColorBlastCountList, Missing::Fixed, 5},
    {"colorGeneratorCount", PieceKind::ColourGenerator, &PieceValues::ColorGeneratorCountList, Missing::LastItem},
    {"beetleMoveCount", PieceKind::Jumper, &PieceValues::BeetleCountList, Missing::LastItem},
    {"CounterObject", PieceKind::CounterObject, &PieceValues::CounterObjCountList, Missing::Fixed, 5},
    {"MultiMatch", PieceKind::Gift, &PieceValues::surprisePowerCountList, Missing::Fixed, 5},
};

// Codes on cells without a piece count too; their values go to pieces made later.
std::size_t countCodes(const BoardLayout& board, PieceKind kind) {
    return static_cast<std::size_t>(
        std::ranges::count(board.cells, kind, [](const CellSetup& cell) { return pieceOf(cell.piece).kind; }));
}

// Items beyond the pieces are not looked at.
std::vector<int> readValues(const Element& list, const ValueList& rule, std::size_t pieces) {
    // An absent list gives an empty result and no fillers, unlike a list that is merely too short.
    if (!list || pieces == 0) return {};
    const std::vector<std::string> items = list.items();
    std::vector<int> values;
    // Stopping at the number of pieces means that surplus items are not converted and so cannot
    // fail.
    for (std::size_t i = 0; i < std::min(pieces, items.size()); ++i) values.push_back(list.integerFrom(items[i]));
    if (rule.missing != Missing::LeftToMaker) {
        // With four pieces and "4,2", a fixed value of 1 gives 4, 2, 1, 1, while LastItem gives 4,
        // 2, 2, 2. LeftToMaker skips this and returns just 4, 2.
        const int filler = rule.missing == Missing::LastItem ? values.back() : rule.fixed;
        values.resize(pieces, filler);
    }
    return values;
}

// Robots count from 1, and are compared as text: "02" names none.
std::vector<int> readReversedRobots(const Element& list, std::size_t robots) {
    if (!list) return {};
    const std::vector<std::string> names = list.items();
    std::vector<int> reversed;
    for (std::size_t robot = 1; robot <= robots; ++robot) {
        // One entry for each robot, 1 if it is named and 0 if not: "1,3" with three robots gives
        // 1, 0, 1.
        reversed.push_back(std::ranges::count(names, std::to_string(robot)) > 0 ? 1 : 0);
    }
    return reversed;
}

std::vector<ShellGeneratorSetup> readShellGenerators(const Element& root) {
    const Element intervalList = root["shellG_OnCount"];
    if (!intervalList) return {};
    const Element chanceList = root["shellG_shellPro"];
    const std::vector<int> intervals = intervalList.integers();
    // The intervals set the number of generators; the other two lists must be at least as long, so
    // index i is valid in all three.
    const std::vector<int> throws = root["shellG_ThrowCnt"].integers(intervals.size());
    const std::vector<std::string> chances = chanceList.items(intervals.size());

    std::vector<ShellGeneratorSetup> generators;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        const std::vector<std::string> pair = split(chances[i], '/');
        if (pair.size() < 2) chanceList.fail(fmt::format("\"{}\" is not two chances joined by /", chances[i]));
        ShellGeneratorSetup generator{intervals[i], throws[i]};
        // A chance that is no number keeps the generator's default, but a missing "/" fails above.
        // "30/70" sets the single chance to 30 and the double one to 70.
        generator.SingleShellPro = parseInt(pair[0]).value_or(generator.SingleShellPro);
        generator.DoubleShellPro = parseInt(pair[1]).value_or(generator.DoubleShellPro);
        generators.push_back(generator);
    }
    return generators;
}

}  // namespace

// Needs the piece codes on the board, because the number of pieces of a kind decides how many
// values are read and filled in.
PieceValues readPieceValues(const Element& root, const BoardLayout& board) {
    PieceValues result;
    for (const ValueList& list : valueLists) {
        // `values` is a pointer to a member, so each rule writes to its own list of the result.
        result.*list.values = readValues(root[list.element], list, countCodes(board, list.kind));
    }
    // Runs after the list is complete, so a count filled in for a lock without an item is checked
    // as well.
    for (const int count : result.LockCountList) checkLockCount(root["LockCounter"], count);

    result.movingObjectOnBoardReverse =
        readReversedRobots(root["onBoardReverseIds"], countCodes(board, PieceKind::Robot));
    // Taken at the length written; it is not matched to the number of rockets on the board.
    if (const Element directions = root["RocketDir"]) result.RocketDirList = directions.integers();
    result.shellGenerators = readShellGenerators(root);
    return result;
}

}  // namespace puffmere::parse
