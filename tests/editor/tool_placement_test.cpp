// The creator build's tools over the game: they lie where the game shows nothing that a designer would miss.
#include "board/input/creator_overlay.h"
#include "core/game_editor.h"
#include "editor/copy_levels.h"
#include "support/drive.h"

namespace puffmere::editor {
namespace {

using testing::IsEmpty;

// The game's texts and buttons that any of the areas, on their canvas of 320 by 480 stretched over the window,
// would cover.
std::vector<std::string> coveredBy(const std::vector<gui::Area>& areas, const Json& ui) {
    // The driver's window is 640 by 960.
    const Vec2 stretch = Vec2(640, 960) / gui::referenceSize;
    std::vector<std::string> covered;
    for (const char* kind : {"texts", "buttons"}) {
        for (const Json& shown : ui[kind]) {
            const auto& rect = shown["rect"];
            const float x = rect[0], y = rect[1], width = rect[2], height = rect[3];
            for (const gui::Area& area : areas) {
                const float left = area.x * stretch.x, top = area.y * stretch.y;
                const float right = left + area.width * stretch.x, bottom = top + area.height * stretch.y;
                if (left < x + width && x < right && top < y + height && y < bottom) {
                    covered.push_back(shown["path"].get<std::string>());
                    break;
                }
            }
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

TEST(EditorTools, TheLevelsOverlayCoversNothingOfItsHeaderOrBoard) {
    GameEditor::withCreator = true;
    drive("editor-source resource\nprogress 12\nlevel 12\nsettle");
    ASSERT_GT(drive("board")["rows"], 0) << "level 12 is being played";
    EXPECT_THAT(coveredBy({CreatorOverlay::openSelector, CreatorOverlay::skipToEnd}, drive("ui")), IsEmpty());
}

}  // namespace
}  // namespace puffmere::editor
