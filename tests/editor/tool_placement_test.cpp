// The creator build's tools over the game: they lie where the game shows nothing that a designer would miss.
#include <fmt/format.h>

#include "board/input/creator_overlay.h"
#include "core/game_editor.h"
#include "editor/copy_levels.h"
#include "layout/orientation_detector.h"
#include "support/drive.h"

namespace puffmere::editor {
namespace {

using testing::IsEmpty;

// The game's texts and buttons, and the pictures that its texts stand on, that any of the areas, on their canvas
// stretched over the window, would cover.
std::vector<std::string> coveredBy(const std::vector<gui::Area>& areas, const Json& ui,
                                   Vec2 canvas = gui::referenceSize, Vec2 window = {640, 960}) {
    const Vec2 stretch = window / canvas;
    const auto covers = [&](const Json& rect) {
        const float x = rect[0], y = rect[1], width = rect[2], height = rect[3];
        return std::ranges::any_of(areas, [&](const gui::Area& area) {
            const float left = area.x * stretch.x, top = area.y * stretch.y;
            const float right = left + area.width * stretch.x, bottom = top + area.height * stretch.y;
            return left < x + width && x < right && top < y + height && y < bottom;
        });
    };
    std::vector<std::string> covered;
    for (const char* kind : {"texts", "buttons"}) {
        for (const Json& shown : ui[kind]) {
            if (covers(shown["rect"]))
                covered.push_back(shown["path"].get<std::string>());
            else if (shown.contains("plate") && covers(shown["plate"]["rect"]))
                covered.push_back(shown["plate"]["path"].get<std::string>());
        }
    }
    return covered;
}

TEST(EditorTools, TheLauncherCoversNothingOfTheMainScreenOrTheFirstPopup) {
    drive("editor-launcher");
    ASSERT_THAT(drive("state")["popups"], testing::Contains("Personalize")) << "the consent popup is up";
    const auto& at = CopyLevels::launcherLayout;
    EXPECT_THAT(coveredBy({at.label, at.field, at.previous, at.next, at.edit, at.openWindow}, drive("ui")), IsEmpty());
    drive("tap btn-agree\nwait 2");
    EXPECT_THAT(coveredBy({at.label, at.field, at.previous, at.next, at.edit, at.openWindow}, drive("ui")), IsEmpty());
}

// Also where the screen turns, as it does where the creator switch is on in a build that lets it.
TEST(EditorTools, TheLevelsOverlayCoversNothingOfItsHeaderOrBoardInEitherShape) {
    GameEditor::withCreator = true;
    drive("editor-source resource\nprogress 12\nlevel 12\nsettle");
    ASSERT_GT(drive("board")["rows"], 0) << "level 12 is being played";
    for (const bool opened : {false, true}) {
        GameEditor::toggle = opened;
        for (const auto& [layout, window] : {std::pair{&CreatorOverlay::portrait, Vec2(640, 960)},
                                             std::pair{&CreatorOverlay::landscape, Vec2(960, 640)}}) {
            orientation().IsAutoRotationActivated = true;
            orientation().UnlockOrientation(true);
            drive(fmt::format("resize {} {}\nwait 1", window.x, window.y));
            ASSERT_EQ(&CreatorOverlay::layout(), layout);
            const std::vector<gui::Area> shown =
                opened ? std::vector{layout->score} : std::vector{layout->openSelector, layout->skipToEnd};
            EXPECT_THAT(coveredBy(shown, drive("ui"), layout->canvas, window), IsEmpty())
                << window.x << " x " << window.y << (opened ? ", the selector open" : "");
        }
    }
    GameEditor::toggle = false;
}

// A popup's backdrop covers the level, and the overlay with it.
TEST(EditorTools, TheLevelsOverlayLiesBeneathThePausePopup) {
    GameEditor::withCreator = true;
    drive("editor-source resource\nprogress 12\nlevel 12\nsettle");
    const auto overlayShown = [] {
        return std::ranges::count(gui::shownControls(), CreatorOverlay::panelName, &gui::ShownControl::window) > 0;
    };
    ASSERT_TRUE(overlayShown());
    drive("pause\nresume\nwait 0.5");
    ASSERT_THAT(drive("state")["popups"], testing::Contains("p_Pause"));
    EXPECT_FALSE(overlayShown());
    drive("tap btn-resume\nwait 1");
    EXPECT_TRUE(overlayShown());
}

}  // namespace
}  // namespace puffmere::editor
