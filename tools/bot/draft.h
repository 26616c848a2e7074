// A level document in the making, to which mechanics add themselves wherever there is room.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "level/cell_pos.h"
#include "level/settings/objective_settings.h"

namespace puffmere::bot {

// Codes and ids are the numbers of docs/level-format.md.
class Draft {
public:
    explicit Draft(std::uint64_t seed);

    int roll(int least, int most) { return chance_.range(least, most + 1); }
    int anyColour() { return chance_.pick(colours_); }
    // Reserves a rectangle that nothing else has, below the top row, and gives its top left cell.
    std::optional<CellPos> claim(int height = 1, int width = 1);

    void setCell(CellPos pos, int code) { cells_[pos] = code; }
    void scatterCells(int code, int count);
    void scatterPieces(int code, int count);
    // `counter` is for the ids that take one.
    void sendFromTop(int id, int count, int interval, std::optional<int> counter = {});

    void ask(Objective objective) { objectives_[objective] = true; }
    void order(int id, int count);

    // The first value of a setting stays; `append` adds to a list, which may lie in a group: "Orders/No".
    void set(const std::string& name, const std::string& value) { settings_.emplace(name, value); }
    void set(const std::string& name, int value) { set(name, std::to_string(value)); }
    void append(const std::string& name, int value);
    void addElement(const std::string& xml) { elements_ += xml; }

    std::string text() const;

    int rows = 0;
    int columns = 0;

private:
    std::string gridText(const std::string& element, const std::map<CellPos, int>& codes, int usual) const;
    std::string settingsText() const;

    engine::Random chance_;
    std::vector<int> colours_;
    std::set<CellPos> claimed_;
    std::map<CellPos, int> cells_;
    std::map<CellPos, int> pieces_;
    ObjectiveFlags objectives_;
    std::set<int> orders_;
    std::set<int> fromTop_;
    std::map<std::string, std::string> settings_;
    std::string elements_;
};

}  // namespace puffmere::bot
