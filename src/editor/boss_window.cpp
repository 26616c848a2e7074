// The two boss windows, twins that differ in their fields, a few captions and the second boss's dart attacks.
#include <fmt/format.h>

#include "editor/choice_rows.h"
#include "editor/level_editor.h"
#include "editor/level_writer.h"

namespace puffmere::editor {
namespace {

// Entry 0 belongs to colour slot 1. The toggles below index this list, so it needs a label for
// each slot after the first, in slot order.
constexpr const char* hitColourLabels[]{"Blue", "Orange", "Perple", "Yellow", "Green", "Red", "Pink"};

}  // namespace

void LevelEditor::bossWindow(bool second) {
    LevelDraft& d = draft_;
    Boss& boss = second ? d.boss2 : d.boss1;
    bool& used = d.objective(second ? Objective::Boss2 : Objective::Boss1);
    const char* name = second ? "Boss2" : "Boss";
    // The toggle writes through `used` into the draft, and the test below sees the change in the
    // same call. Switching the boss off hides the fields but keeps their values.
    gui::toggle({5, 2, 100, 20}, fmt::format("{} Mode", name).c_str(), used);
    if (used) {
        // Each table is built once and kept between calls. The bosses need separate ones because
        // their count families differ.
        static const std::vector<ChoiceRow> firstRows = bossAttackRows(CountFamily::LockFromBoss);
        static const std::vector<ChoiceRow> secondRows = bossAttackRows(CountFamily::LockFromBoss2);
        drawChoiceRows({5, 30, 240, 230}, second ? secondRows : firstRows, boss.surprise, d.counts, scrollPosition_);
        bossNotice({365, 30, 113, 12}, 20);
        // Over a field of a whole number, while it holds something else.
        const std::pair<float, const std::string*> numbers[]{{90, &boss.attackInterval}, {220, &boss.health}};
        // This only warns: the text stays in the draft as typed, and an empty field gets no
        // warning.
        for (const auto& [x, text] : numbers) {
            if (!text->empty() && !isWholeNumber(*text)) gui::label({x, 286, 100, 13}, "not a number");
        }
        gui::label({2, 300, 100, 20}, "Attack Interval");
        gui::textField({90, 300, 30, 20}, boss.attackInterval, 2);
        gui::label({132, 300, 100, 20}, fmt::format("{} Health", name).c_str());
        gui::textField({220, 300, 100, 20}, boss.health, 10);
        gui::label({280, 5, 150, 20}, fmt::format("Colors To Hit {}", name).c_str());
        // Slot 0 has no toggle. Slot 1 shows "Blue" at y 30 and slot 2 "Orange" at y 55.
        for (std::size_t colour = 1; colour < colourSlots; ++colour)
            gui::toggle({280, 5 + 25 * float(colour), 80, 20}, hitColourLabels[colour - 1], boss.hitColours[colour]);
        if (second) {
            gui::label({255, 210, 150, 20}, "Dart Probablity");
            // The ids index both `chosen` and `weights`, and they set the height too: 1 gives y
            // 230 and 2 gives y 255.
            const std::pair<std::size_t, const char*> attacks[]{{1, "Sticky"}, {2, "TNT"}};
            for (const auto& [id, label] : attacks) {
                const float y = 205 + 25 * float(id);
                // The toggle changes a local copy, so the press is lost without the write back
                // after it.
                bool on = d.dartAttack.chosen[id];
                gui::toggle({255, y, 60, 20}, label, on);
                d.dartAttack.chosen[id] = on;
                if (!on) continue;
                gui::label({315, y, 60, 20}, "Prob");
                // A reference, so the check after the field sees what was typed in this call.
                const std::string& weight = d.dartAttack.weights[id];
                gui::textField({350, y, 60, 20}, d.dartAttack.weights[id], 3);
                if (!weight.empty() && !isNumberText(weight)) gui::label({412, y, 60, 20}, "wrong");
                if (id != 2) continue;
                // What each piece that the TNT attack turns into a counter starts from.
                gui::label({315, y + 20, 60, 20}, "Count");
                gui::textField({350, y + 20, 60, 20}, d.boss2TntCount, 3);
                if (!d.boss2TntCount.empty() && !isWholeNumber(d.boss2TntCount))
                    gui::label({412, y + 20, 60, 20}, "wrong");
            }
        }
    }
    // Stands outside the block above, so the window can be left while the boss is off.
    if (gui::button(second ? gui::Area{360, 300, 80, 20} : gui::Area{340, 285, 80, 20}, "Back")) press("Back");
}

}  // namespace puffmere::editor
