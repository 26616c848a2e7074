// The small windows of the special board objects: bubble fish, colour generator, beetle, power charger, colour
// sucker and double counter box. All but the last are a table of labelled fields, some shown under a toggle.
#include "editor/level_editor.h"
#include "editor/pictures.h"

namespace puffmere::editor {
namespace {

using gui::Area;
using D = LevelDraft;

// One labelled text of the draft. Entries that leave out shownWith are shown at all times.
struct Field {
    const char* label;
    Area labelArea, fieldArea;
    // A pointer to a member, so the shared table names a text without being bound to one draft.
    std::string D::* text;
    std::size_t longest;
    bool D::* shownWith = nullptr;  // shown only while this toggle is on
};

struct Toggle {
    const char* caption;
    Area area;
    bool D::* flag;
};

// All that specialObjectWindow needs to draw one screen; a new window of this sort takes only a
// new entry in fieldWindows.
struct FieldWindow {
    LevelEditor::Screen screen;
    std::vector<Toggle> toggles;
    std::vector<Field> fields;
    Area reset, menu;
    // A plain function pointer, so the lambdas in the table can capture nothing and get the draft
    // as their argument.
    void (*resetFields)(D&);
};

const std::vector<FieldWindow>& fieldWindows() {
    using S = LevelEditor::Screen;
    // The power charger has its own places for these buttons, further right, because this Reset
    // would overlap the picture at 150, 280 in its list of power ids.
    constexpr Area reset{150, 285, 80, 20}, menu{250, 285, 80, 20};
    static const std::vector<FieldWindow> windows{
        {S::BubbleFish,
         {{"Fish From Top", {5, 30, 120, 20}, &D::bubbleFishFromTop}},
         {{"fish Move:", {5, 5, 100, 20}, {80, 5, 30, 20}, &D::bubbleFishMove, 2},
          {"Fish Count:", {5, 55, 100, 20}, {100, 55, 30, 20}, &D::topBubbleFishCounter, 2, &D::bubbleFishFromTop},
          {"Fish Interval:", {5, 80, 100, 20}, {100, 80, 30, 20}, &D::topBubbleFishInterval, 2, &D::bubbleFishFromTop},
          {"Fish Add Move:",
           {5, 105, 100, 20},
           {100, 105, 30, 20},
           &D::topBubbleFishAddMove,
           2,
           &D::bubbleFishFromTop}},
         reset,
         menu,
         [](D& d) {
             // Turning the toggle off hides the three fields that depend on it. Their texts are
             // left as they are and show again when it is turned on.
             d.bubbleFishFromTop = false;
             d.bubbleFishMove = "0";
         }},
        {S::ColourGenerator,
         {},
         {{"Count :", {5, 5, 100, 20}, {80, 5, 50, 20}, &D::colorGeneratorCount, 99}},
         reset,
         menu,
         [](D& d) { d.colorGeneratorCount = "0"; }},
        {S::Beetle,
         {},
         {{"BeetleMoveCount :", {5, 5, 120, 20}, {125, 5, 50, 20}, &D::beetleMoveCount, 99}},
         reset,
         menu,
         [](D& d) { d.beetleMoveCount = "0"; }},
        {S::PowerCharger,
         {},
         {{"Object Counter", {10, 10, 120, 20}, {10, 35, 170, 20}, &D::powerChargerCounters, 99},
          {"Power Inside", {10, 80, 110, 20}, {10, 105, 170, 20}, &D::powerChargerPowers, 99}},
         {300, 290, 80, 20},
         {390, 290, 80, 20},
         [](D& d) { d.powerChargerCounters = d.powerChargerPowers = ""; }},
        {S::ColourSuck,
         {{"Use In Game", {5, 5, 100, 20}, &D::useSuckingObject}},
         {{"Colors To Suck : ", {5, 30, 100, 20}, {110, 25, 40, 20}, &D::suckCount, 2, &D::useSuckingObject},
          {"Interval : ", {5, 55, 100, 20}, {110, 50, 40, 20}, &D::colorSuckObjectInterval, 2, &D::useSuckingObject}},
         reset,
         menu,
         [](D& d) { d.useSuckingObject = false; }},
    };
    return windows;
}

// Colour numbers start at 1, so colour 1 is entry 0. With seven names here, colourSlots must not
// be above 8.
constexpr const char* doubleCounterColours[]{"Blue", "Orange", "Perple", "Yellow", "Green", "Red", "Pink"};

}  // namespace

void LevelEditor::specialObjectWindow() {
    if (screen_ == Screen::DoubleCounter) {
        // Slot 0 has no line in the window. Colour 1 stands at y 30 and colour 7 at 30 + 25 * 6 =
        // 180.
        for (std::size_t colour = 1; colour < colourSlots; ++colour) {
            DoubleCounterColour& entry = draft_.doubleCounter[colour];
            const float y = 30 + 25 * float(colour - 1);
            gui::toggle({5, y, 80, 20}, doubleCounterColours[colour - 1], entry.on);
            // Chance and count stay in the draft while a colour is off; they are only not drawn.
            if (!entry.on) continue;
            gui::textField({95, y, 30, 20}, entry.chance, 3);
            gui::textField({135, y, 30, 20}, entry.count, 2);
        }
        // Takes the values from a fresh draft, so the defaults are written in one place, the draft
        // itself. Slot 0 is reset too.
        if (gui::button({150, 285, 80, 20}, "Reset")) draft_.doubleCounter = LevelDraft().doubleCounter;
        if (gui::button({250, 285, 80, 20}, "Menu")) press("Extra");
        return;
    }
    for (const FieldWindow& window : fieldWindows()) {
        // Each screen stands once in the table, so at most one window is drawn; a screen that is
        // not in it draws nothing here.
        if (window.screen != screen_) continue;
        // Drawn before the fields, so that a click on a toggle shows or hides its fields in the
        // same draw.
        for (const Toggle& toggle : window.toggles) gui::toggle(toggle.area, toggle.caption, draft_.*toggle.flag);
        for (const Field& field : window.fields) {
            if (field.shownWith && !(draft_.*field.shownWith)) continue;
            gui::label(field.labelArea, field.label);
            gui::textField(field.fieldArea, draft_.*field.text, field.longest);
        }
        // Comes after the fields, so the reset values are first seen in the next draw.
        if (gui::button(window.reset, "Reset")) window.resetFields(draft_);
        if (gui::button(window.menu, "Menu")) press("Extra");
    }
    // The power charger alone goes on, to a list of ids below the fields that the table has drawn.
    if (screen_ != Screen::PowerCharger) return;
    // What the numbers of "Power Inside" stand for.
    gui::label({5, 255, 200, 20}, "Power Ids");
    const std::tuple<const char*, Area, const char*> powers[]{{"1", {20, 280, 20, 20}, "Candy_6_Stripe_Up"},
                                                              {"2", {80, 280, 30, 20}, "Candy_6_Stripe_Side"},
                                                              {"3", {150, 280, 20, 20}, "Candy_6_Wrapper"}};
    for (const auto& [id, picture, sprite] : powers) {
        // The id stands 15 to the left of its picture: for the second, at 80 - 15 = 65.
        gui::label({picture.x - 15, 280, 20, 20}, id);
        gui::picture(picture, creatorPicture(sprite));
    }
}

}  // namespace puffmere::editor
