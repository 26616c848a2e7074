// What happens by itself during play: pieces from the top, conveyors and creatures.
#include <fmt/format.h>

#include <algorithm>

#include "level/board_tally.h"
#include "level/parse/readers.h"

namespace puffmere::parse {
namespace {

// A schedule value that is not made of numbers never falls due, or leaves a piece its default.
NumberSeries seriesFrom(std::string_view text) {
    NumberSeries series;
    for (const std::string& part : split(text, '/')) {
        const std::optional<int> value = parseInt(part);
        // One bad part drops the whole series: "3/x/5" gives an empty one, while "3/5" gives 3 and
        // 5.
        if (!value) return {};
        series.numbers.push_back(*value);
    }
    return series;
}

std::vector<FromTopCounter> readFromTopCounters(const Element& list, const std::vector<FromTopEntry>& entries) {
    if (!list.hasText()) return {};
    std::vector<FromTopCounter> counters;
    for (const FromTopEntry& entry : entries) {
        // Only entries that carry a counter get a place, and the items are matched to these
        // places, not to all entries. If the first and third of three entries carry one, two items
        // are needed and the second goes to the third entry.
        if (carriesCounter(entry.id)) counters.push_back({entry.id, {}});
    }
    const std::vector<std::string> items = list.items(counters.size());
    for (std::size_t i = 0; i < counters.size(); ++i) counters[i].values = seriesFrom(items[i]);
    return counters;
}

void readConveyorGroup(const Element& group, const char* idName, Axis axis, int lineCount,
                       ConveyorSettings& conveyors) {
    // A level without this group has no conveyors on that axis. Once the group is there, its three
    // lists are required.
    if (!group) return;
    const std::vector<int> lines = group[idName].integers();
    const std::vector<int> directions = group["Direction"].integers(lines.size());
    const std::vector<int> intervals = group["Interval"].integers(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // `lineCount` is the number of rows or of columns, depending on the axis, and lines count
        // from 0.
        if (lines[i] < 0 || lines[i] >= lineCount) group[idName].fail(fmt::format("{} is not on the board", lines[i]));
        // Any direction other than 0 becomes true.
        conveyors.lines.push_back({axis, lines[i], directions[i] != 0, intervals[i]});
    }
}

ArrivalSetup readArrival(const Element& root, const std::string& prefix) {
    // The element names are built from the prefix: "topSpider" leads to topSpiderCounter,
    // topSpiderInterval and topSpiderAddMove. Without the Counter the other two are not read.
    const Element count = root[prefix + "Counter"];
    if (!count) return {};
    // The interval is a series of a single number, 1 when the element is missing.
    return {count.integer(), {{root[prefix + "Interval"].integerOr(1)}}, root[prefix + "AddMove"].integerOr(0)};
}

std::vector<ArrivalSetup> readRobots(const Element& root, const std::string& name) {
    const Element colourList = root[name];
    if (!colourList) return {};
    const Element countList = root[name + "Counter"];
    const Element addMoveList = root[name + "AddMove"];

    const std::vector<int> colours = colourList.integers();
    const std::vector<std::string> counts = countList.items(colours.size());
    const std::vector<std::string> intervals = root[name + "Interval"].items(colours.size());
    // The extra moves are optional. The test keeps items() from failing on a missing list, and a
    // list that is too short leaves 0 for the remaining robots.
    const std::vector<std::string> addMoves = addMoveList.hasText() ? addMoveList.items() : std::vector<std::string>{};

    std::vector<ArrivalSetup> robots;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // These colours count from 0, which makes -1 "any".
        if (colours[i] < -1 || colours[i] >= colourCount)
            colourList.fail(fmt::format("{} is not a colour", colours[i]));
        // A count that is no number fails the level, but such an interval just gives an empty
        // series. Adding 1 moves the colour to the numbering of Colour: 0 in the document becomes
        // 1, and -1 becomes 0.
        robots.push_back({countList.integerFrom(counts[i]), seriesFrom(intervals[i]),
                          i < addMoves.size() ? addMoveList.integerFrom(addMoves[i]) : 0,
                          static_cast<Colour>(colours[i] + 1)});
    }
    return robots;
}

}  // namespace

FromTopSettings readFromTop(const Element& root) {
    const Element group = root["FromTop"];
    if (!group) return {};
    const std::vector<int> ids = group["No"].integers();
    const std::vector<int> counts = group["Counts"].integers(ids.size());
    // Kept as text because one item can hold several numbers joined by "/", which seriesFrom takes
    // apart.
    const std::vector<std::string> intervals = group["Interval"].items(ids.size());

    FromTopSettings fromTop;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        fromTop.entries.push_back({static_cast<FromTopId>(ids[i]), counts[i], seriesFrom(intervals[i])});
    }
    // Must follow the loop, since the finished entries decide which of them have a counter.
    fromTop.counters = readFromTopCounters(group["Counter"], fromTop.entries);
    return fromTop;
}

ConveyorSettings readConveyors(const Element& root, const BoardLayout& board) {
    ConveyorSettings conveyors;
    readConveyorGroup(root["SwipeRow"], "RowId", Axis::Row, board.rows, conveyors);
    readConveyorGroup(root["SwipeCol"], "ColId", Axis::Column, board.columns, conveyors);
    const auto mode = static_cast<ConveyorMode>(root["SwipeMode"].integerOr(static_cast<int>(ConveyorMode::Still)));
    // Any other number in the document is ignored and leaves the default mode.
    if (mode == ConveyorMode::AfterMoves || mode == ConveyorMode::ByClock) conveyors.mode = mode;
    return conveyors;
}

CreatureSettings readCreatures(const Element& root, const BoardLayout& board, const FromTopSettings& fromTop) {
    CreatureSettings creatures;
    // A missing interval is read as 0, but one that is there and is no number fails the level.
    creatures.posBugInterval = root["posBugMove"].integerOr(0);
    creatures.negBugInterval = root["negBugMove"].integerOr(0);
    creatures.spiderInterval = root["spiderBugMove"].integerOr(0);
    creatures.bubbleFishInterval = root["bubbleFishMove"].integerOr(0);
    creatures.rockInterval = root["RockCounter"].integerOr(0);

    creatures.topSpider = readArrival(root, "topSpider");
    creatures.topBubbleFish = readArrival(root, "topBubbleFish");
    creatures.topMovingObj = readRobots(root, "topMovingObj");
    creatures.bottomMovingObj = readRobots(root, "bottomMovingObj");

    // Passes the current value as the fallback, so a missing element keeps the default of
    // CreatureSettings.
    creatures.suckCount = root["ColorsToSuck"].integerOr(creatures.suckCount);
    creatures.suckingObjectInterval = root["SuckingObjectInterval"].integerOr(creatures.suckingObjectInterval);

    const auto bringsBags = [](const FromTopEntry& entry) { return pieceOf(entry.id).kind == PieceKind::CandyBag; };
    // A bag that is due from the top is enough, even if the board starts without one. This is why
    // the FromTop settings are read before the creatures, and the pieces before both tests here.
    creatures.isCandyBagLevel =
        countPieces(board, PieceKind::CandyBag) > 0 || std::ranges::any_of(fromTop.entries, bringsBags);
    // Uses the two robot lists filled above, so it has to stay below them. readExits later relies
    // on both flags.
    creatures.isMovingObjectLevel = countPieces(board, PieceKind::Robot) > 0 || !creatures.topMovingObj.empty() ||
                                    !creatures.bottomMovingObj.empty();
    return creatures;
}

}  // namespace puffmere::parse
