// The windows of the gummies, the positive areas and the shell generators: fifteen numbered places each.
#include "editor/level_editor.h"
#include "editor/pictures.h"

namespace puffmere::editor {
namespace {

// The header's area is in window coordinates, while x counts from the left of the scrolled
// content, so the headers stay put while the rows move.
struct Column {
    const char* header;
    gui::Area headerArea;
    float x, width;
    std::size_t longest;
};

// A column's position in the list is also its index in a row of places, so reordering the columns
// would change which stored value each one edits.
struct PlacementKind {
    Placements LevelDraft::* places;
    std::vector<Column> columns;
};

// Screens other than Gummies and Areas get the shells. The tables are built once and point at
// members, not at a draft, so they serve whichever draft the window holds.
const PlacementKind& kindOf(LevelEditor::Screen screen) {
    using S = LevelEditor::Screen;
    static const PlacementKind gummies{&LevelDraft::gummies,
                                       {{"Row", {50, 20, 30, 20}, 50, 30, 2},
                                        {"Col", {100, 20, 30, 20}, 100, 30, 2},
                                        {"Id", {150, 20, 60, 20}, 150, 30, 2}}};
    static const PlacementKind areas{&LevelDraft::areas,
                                     {{"Row", {50, 20, 30, 20}, 50, 30, 2},
                                      {"Col", {100, 20, 30, 20}, 100, 30, 2},
                                      {"width", {150, 20, 60, 20}, 150, 30, 2},
                                      {"height", {200, 20, 60, 20}, 200, 30, 2}}};
    static const PlacementKind shells{&LevelDraft::shells,
                                      {{"OnCount", {100, 20, 70, 20}, 105, 30, 2},
                                       {"ThrowCount", {200, 20, 70, 25}, 205, 30, 2},
                                       {"Shell Pro", {300, 20, 70, 25}, 305, 50, 6}}};
    return screen == S::Gummies ? gummies : screen == S::Areas ? areas : shells;
}

}  // namespace

void LevelEditor::placementWindow() {
    const PlacementKind& kind = kindOf(screen_);
    // A reference into the draft: the fields and Reset below change the level draft directly, with
    // no step that applies them.
    Placements& places = draft_.*kind.places;
    // Leaves room on the right for the board copy, which starts at x 262, beyond the 245 of the
    // narrower view.
    const bool onBoard = screen_ != Screen::Shells;  // gummies and areas are shown on a copy of the board
    for (const Column& column : kind.columns) gui::label(column.headerArea, column.header);
    // Fifteen rows of 20 would run past the window's lower edge, so they scroll.
    gui::scrollView({0, 40, onBoard ? 245.f : 380.f, 270}, {onBoard ? 235.f : 360.f, 20 * float(placementSlots)},
                    scrollPosition_, [&] {
                        for (std::size_t slot = 0; slot < placementSlots; ++slot) {
                            // Counted inside the scrolled content: place 14, the last of fifteen,
                            // lies at 280 and ends at 300, beyond the view's height of 270.
                            const float y = 20 * float(slot);
                            gui::label({5, y, 45, 20}, "Place");
                            for (std::size_t i = 0; i < kind.columns.size(); ++i) {
                                const Column& column = kind.columns[i];
                                gui::textField({column.x, y, column.width, 20}, places.rows[slot][i], column.longest);
                            }
                        }
                    });
    if (screen_ == Screen::Shells) {
        if (gui::button({310, 5, 80, 20}, "Reset")) places = Placements();
        if (gui::button({10, 5, 80, 20}, "Back")) press("Extra");
        if (gui::button({400, 5, 80, 20}, "Menu")) press("Menu");
        // The shells have no board copy, check button or powers, so the rest is left to the two
        // other screens.
        return;
    }
    innerGrid({262, 45, 200, 200});
    if (gui::button({400, 5, 80, 20}, "check")) press("check");
    if (gui::button({310, 5, 80, 20}, "Reset")) {
        places = Placements();
        // The powers belong to the areas alone. The new Choice is given the old count, so that the
        // loop below still finds as many powers.
        if (screen_ == Screen::Areas) draft_.areaPowers = Choice(draft_.areaPowers.chosen.size());
    }
    // Captioned Menu, but it presses "Extra", as Back does in the shells window.
    if (gui::button({220, 5, 80, 20}, "Menu")) press("Extra");
    if (screen_ != Screen::Areas) return;
    // The powers that the positive areas hand out, with their chances.
    gui::label({250, 255, 200, 20}, "Power Probablity");
    static constexpr const char* powers[]{"Candy_6_Stripe_Up", "Candy_6_Stripe_Side", "Candy_6_Wrapper", "butterfly",
                                          "Candy_1_Wrapper_Plus"};
    Choice& chances = draft_.areaPowers;
    // Stops at the shorter of the two lists. The weights are read by the same index, so they must
    // be at least as long as the part of chosen that is shown.
    for (std::size_t power = 0; power < std::size(powers) && power < chances.chosen.size(); ++power) {
        const std::size_t line = power / 3;
        const float x = 250 + 65 * float(power % 3), y = 275 + 20 * float(line);
        bool on = chances.chosen[power];
        gui::toggle({x, y, 35, 20}, creatorPicture(powers[power]), std::to_string(power + 1).c_str(), on);
        chances.chosen[power] = on;
        // Uses the value just toggled, so the field comes and goes in the same draw. The weight's
        // text is kept while the power is off.
        if (on) gui::textField({x + 35, y, 25, 20}, chances.weights[power], 100);
    }
}

}  // namespace puffmere::editor
