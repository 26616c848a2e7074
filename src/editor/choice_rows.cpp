#include "editor/choice_rows.h"

#include <fmt/format.h>

namespace puffmere::editor {
namespace {

constexpr const char* colourLabels[colourSlots]{"Normal", "Blue", "Orange", "Purple", "Yellow", "Green", "Red", "Pink"};
constexpr float rowHeight = 25;

constexpr const char* patternLabels[]{"Space",   "2s-2j-c", "2s-1j-c", "2s-0j-c", "1s-2j-c", "1s-1j-c",
                                      "1s-0j-c", "2s-2j-e", "2s-1j-e", "2s-0j-e", "1s-2j-e", "1s-1j-e",
                                      "1s-0j-e", "W-2j",    "W-1j",    "W-0j",    "2j-c",    "1j-c",
                                      "2j-e",    "1j-e",    "Shell",   "Frog"};

}  // namespace

std::vector<ChoiceRow> bossAttackRows(CountFamily locks) {
    std::vector<ChoiceRow> rows;
    for (const char* label : patternLabels) rows.push_back({rows.size(), label, std::nullopt});
    for (std::size_t colour = 0; colour < colourSlots; ++colour)
        rows.push_back({rows.size(), fmt::format("{} Lock", colourLabels[colour]), std::pair{locks, colour}});
    for (const char* label :
         {"oneLayer", "twoLayer", "threeLayer", "fourLayer", "fiveLayer", "sixLayer", "2LayerShell"})
        rows.push_back({rows.size(), label, std::nullopt});
    return rows;
}

void drawChoiceRows(gui::Area area, float pageWidth, const std::vector<ChoiceRow>& rows, Choice& choice,
                    ColourCounts& counts, Vec2& scroll) {
    float bottom = 0;
    for (const ChoiceRow& row : rows) bottom = std::max(bottom, rowHeight * float(row.id + 1));
    gui::scrollView(area, {pageWidth, bottom}, scroll, [&] {
        for (const ChoiceRow& row : rows) {
            if (row.id >= choice.chosen.size()) continue;
            const float y = rowHeight * float(row.id);
            bool on = choice.chosen[row.id];
            gui::toggle({0, y, 120, 20}, row.label.c_str(), on);
            choice.chosen[row.id] = on;
            if (!on) continue;
            gui::label({130, y, 30, 20}, "Prob");
            gui::textField({165, y, 25, 20}, choice.weights[row.id], 3);
            if (!row.count) continue;
            gui::label({205, y, 40, 20}, "Count");
            gui::textField({250, y, 25, 20}, counts[std::size_t(row.count->first)][row.count->second], 3);
        }
    });
}

}  // namespace puffmere::editor
