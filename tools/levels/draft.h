// A level in the making: the board and the settings to which each mechanic of a recipe adds its part.
#pragma once

#include <fmt/ranges.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "level/cell_code.h"
#include "level/cell_pos.h"
#include "level/from_top_id.h"
#include "level/piece_kind.h"
#include "level/settings/objective_settings.h"
#include "levels/shapes.h"

namespace puffmere::levels {

using Cells = std::vector<CellPos>;

// This draft cannot take what a mechanic wants to add; another draw may.
struct NoRoom : std::exception {};

struct DraftCell {
    CellLayers layers{.holdsPiece = true};
    bool stopsPieces = false;  // of a gap
    PieceSpec piece;
    bool sharesColour = false;  // with all the others that do
    bool caged = false;         // by a bird or a ring
    bool staysOpen = false;     // it takes jelly, but no cover and no piece

    bool isGap() const { return layers.cover == Cover::Gap; }
    bool isOpen() const { return layers.cover == Cover::None && !caged; }
    bool hasBalloon() const { return isOpen() && layers.holdsPiece && piece == PieceSpec{} && !sharesColour; }
    bool isVacant() const { return hasBalloon() && !staysOpen; }
};

// How a piece takes part in the fall.
enum class Footing { Falls, LetsPass, Blocks };
Footing footingOf(const PieceSpec& piece);

class Draft {
public:
    // `progress` is the level up to which the player knows the mechanics.
    Draft(const Outline& outline, int progress, int pressure, std::uint64_t seed);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool contains(CellPos pos) const {
        return pos.row >= 0 && pos.row < rows_ && pos.column >= 0 && pos.column < columns_;
    }
    // Beyond the edge there are gaps.
    const DraftCell& at(CellPos pos) const;
    DraftCell& edit(CellPos pos) { return cells_.at(static_cast<size_t>(pos.row) * columns_ + pos.column); }
    CellPos mirrored(CellPos pos) const { return {pos.row, columns_ - 1 - pos.column}; }
    // Row by row, without the gaps.
    Cells cellsWhere(const std::function<bool(CellPos)>& test) const;
    // The cells of a column, without the gaps, from the top.
    Cells column(int index) const;
    // The number of cells above it in its column.
    int depthOf(CellPos pos) const;
    // The cells that new pieces reach while every obstacle still stands.
    Cells fedCells() const;

    // From `least` at the lowest pressure to `most` at the highest.
    int byPressure(int least, int most) const;
    // The same, and less for a mechanic that shares the level with others.
    int amount(int least, int most) const;
    // The n-th of the level's colours, round and round. The first ones are those that the objectives ask for.
    Colour colour(int index) const { return colours[static_cast<size_t>(index) % colours.size()]; }

    // Objectives. They are dropped while the mechanic at work only stands in the way.
    void ask(Objective objective);
    void order(OrderId id, int count = 0);
    int objectiveRows() const;

    struct Arrival {
        FromTopId id;
        int count;
        int interval;
        std::optional<int> counter;
    };
    static constexpr int endless = 99;
    void sendFromTop(const PieceSpec& piece, int count, int interval, std::optional<int> counter = {});

    // Elements of the document, by their paths: "SwipeRow/RowId". Appending makes a list.
    void set(const std::string& path, const auto& value) { elements[path] = fmt::format("{}", value); }
    void append(const std::string& path, const auto& item, char separator = ',') {
        std::string& list = elements[path];
        list += list.empty() ? fmt::format("{}", item) : fmt::format("{}{}", separator, item);
    }

    struct Wall {
        CellPos first, second;
        int hits;  // 0 for one that never breaks
    };

    const int progress;
    const int pressure;
    engine::Random random;
    std::vector<Colour> colours;
    std::optional<Colour> scarceAtFirst;
    bool timed = false;
    ObjectiveFlags objectives;
    std::vector<OrderSetup> orders;
    std::vector<Arrival> arrivals;
    std::vector<Wall> walls;
    std::map<std::string, std::string> elements;

    // The part of the mechanic at work.
    float share = 1;
    bool isAskedFor = true;

private:
    int rows_;
    int columns_;
    std::vector<DraftCell> cells_;
};

// The level's document, with an allowance and stars that are still to be filled in.
std::string toXml(const Draft& draft);

}  // namespace puffmere::levels
