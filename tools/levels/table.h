// The campaign's table: one row for every level, with what it is made from and what was measured on it.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace puffmere::levels {

enum class Edition { Regular, Easier, Theme1, Theme2, Theme3 };

struct LevelId {
    Edition edition = Edition::Regular;
    int number = 1;

    // "57", "57_1" or "12_THM_2".
    std::string name() const;
    std::string fileName() const { return "Level-" + name() + ".xml"; }
    bool isTheme() const { return edition >= Edition::Theme1; }
    auto operator<=>(const LevelId&) const = default;
};

// All that the generator needs to make a level's board and objectives.
struct Design {
    static constexpr int leastPressure = 1;
    static constexpr int mostPressure = 9;

    std::string recipe;  // mechanics joined by +, the leading one first
    std::string shape;
    std::uint64_t seed = 1;
    int pressure = 5;  // how much there is to do
};

// What a level allows and what it pays.
struct Terms {
    int allowance = 0;  // moves, or seconds on a timed level
    std::array<int, 3> stars{};
};

struct Row {
    LevelId id;
    Design design;
    Terms terms;
    int attempts = 0;  // 0 until the level has been measured
    int winPercent = 0;
    std::uint64_t winningSeed = 0;
};

using Table = std::vector<Row>;

// Throws with the number of the first line that is not a row.
Table parseTable(std::string_view text);
std::string toText(const Table& table);

}  // namespace puffmere::levels
