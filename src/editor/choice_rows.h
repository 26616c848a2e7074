// The rows of the editor's weighted lists: one table of rows a vocabulary, made from (family x colour), and one
// drawer for them all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/level_draft.h"
#include "engine/sdl/immediate_gui.h"

namespace puffmere::editor {

struct ChoiceRow {
    std::size_t id = 0;
    std::string label;
    // The colour count that a chosen row also edits, if any: its family and colour slot.
    std::optional<std::pair<CountFamily, std::size_t>> count;
    std::size_t position = id;  // its place in the list, which is its id but for the spider's webs
    std::string picture;        // one of the editor's named pictures, drawn beside the toggle
    std::string overlay;        // another drawn over it
};

// The negative surprises of a boss: the patterns, shells, the frog, the locks of the `locks` family and the layers.
std::vector<ChoiceRow> bossAttackRows(CountFamily locks);
// The positive surprises of a bug or a mystery: eight colours of each kind, and two single ones.
std::vector<ChoiceRow> positiveRows();
// The negative surprises of a bug or a mystery, whose locks count in the `locks` family.
std::vector<ChoiceRow> negativeRows(CountFamily locks);
// What a counter object leaves behind: the negative surprises with their locks, the layers and the wobblers.
std::vector<ChoiceRow> counterRows();
// The spider's webs, which the list shows out of their ids' order.
std::vector<ChoiceRow> spiderRows();

// Toggle, picture, "Prob" and weight for each row, and "Count" with its field for a row that has one, 25 apart in a
// scroll view at `area`, which a row fills from side to side where the view is 240 wide.
void drawChoiceRows(gui::Area area, const std::vector<ChoiceRow>& rows, Choice& choice, ColourCounts& counts,
                    Vec2& scroll);

}  // namespace puffmere::editor
