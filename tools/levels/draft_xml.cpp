// Writing a draft as a level document.
#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

#include "level/piece_code.h"
#include "levels/draft.h"

namespace puffmere::levels {
namespace {

constexpr int lastPieceCode = 142;
constexpr int scarceMoves = 6;
constexpr int scarcePercent = 8;

int cellCodeOf(const DraftCell& cell) {
    if (cell.isGap()) return number(cell.stopsPieces ? CellCode::ClosedGap : CellCode::OpenGap);
    // Searched from the top, so the highest code wins if several have the same layers, while
    // pieceCodeOf() takes the lowest. `stopsPieces` is not a layer, so gaps are settled before the
    // search.
    for (int code = cellCodeLimit - 1; code >= 0; --code) {
        if (layersOf(static_cast<CellCode>(code)) == cell.layers) return code;
    }
    throw std::logic_error("no cell code has these layers");
}

int pieceCodeOf(const DraftCell& cell) {
    // The flag lies outside the PieceSpec, so the search below could not see it.
    if (cell.sharesColour) return static_cast<int>(PieceCode::SharedColour);
    for (int code = 0; code <= lastPieceCode; ++code) {
        if (pieceOf(static_cast<PieceCode>(code)) == cell.piece) return code;
    }
    throw std::logic_error(fmt::format("no piece code makes this piece of kind {}", number(cell.piece.kind)));
}

// Appends a new element each time, even if one of that name is there. The rows of a grid and the
// two "Probability" lists rely on it.
void add(pugi::xml_node parent, const std::string& name, const auto& value) {
    parent.append_child(name.c_str()).text() = fmt::to_string(value).c_str();
}

template <class List, class Field>
std::string listOf(const List& list, Field field) {
    std::string text;
    // The comma depends on whether `text` is still empty, so the first item must not print as an
    // empty string.
    for (const auto& item : list) text += fmt::format("{}{}", text.empty() ? "" : ",", std::invoke(field, item));
    return text;
}

void addGrid(pugi::xml_node group, const char* rowName, const Draft& draft, int (*codeOf)(const DraftCell&)) {
    for (int row = 0; row < draft.rows(); ++row) {
        std::vector<int> codes;
        codes.reserve(static_cast<std::size_t>(draft.columns()));
        for (int column = 0; column < draft.columns(); ++column) codes.push_back(codeOf(draft.at({row, column})));
        add(group, rowName, fmt::join(codes, ","));
    }
}

void addColours(pugi::xml_node root, const Draft& draft) {
    const auto weight = [&](Colour colour) { return std::ranges::count(draft.colours, colour) ? -1 : 0; };
    const auto earlyWeight = [&](Colour colour) {
        return colour == draft.scarceAtFirst ? scarcePercent : weight(colour);
    };
    add(root, "NoOfColors", draft.colours.size());
    const pugi::xml_node group = root.append_child("ColorToDisplay");
    add(group, "ProbCount",
        draft.scarceAtFirst ? fmt::format("{},{}", scarceMoves, Draft::endless) : std::to_string(Draft::endless));
    // There is one list for each entry of "ProbCount", in the same order: with a scarce colour
    // "6,99", then the early list and the lasting one; otherwise "99" and one list. In the early
    // list the scarce colour has 8 where the level's other colours have -1.
    if (draft.scarceAtFirst) add(group, "Probability", listOf(allColours, earlyWeight));
    add(group, "Probability", listOf(allColours, weight));
}

// fmt would write a bool in small letters, as "true" or "false".
const char* boolean(bool value) { return value ? "True" : "False"; }

void addObjectives(pugi::xml_node root, const Draft& draft) {
    add(root, "Objectives", listOf(draft.objectives.flags, boolean));
    if (draft.orders.empty()) return;
    const pugi::xml_node group = root.append_child("Orders");
    // The two lists go together by position: the n-th count belongs to the n-th id.
    add(group, "No", listOf(draft.orders, [](const OrderSetup& order) { return number(order.id); }));
    add(group, "Counts", listOf(draft.orders, &OrderSetup::count));
}

void addArrivals(pugi::xml_node root, const std::vector<Draft::Arrival>& arrivals) {
    if (arrivals.empty()) return;
    const pugi::xml_node group = root.append_child("FromTop");
    add(group, "No", listOf(arrivals, [](const Draft::Arrival& arrival) { return static_cast<int>(arrival.id); }));
    add(group, "Counts", listOf(arrivals, &Draft::Arrival::count));
    add(group, "Interval", listOf(arrivals, &Draft::Arrival::interval));
    std::vector<int> counters;
    for (const Draft::Arrival& arrival : arrivals) {
        // This list has entries only for ids that carry a counter, so it can be shorter than the
        // others and need not line up with them. value() throws if such an arrival was sent
        // without a counter.
        if (carriesCounter(arrival.id)) counters.push_back(arrival.counter.value());
    }
    if (!counters.empty()) add(group, "Counter", fmt::join(counters, ","));
}

void addWall(pugi::xml_node stick, const Draft::Wall& wall) {
    add(stick, "Block1Row", wall.first.row);
    add(stick, "Block1Col", wall.first.column);
    add(stick, "Block2Row", wall.second.row);
    add(stick, "Block2Col", wall.second.column);
    add(stick, "IsBreakable", boolean(wall.hits > 0));
    // A wall with 0 hits gets no "Count" at all, just "False" above.
    if (wall.hits > 0) add(stick, "Count", wall.hits);
}

void addAtPath(pugi::xml_node parent, const std::string& path, const std::string& text) {
    const size_t slash = path.find('/');
    if (slash == path.npos) return add(parent, path, text);
    const std::string group = path.substr(0, slash);
    // An existing group is taken up again, so settings with the same first part end up in one
    // element. The path is split at its first slash only.
    const pugi::xml_node child = parent.child(group.c_str());
    add(child ? child : parent.append_child(group.c_str()), path.substr(slash + 1), text);
}

}  // namespace

std::string toXml(const Draft& draft) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Level");
    addGrid(root.append_child("Block"), "BlockTag", draft, cellCodeOf);
    addGrid(root.append_child("Candy"), "CandyTag", draft, pieceCodeOf);
    addColours(root, draft);
    add(root, "Mode", draft.timed ? "Time" : "Moves");
    add(root, draft.timed ? "TotalTime" : "NoOfMoves", 1);
    add(root, "Star", "0,0,0");
    addObjectives(root, draft);
    addArrivals(root, draft.arrivals);
    for (const Draft::Wall& wall : draft.walls) addWall(root.append_child("Stick"), wall);
    // Sorted by path, because `elements` is a map, so the order in which the mechanics set them
    // does not show in the document.
    for (const auto& [path, text] : draft.elements) addAtPath(root, path, text);

    std::ostringstream text;
    document.save(text, "  ", pugi::format_indent | pugi::format_no_declaration);
    return std::move(text).str();
}

}  // namespace puffmere::levels
