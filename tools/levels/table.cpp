/*
 * Turns the campaign's table into text and back, one line for each row with its fields between
 * tabs. Both directions must keep the same order of columns.
 */
#include "levels/table.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

namespace puffmere::levels {
namespace {

// Indexed by the value of Edition, so the order here must follow the enumeration.
constexpr std::array<std::string_view, 5> suffixes{"", "_1", "_THM_1", "_THM_2", "_THM_3"};
constexpr std::string_view heading =
    "# level\trecipe\tshape\tseed\tpressure\tmoves\tstar1\tstar2\tstar3\tattempts\twin%\twinning seed\n";

std::istream& operator>>(std::istream& in, LevelId& id) {
    std::string suffix;
    // After 57 in "57_1" the next character is '_', so "_1" is read as the suffix. In a plain "57"
    // a tab follows, and the empty suffix means the regular edition.
    if (in >> id.number && in.peek() == '_') in >> suffix;
    const auto* found = std::ranges::find(suffixes, suffix);
    if (found == suffixes.end()) in.setstate(std::ios::failbit);
    id.edition = static_cast<Edition>(found - suffixes.begin());
    return in;
}

}  // namespace

std::string LevelId::name() const { return fmt::format("{}{}", number, suffixes.at(static_cast<size_t>(edition))); }

Table parseTable(std::string_view text) {
    Table table;
    std::istringstream lines{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        if (line.empty() || line.starts_with('#')) continue;
        Row& row = table.emplace_back();
        std::istringstream fields(line);
        fields >> row.id >> row.design.recipe >> row.design.shape >> row.design.seed >> row.design.pressure;
        fields >> row.terms.allowance >> row.terms.stars[0] >> row.terms.stars[1] >> row.terms.stars[2];
        fields >> row.attempts >> row.winPercent >> row.winningSeed;
        // A failed stream stays failed, so one test covers all the fields, an unknown suffix
        // included. Skipped lines count too, so the number is the one an editor shows.
        if (!fields) throw std::runtime_error(fmt::format("line {} of the campaign's table is not a row", lineNumber));
    }
    return table;
}

// The heading starts with '#', so parseTable skips it. The join fills three columns from one
// placeholder.
std::string toText(const Table& table) {
    std::string text(heading);
    for (const auto& [id, design, terms, attempts, winPercent, winningSeed] : table) {
        text += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", id.name(), design.recipe, design.shape,
                            design.seed, design.pressure, terms.allowance, fmt::join(terms.stars, "\t"), attempts,
                            winPercent, winningSeed);
    }
    return text;
}

}  // namespace puffmere::levels
