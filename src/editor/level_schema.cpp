/*
 * Holds the table that ties elements of a level document to fields of LevelDraft, with the small
 * tests and lookups needed to walk it. A row with a field is handled from its own data, while a
 * row with a group marks the place where that group's own code takes over. The conditions in the
 * rows are answered by a UsedPieces set, which piecesOnBoard fills by turning board codes and
 * from-top kinds into the same Uses values. The tables are constant, so nothing here changes
 * between calls.
 */
#include "editor/level_schema.h"

#include <algorithm>
#include <regex>

namespace puffmere::editor {
namespace {

using D = LevelDraft;

// The writer appends elements in row order, so moving a row moves its element in the file, except
// for NoOfColors, Mode, Objectives and Star, which the writer's Document places beforehand. A row
// with a group leaves field null, so group must be checked before field is read. Example:
// RockCounter needs Uses::Rock and falls back to "5", so rockMove "0" is written as 5 when a rock
// is in use, and not at all when none is.
constexpr SchemaRow rows[]{
    {"NoOfColors", &D::colours},
    {"Mode", nullptr, Group::Mode},
    {"PrincessBlockX", nullptr, Group::Birds},
    {"teleportBlocks", nullptr, Group::Teleports},
    {"RingBlockX", nullptr, Group::Rings},
    {"GummyBlockX", nullptr, Group::Placements},
    {"Objectives", nullptr, Group::Objectives},
    {"ColorToDisplay", nullptr, Group::ColourWindows},
    {"Orders", nullptr, Group::Orders},
    {"FromTop", nullptr, Group::FromTop},
    {"ColorToDisplayDC", nullptr, Group::DoubleCounter},
    {"Star", nullptr, Group::Stars},
    {"RocketDir", &D::rocketDir, Group::None, Uses::Nothing, nullptr, Skip::IfEmptyOrZero, nullptr, false, true},
    {"eggPosAddMove", &D::eggPosAddMove, Group::None, Uses::PosBug, nullptr, Skip::IfEmptyOrZero},
    {"posBugMove", &D::posBugMove, Group::None, Uses::PosBug, nullptr, Skip::Never, "1"},
    {"eggNegAddMove", &D::eggNegAddMove, Group::None, Uses::NegBug, nullptr, Skip::IfEmptyOrZero},
    {"negBugMove", &D::negBugMove, Group::None, Uses::NegBug, nullptr, Skip::Never, "1"},
    {"topSpiderCounter", nullptr, Group::TopSpiders},
    {"topBubbleFishCounter", nullptr, Group::TopBubbleFish},
    {"colorGeneratorCount", &D::colorGeneratorCount, Group::None, Uses::ColourGenerator, nullptr, Skip::Never, "1"},
    {"beetleMoveCount", &D::beetleMoveCount, Group::None, Uses::Beetle, nullptr, Skip::Never, "1"},
    {"topMovingObj", nullptr, Group::MovingObjects},
    {"movingObjTopExitCol", &D::movingObjTopExitCol, Group::None, Uses::Nothing, nullptr, Skip::IfEmpty},
    {"movingObjBottomExitCol", &D::movingObjBottomExitCol, Group::None, Uses::Nothing, nullptr, Skip::IfEmpty},
    {"onBoardReverseIds", &D::onBoardReverseIds, Group::None, Uses::Nothing, &D::onBoardReverse, Skip::IfEmpty},
    {"powerChargerCounters", &D::powerChargerCounters, Group::None, Uses::Nothing, nullptr, Skip::IfEmpty},
    {"powerChargerPowers", &D::powerChargerPowers, Group::None, Uses::Nothing, nullptr, Skip::IfEmpty},
    {"bossAttackInterval", nullptr, Group::Bosses},
    {"RockCounter", &D::rockMove, Group::None, Uses::Rock, nullptr, Skip::Never, "5", true},
    {"ColorsToSuck", &D::suckCount, Group::None, Uses::Nothing, &D::useSuckingObject},
    {"SuckingObjectInterval", &D::colorSuckObjectInterval, Group::None, Uses::Nothing, &D::useSuckingObject},
    {"PosBugSurprise", nullptr, Group::Surprises},
    {"PosAreaPowerList", nullptr, Group::AreaPowers},
    {"MultiMatch", &D::surprisePowerCount, Group::None, Uses::SurprisePower, nullptr, Skip::Never, "5", true, true},
    {"SurprisePowerList", nullptr, Group::SurprisePowers},
    {"ColorBlast", &D::colorBlastCount, Group::None, Uses::ColourBlast, nullptr, Skip::Never, "5", true, true},
    {"CounterObject", &D::counterObjCount, Group::None, Uses::Counter, nullptr, Skip::Never, "5", true, true},
    {"LockCounter", &D::lockCounter, Group::None, Uses::Lock, nullptr, Skip::Never, "1", true, true},
    {"DartCounter", &D::dartCounter, Group::None, Uses::Dart, nullptr, Skip::Never, "1", true, true},
    {"TimeAddValue", &D::extraTime, Group::None, Uses::TimeAdd, nullptr, Skip::Never, "5", true},
    {"MoveAddValue", &D::extraMove, Group::None, Uses::MoveAdd, nullptr, Skip::Never, "5", true},
    {"SwipeRow", nullptr, Group::Swipes},
    {"Stick", nullptr, Group::Sticks},
    {"Author", &D::author},
};

// The element of each entry names the row above that holds the same field, so a renamed element
// has to change in both tables.
constexpr CandyCounter counters[]{
    {"Rocket Dir", &D::rocketDir, 20, "RocketDir"},        {"Extra Move:", &D::extraMove, 2, "MoveAddValue"},
    {"Extra Time:", &D::extraTime, 2, "TimeAddValue"},     {"Rock Move:", &D::rockMove, 2, "RockCounter"},
    {"Gift", &D::surprisePowerCount, 100, "MultiMatch"},   {"HonCom", &D::colorBlastCount, 100, "ColorBlast"},
    {"Lock :", &D::lockCounter, 100, "LockCounter"},       {"Dart :", &D::dartCounter, 100, "DartCounter"},
    {"CntObj", &D::counterObjCount, 100, "CounterObject"},
};

bool inRange(int code, int first, int last) { return code >= first && code <= last; }

// The ranges do not overlap, so the order of the tests is free. Code 30 lies in 28 to 34 and gives
// SurprisePower; a code without a test, such as 1, gives Nothing.
Uses pieceUse(int code) {
    if (code == 12) return Uses::Rock;
    if (code == 17) return Uses::TimeAdd;
    if (code == 18) return Uses::MoveAdd;
    if (inRange(code, 21, 27)) return Uses::ColourBlast;
    if (inRange(code, 28, 34)) return Uses::SurprisePower;
    if (inRange(code, 35, 41)) return Uses::Lock;
    if (code == 51 || code == 53) return Uses::PosBug;
    if (code == 52 || code == 54) return Uses::NegBug;
    if (code == 93 || code == 94) return Uses::Dart;
    if (code == 95) return Uses::Spider;
    if (code == 97) return Uses::Counter;
    if (code == 114) return Uses::BubbleFish;
    if (inRange(code, 122, 128)) return Uses::ColourGenerator;
    if (code == 84) return Uses::Beetle;
    if (code == 86) return Uses::DoubleCounter;
    return Uses::Nothing;
}

// From-top kinds have their own numbering, so this cannot share pieceUse: a rock is kind 4 here
// but code 12 on the board, and 12 here is a colour blast.
Uses fromTopUse(std::size_t kind) {
    const int id = int(kind);
    if (id == 4) return Uses::Rock;
    if (id == 9) return Uses::TimeAdd;
    if (id == 10) return Uses::MoveAdd;
    if (inRange(id, 12, 18)) return Uses::ColourBlast;
    if (inRange(id, 19, 25)) return Uses::SurprisePower;
    if (inRange(id, 26, 32)) return Uses::Lock;
    if (id == 35) return Uses::PosBug;
    if (id == 36) return Uses::NegBug;
    if (id == 69) return Uses::DoubleCounter;
    return Uses::Nothing;
}

}  // namespace

std::span<const SchemaRow> schema() { return rows; }

// The element must be in the table, because the result of the search is dereferenced directly.
const SchemaRow& schemaRow(std::string_view element) {
    return *std::ranges::find(rows, element, [](const SchemaRow& row) { return std::string_view(row.element); });
}

std::span<const CandyCounter> candyCounters() { return counters; }

// A kind without an entry, such as Beetle, gets the general word "piece". The view refers to a
// string literal, so it stays valid after the call.
std::string_view pieceWord(Uses kind) {
    static constexpr std::pair<Uses, const char*> words[]{
        {Uses::Rock, "frog"},          {Uses::TimeAdd, "+time"},
        {Uses::MoveAdd, "+moves"},     {Uses::ColourBlast, "colour blast"},
        {Uses::SurprisePower, "gift"}, {Uses::Lock, "lock"},
        {Uses::Dart, "dart"},          {Uses::Counter, "counter object"},
    };
    for (const auto& [each, word] : words) {
        if (each == kind) return word;
    }
    return "piece";
}

UsedPieces piecesOnBoard(const LevelDraft& draft) {
    // Starts all false and is indexed by the value of the enumerator, so usesCount has to grow
    // when Uses does.
    UsedPieces used{};
    for (const int code : draft.pieces.codes) used[std::size_t(pieceUse(code))] = true;
    // Kinds ticked in draft.top count only while the from-top list as a whole is on.
    if (draft.fromTop) {
        for (std::size_t kind = 0; kind < fromTopKinds; ++kind) {
            if (draft.top[kind].on) used[std::size_t(fromTopUse(kind))] = true;
        }
    }
    // Rows without a condition ask for Uses::Nothing, so it has to be true even for an empty
    // board; otherwise the writer would drop them.
    used[std::size_t(Uses::Nothing)] = true;
    return used;
}

// Compares the text and not its value: "00" and "0.0" do not count as zero.
bool isEmptyOrZero(const std::string& text) { return text.empty() || text == "0"; }

bool isNumberList(const std::string& text) {
    // The whole text has to match: "3,-1,2.5" passes, while an empty text, "4," and "1, 2" with
    // its space fail. The expression is static so that it is compiled once, at the first call.
    static const std::regex numbers(R"(-?\d+(\.\d+)?(,-?\d+(\.\d+)?)*)");
    return std::regex_match(text, numbers);
}

bool Choice::any() const { return std::ranges::find(chosen, true) != chosen.end(); }

bool Cage::complete() const {
    // An empty text or "-1" in one of these four marks the cage as unfinished, and writeCages then
    // passes it over. The flip and custom settings play no part.
    for (const std::string* text : {&row, &column, &sizeRows, &sizeColumns}) {
        if (text->empty() || *text == "-1") return false;
    }
    return true;
}

CodeGrid openGrid(int rows, int columns, int code) {
    // The cast makes the product a size_t before it is formed; neither count may be negative.
    // openGrid(2, 3, 0) gives six codes of 0.
    return {rows, columns, std::vector<int>(std::size_t(rows) * columns, code)};
}

}  // namespace puffmere::editor
