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

void addColours(std::vector<ChoiceRow>& rows, const char* kind, std::optional<CountFamily> family = {}) {
    for (std::size_t colour = 0; colour < colourSlots; ++colour) {
        std::string label = fmt::format("{} {}", colourLabels[colour], kind);
        if (label == "Normal Key") label = "Norma Key";  // the captions as the designers know them
        if (label == "Purple Cross") label = "Purpe Cross";
        const std::size_t id = rows.size();
        rows.push_back({id, label, family ? std::optional(std::pair{*family, colour}) : std::nullopt});
    }
}

void addSingles(std::vector<ChoiceRow>& rows, std::initializer_list<const char*> labels) {
    for (const char* label : labels) {
        const std::size_t id = rows.size();
        rows.push_back({id, label});
    }
}

std::vector<ChoiceRow> patternsAndLocks(CountFamily locks) {
    std::vector<ChoiceRow> rows;
    for (const char* label : patternLabels) addSingles(rows, {label});
    addColours(rows, "Lock", locks);
    return rows;
}

}  // namespace

std::vector<ChoiceRow> bossAttackRows(CountFamily locks) {
    std::vector<ChoiceRow> rows = patternsAndLocks(locks);
    addSingles(rows, {"oneLayer", "twoLayer", "threeLayer", "fourLayer", "fiveLayer", "sixLayer", "2LayerShell"});
    return rows;
}

std::vector<ChoiceRow> positiveRows() {
    using F = CountFamily;
    std::vector<ChoiceRow> rows;
    addColours(rows, "Balloon");
    addSingles(rows, {"Rainbow Balloon"});
    addColours(rows, "StripeR");
    addColours(rows, "Bomb");
    addColours(rows, "Move", F::Move);
    addColours(rows, "HonCom", F::Hc);
    addColours(rows, "Gift", F::Gift);
    addColours(rows, "Key");
    addColours(rows, "Time", F::Time);
    addSingles(rows, {"Dragon Ball"});
    addColours(rows, "Cross");
    addColours(rows, "StripeH");
    addColours(rows, "StripeV");
    return rows;
}

std::vector<ChoiceRow> negativeRows(CountFamily locks) {
    std::vector<ChoiceRow> rows = patternsAndLocks(locks);
    addSingles(rows, {"2LayerShell"});
    return rows;
}

std::vector<ChoiceRow> counterRows() {
    std::vector<ChoiceRow> rows = patternsAndLocks(CountFamily::LockCounter);
    addSingles(rows, {"One Layer", "Two Layer", "Three Layer", "Four Layer", "Five Layer", "Six Layer"});
    for (std::size_t colour = 1; colour < colourSlots; ++colour) {
        const std::size_t id = rows.size();
        rows.push_back({id, fmt::format("Wobble {}", colourLabels[colour])});
    }
    addSingles(rows, {"Wobble Random", "Double Shell"});
    return rows;
}

std::vector<ChoiceRow> spiderRows() {
    return {{1, "Web 2x2", std::nullopt, 0},
            {3, "Web H", std::nullopt, 1},
            {5, "Web V", std::nullopt, 2},
            {0, "Web", std::nullopt, 3}};
}

void drawChoiceRows(gui::Area area, float pageWidth, const std::vector<ChoiceRow>& rows, Choice& choice,
                    ColourCounts& counts, Vec2& scroll) {
    float bottom = 0;
    for (const ChoiceRow& row : rows) bottom = std::max(bottom, rowHeight * float(row.position + 1));
    gui::scrollView(area, {pageWidth, bottom}, scroll, [&] {
        for (const ChoiceRow& row : rows) {
            if (row.id >= choice.chosen.size()) continue;
            const float y = rowHeight * float(row.position);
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
