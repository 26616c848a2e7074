/*
 * Builds a random level as text: a seed fixes the size and colours, callers then claim cells and
 * add codes, settings and objectives, and text() joins it all into one Level element. Claimed
 * cells are kept apart from the codes written to them. For settings the first value stays, which
 * lets text() fill in defaults last.
 */
#include "bot/draft.h"

#include <fmt/ranges.h>

#include "level/cell_code.h"

namespace puffmere::bot {
namespace {

constexpr int triesForRoom = 40;
constexpr int scoreOutOfReach = 5'000'000;

std::string element(std::string_view name, std::string_view text) {
    return fmt::format("<{0}>{1}</{0}>\n", name, text);
}

}  // namespace

Draft::Draft(std::uint64_t seed) : chance_(seed), colours_{1, 2, 3, 4, 5, 6, 7} {
    // The order of the rolls is part of what a seed means: another order gives another level.
    rows = roll(6, 9);
    columns = roll(6, 9);
    chance_.shuffle(colours_);
    // The list is shuffled, so cutting it leaves four or five random colours, none twice.
    colours_.resize(static_cast<std::size_t>(roll(4, 5)));
    set("ColorToDisplay/ProbCount", 99);
    // One entry for each colour number in turn: -1 for those in the level, 0 for the rest.
    for (int colour = 1; colour <= colourCount; ++colour)
        append("ColorToDisplay/Probability", std::ranges::count(colours_, colour) > 0 ? -1 : 0);
}

std::optional<CellPos> Draft::claim(int height, int width) {
    for (int tries = 0; tries < triesForRoom; ++tries) {
        // Row 0 is left out. With 6 rows and a height of 2 the corner falls in rows 1 to 4, so the
        // rectangle ends on row 5 at the latest.
        const CellPos corner{roll(1, rows - height), roll(0, columns - width)};
        std::vector<CellPos> area;
        area.reserve(static_cast<std::size_t>(height) * width);
        for (int index = 0; index < height * width; ++index)
            area.push_back(corner + CellPos{index / width, index % width});
        if (std::ranges::any_of(area, [this](CellPos pos) { return claimed_.contains(pos); })) continue;
        claimed_.insert(area.begin(), area.end());
        return corner;
    }
    return std::nullopt;
}

void Draft::scatterCells(int code, int count) {
    while (count-- > 0) {
        if (const auto pos = claim()) cells_[*pos] = code;
    }
}

// Now and then a piece starts under a cover that is there already.
void Draft::scatterPieces(int code, int count) {
    while (count-- > 0) {
        const CellPos anywhere{roll(1, rows - 1), roll(0, columns - 1)};
        // The test with contains must come first, since the subscript would add a code 0 for a
        // cell without one.
        const bool isFreeCover = cells_.contains(anywhere) && !pieces_.contains(anywhere) &&
                                 layersOf(static_cast<CellCode>(cells_[anywhere])).holdsPiece;
        if (const auto pos = isFreeCover ? anywhere : claim()) pieces_[*pos] = code;
    }
}

void Draft::sendFromTop(int id, int count, int interval, std::optional<int> counter) {
    // Only the first call for an id counts. No, Counts and Interval grow together, entry for
    // entry; Counter may be shorter, as it grows only when a counter is given.
    if (!fromTop_.insert(id).second) return;
    append("FromTop/No", id);
    append("FromTop/Counts", count);
    append("FromTop/Interval", interval);
    if (counter) append("FromTop/Counter", *counter);
}

void Draft::order(int id, int count) {
    if (!orders_.insert(id).second) return;
    ask(Objective::Orders);
    append("Orders/No", id);
    append("Orders/Counts", count);
}

void Draft::append(const std::string& name, int value) {
    std::string& list = settings_[name];
    list += fmt::format("{}{}", list.empty() ? "" : ",", value);
}

std::string Draft::gridText(const std::string& name, const std::map<CellPos, int>& codes, int usual) const {
    std::string text;
    for (int row = 0; row < rows; ++row) {
        std::vector<int> line(static_cast<std::size_t>(columns), usual);
        for (const auto& [pos, code] : codes) {
            if (pos.row == row) line[static_cast<std::size_t>(pos.column)] = code;
        }
        text += element(name, fmt::to_string(fmt::join(line, ",")));
    }
    return text;
}

std::string Draft::settingsText() const {
    std::string text;
    std::map<std::string, std::string> groups;
    for (const auto& [name, value] : settings_) {
        // Without a slash, npos + 1 wraps round to 0 and the whole name is kept. "Orders/No"
        // becomes No inside an Orders element.
        const std::size_t slash = name.find('/');
        (slash == name.npos ? text : groups[name.substr(0, slash)]) += element(name.substr(slash + 1), value);
    }
    for (const auto& [name, members] : groups) text += element(name, members);
    return text;
}

std::string Draft::text() const {
    // The copy takes the random state along, so calling this twice rolls the same NoOfMoves and
    // leaves the draft as it was.
    Draft whole = *this;
    if (!objectives_.any()) whole.ask(Objective::Score);
    std::vector<std::string_view> flags;
    flags.reserve(whole.objectives_.flags.size());
    for (const bool flag : whole.objectives_.flags) flags.push_back(flag ? "True" : "False");
    whole.set("Objectives", fmt::to_string(fmt::join(flags, ",")));
    whole.set("TargetScore", scoreOutOfReach);
    whole.set("NoOfColors", static_cast<int>(colours_.size()));
    whole.set("Star", "0,0,0");
    whole.set("Mode", "Moves");
    whole.set("NoOfMoves", whole.roll(12, 22));
    return element("Level", gridText("BlockTag", cells_, number(CellCode::Plain)) + gridText("CandyTag", pieces_, 0) +
                                whole.settingsText() + elements_);
}

}  // namespace puffmere::bot
