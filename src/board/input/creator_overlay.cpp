/*
 * Draws the creator's controls over a running level and acts on them as they are drawn.
 * GameEditor::toggle chooses between the small buttons and the level selector, from which the type
 * selector opens. Level jumps go through goToLevel, which writes the session and restarts play,
 * and types through setLevelType, so both kinds of typed text are checked in one place.
 */
#include "board/input/creator_overlay.h"

#include "board/objectives/score.h"
#include "board/outcome.h"
#include "core/constants.h"
#include "core/game_editor.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "engine/core/arithmetic.h"
#include "engine/render/screen.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

constexpr std::size_t longestText = 20;

struct TypeToggle {
    const char* type;
    gui::Area area;
};

constexpr TypeToggle typeToggles[]{
    {"Reguler", {0, 20, 60, 20}}, {"_SPL", {65, 20, 60, 20}}, {"_1", {130, 20, 60, 20}},
    {"_M", {0, 60, 60, 20}},      {"_MP", {65, 60, 60, 20}},  {"_H", {130, 60, 60, 20}},
};

// A separator, dot or colon would make the text more than one part of a file's name.
bool hasPathCharacters(std::string_view text) { return text.find_first_of("/\\.:") != text.npos; }

}  // namespace

void CreatorOverlay::goToLevel(std::string_view levelName, int step) {
    // Only the number before the first underscore counts: "25_2" with a step of 1 leads to level
    // 26.
    const std::optional<int> named = parseInt(levelName.substr(0, levelName.find('_')));
    if (!named || *named < 1 || hasPathCharacters(levelName)) return;
    // The sum stops at the largest int instead of wrapping, and a step back from level 1 plays
    // level 1 again.
    session().LevelNo = session().levelName = std::max(saturatingAdd(*named, step), 1);
    if (session().isSpecialEpisodeOpen) session().CurrentSpecialLevelNo = session().LevelNo;
    screens().restartGamePlay();
}

void CreatorOverlay::setLevelType(const std::string& type) {
    if (!hasPathCharacters(type)) GameEditor::LevelType = type;
}

const CreatorOverlay::Layout& CreatorOverlay::layout() { return Screen::landscape() ? landscape : portrait; }

void CreatorOverlay::onCreate() {
    // Without the creator nothing is registered to draw, and the record stays idle.
    if (!GameEditor::withCreator) return;
    typedLevel_ = std::to_string(session().levelName);
    const bool isKnown = std::ranges::count(typeToggles, GameEditor::LevelType, &TypeToggle::type) > 0;
    tickedType_ = isKnown ? GameEditor::LevelType : typeToggles[0].type;
    gui::show(this, [this] {
        if (live()) draw();
    });
}

void CreatorOverlay::draw() {
    // Beneath every popup: a popup's backdrop hides the level, and these with it.
    if (!windows().empty()) return;
    const Layout& at = layout();
    // Has to precede the controls, whose areas are in this canvas's units and not in pixels.
    gui::useCanvas(at.canvas);
    gui::panel(panelName);
    const std::string points = std::to_string(score().levelScore);
    if (!GameEditor::toggle) {
        if (gui::button(at.openSelector, "")) GameEditor::toggle = true;
        if (gui::button(at.skipToEnd, points)) outcome().skipedLevelCompleteProcess = true;
        return;
    }
    gui::window("Level Selector", windowRect, [this] { levelSelectorWindow(); });
    // Only shows the score: its click is ignored here, while the closed overlay's score button
    // skips to the end.
    gui::button(at.score, points);
    if (toggleLevelType) gui::window("Type Selector", windowRectLevelType, [this] { DoMyWindowLevelType(); });
}

void CreatorOverlay::levelSelectorWindow() {
    if (gui::button({130, 5, 20, 20}, "X")) GameEditor::toggle = false;
    if (gui::button({5, 30, 50, 20}, "Pre")) goToLevel(typedLevel_, -1);
    gui::textField({55, 30, 45, 20}, typedLevel_, longestText);
    if (gui::button({100, 30, 50, 20}, "Next")) goToLevel(typedLevel_, 1);
    if (gui::button({5, 55, 70, 20}, "Edit")) loadScene("GameEditor");
    if (gui::button({80, 55, 70, 20}, "Play")) goToLevel(typedLevel_);

    gui::label({5, 80, 80, 20}, "Level Type");
    // The field edits a copy, read afresh at each draw, so a refused text gives way to the old
    // type.
    if (std::string type = GameEditor::LevelType; gui::textField({80, 80, 60, 20}, type, longestText))
        setLevelType(type);
    if (gui::button({80, 105, 70, 20}, "Change")) toggleLevelType = true;
}

void CreatorOverlay::DoMyWindowLevelType() {
    for (const auto& [type, area] : typeToggles) {
        bool isOn = tickedType_ == type;
        if (!gui::toggle(area, type, isOn)) continue;
        // One remembered name makes the toggles exclusive: ticking another unticks the last.
        // Unticking leaves none ticked, but GameEditor::LevelType keeps its value.
        tickedType_ = isOn ? type : "";
        if (isOn) setLevelType(type);
    }
    if (gui::button({300, 0, 20, 20}, "X")) toggleLevelType = false;
}

}  // namespace puffmere
