// The candy window's lists: the powers that surprise gifts hold, and the pieces that come in from the top.
#include <fmt/format.h>

#include "editor/board_edits.h"
#include "editor/level_editor.h"
#include "editor/pictures.h"

namespace puffmere::editor {
namespace {

using gui::Area;

// The weight field is placed from `toggle`, at its x + 35 and 25 wide, so an entry takes 60
// across; the columns stand 65 apart.
struct PowerEntry {
    const char* caption;  // where the picture is missing
    Area toggle;
    const char* picture;
};

// By list position; the file names these powers 1 to 4 and 9 to 11.
constexpr std::array<PowerEntry, 7> powerEntries{{{"|", {45, 77, 35, 20}, "Candy_6_Stripe_Up"},
                                                  {"-", {110, 77, 35, 20}, "Candy_6_Stripe_Side"},
                                                  {"W", {175, 77, 35, 20}, "Candy_6_Wrapper"},
                                                  {"B", {240, 77, 35, 20}, "butterfly"},
                                                  {"R", {305, 77, 35, 20}, "SpecialCandy"},
                                                  {"T+", {240, 102, 35, 20}, "Candy_6_TimeAdd"},
                                                  {"M+", {305, 102, 35, 20}, "Candy_6_MoveAdd"}}};

// What a row shows beyond its count and interval. Counter adds the row's own counter, and the two
// AddMove values add a number that the draft keeps outside the row. AutoBreak shows the interval
// under "Match" and a counter, both in narrow fields.
enum class TopExtra { None, Counter, PosAddMove, NegAddMove, AutoBreak };

// `kind` picks the entry of the draft's `top`, while the index in the list only sets the height:
// "ObjBreak Auto" stands at position 2 but edits `top[38]`. Reordering rows moves them on screen
// without changing what they edit.
struct TopRow {
    std::size_t kind;  // the code in the file, which is not the row's position
    std::string label;
    TopExtra extra = TopExtra::None;
    std::string icon;  // one of the editor's named pictures
};

// For the colour blasts alone; it ends in "Pnk" where the arrays further down have "Pink".
constexpr std::array<const char*, 7> shortColours{"Blue", "Orng", "Prpl", "Ylow", "Gren", "Red", "Pnk"};

// The order is the one on screen. There are 61 rows, though the codes run to 69: 2, 11, 39 to 44
// and 46 have none. `rowY` goes by position, so a row inserted before "Move Add" or "objA" also
// changes which rows the free lines follow.
const std::vector<TopRow>& topRows() {
    using enum TopExtra;
    // Built on the first call and kept until the program ends, so references to the rows stay good
    // between draws.
    static const std::vector<TopRow> rows = [] {
        std::vector<TopRow> all{{0, "Rainbow", None, "butterfly"},
                                {1, "ObjBreak", None, "Licorice"},
                                {38, "ObjBreak Auto", AutoBreak, "Licorice"},
                                {3, "Rock", None, "Rock"},
                                {4, "SpecialRock", None, "SpecialRock"},
                                {5, "Stripe H", None, "Candy_6_Stripe_Side"},
                                {6, "Stripe V", None, "Candy_6_Stripe_Up"},
                                {7, "Wrap", None, "Candy_6_Wrapper"},
                                {8, "Bomb", None, "Candy_6_Timer"},
                                {9, "Time Add", None, "Candy_6_TimeAdd"},
                                {10, "Move Add", None, "Candy_6_MoveAdd"}};
        // Seven kinds in the colours 1 to 7; `icon` takes the colour's number.
        const auto family = [&](std::size_t first, auto&& label, TopExtra extra, const char* icon) {
            // Codes count from `first`, pictures from 1: with `first` 12, n = 6 gives code 18 and
            // "Candy_7_Blast". `fmt::runtime` is needed because the pattern arrives as an
            // argument; a malformed one throws when the list is first built.
            for (std::size_t n = 0; n < 7; ++n)
                all.push_back({first + n, label(n), extra, fmt::format(fmt::runtime(icon), n + 1)});
        };
        family(12, [](std::size_t n) { return fmt::format("ClrBlst{}", shortColours[n]); }, Counter, "Candy_{}_Blast");
        constexpr std::array<const char*, 7> surprise{"Blue", "Orng", "Prpl", "Ylow", "Gren", "Red", "Pink"};
        family(19, [&](std::size_t n) { return fmt::format("SurpPow{}", surprise[n]); }, Counter, "Candy_{}_Selected");
        constexpr std::array<const char*, 7> keys{"Blue", "Orange", "Purple", "Yellow", "Green", "Red", "Pink"};
        family(26, [&](std::size_t n) { return fmt::format("Key{}", keys[n]); }, None, "Candy_{}_key");
        all.insert(all.end(), {{33, "Ingredient", None, "objFish"},
                               {34, "Dragon", None, "dragon-balloon"},
                               {35, "eggPos", PosAddMove, "eggPositive"},
                               {36, "eggNeg", NegAddMove, "eggNegative"},
                               {37, "objA", None, "teddy"},
                               {45, "2LayerShell", None, "Licorice2"},
                               {47, "counterObj", Counter, "counterObject"}});
        // The label ignores its number, so seven rows read "CandyBag" and only their pictures tell
        // the colours apart; "MysteryObj" works the same way.
        family(48, [](std::size_t) { return std::string("CandyBag"); }, None, "Candy_{}_bag1");
        constexpr std::array<const char*, 7> bunches{"Blue", "Orng", "Prpl", "Ylow", "Gren", "Red", "Pink"};
        family(55, [&](std::size_t n) { return fmt::format("BunchOf{}", bunches[n]); }, Counter, "Candy_{}");
        family(62, [](std::size_t) { return std::string("MysteryObj"); }, None, "Candy_{}_Mystery");
        all.push_back({69, "DoubleCounter", None, "doubleCounter"});
        return all;
    }();
    return rows;
}

// The list leaves a line free after "Move Add" and after "objA".
float rowY(std::size_t position) {
    // Positions count from 0: 10 lies at 250 and 11 at 300, 36 at 925 and 37 at 975.
    const std::size_t gaps = (position >= 11 ? 1 : 0) + (position >= 37 ? 1 : 0);
    return 25 * float(position + gaps);
}

}  // namespace

void LevelEditor::surprisePowerList() {
    gui::label({2, 70, 50, 20}, "Surprise");
    gui::label({2, 80, 40, 20}, "Power");
    Choice& powers = draft_.surprisePowers;
    // The same index picks the entry, its `chosen` flag and its weight, so a new order of
    // `powerEntries` would attach stored choices to other powers.
    for (std::size_t i = 0; i < powerEntries.size(); ++i) {
        const PowerEntry& entry = powerEntries[i];
        bool isOn = powers.chosen[i];
        gui::toggle(entry.toggle, creatorPicture(entry.picture), entry.caption, isOn);
        // Written back before the test below, so the weight field follows the toggle in the same
        // pass. Turning a power off leaves its weight text alone.
        powers.chosen[i] = isOn;
        if (isOn) gui::textField({entry.toggle.x + 35, entry.toggle.y, 25, 20}, powers.weights[i], 100);
    }
}

void LevelEditor::fromTopList() {
    LevelDraft& d = draft_;
    gui::toggle({235, 127, 100, 20}, "From Top", d.fromTop);
    if (!d.fromTop) return;
    // The content has to hold the last row and the widest one: position 60 lies at 1550 and ends
    // at 1570, and the rightmost field ends at 570. More rows need a greater height here.
    gui::scrollView({220, 160, 145, 120}, {580, 1600}, scrollPositions_[1], [&] {
        const std::vector<TopRow>& rows = topRows();
        for (std::size_t position = 0; position < rows.size(); ++position) {
            const TopRow& row = rows[position];
            FromTopKind& top = d.top[row.kind];
            const float y = rowY(position);
            gui::picture({95, y, 20, 20}, creatorPicture(row.icon));
            gui::toggle({0, y, row.kind == 47 ? 100.f : 95.f, 20}, row.label.c_str(), top.on);
            if (!top.on) continue;
            gui::label({120, y, 50, 20}, "Count");
            gui::textField({160, y, 25, 20}, top.count, 3);
            // This kind uses the same `interval` text as the others, only under another caption;
            // the `continue` keeps it from getting a second field for it.
            if (row.extra == TopExtra::AutoBreak) {
                gui::label({200, y, 60, 20}, "Match");
                gui::textField({250, y, 25, 20}, top.interval, 3);
                gui::label({290, y, 50, 20}, "Counter");
                gui::textField({345, y, 25, 20}, top.counter, 3);
                continue;
            }
            gui::label({200, y, 60, 20}, "Interval");
            gui::textField({250, y, 125, 20}, top.interval, 99);
            if (row.extra == TopExtra::Counter) {
                gui::label({390, y, 50, 20}, "Counter");
                gui::textField({445, y, 125, 20}, top.counter, 99);
            } else if (row.extra == TopExtra::PosAddMove || row.extra == TopExtra::NegAddMove) {
                // These moves belong to the draft itself, not to `top`. Only the two egg extras
                // reach this branch, so whatever is not PosAddMove is NegAddMove.
                gui::label({390, y, 60, 20}, "AddMove");
                gui::textField({445, y, 125, 20}, row.extra == TopExtra::PosAddMove ? d.eggPosAddMove : d.eggNegAddMove,
                               3);
            }
        }
    });
}

// Heights come from the same `rowY` as the drawn list, so they are measured inside its scrolled
// content, not from the window's edge.
std::vector<FromTopLine> fromTopLines() {
    std::vector<FromTopLine> lines;
    lines.reserve(topRows().size());
    for (std::size_t position = 0; position < topRows().size(); ++position)
        lines.push_back({topRows()[position].kind, rowY(position), topRows()[position].icon});
    return lines;
}

}  // namespace puffmere::editor
