// The creator build's way to any level and any variant of its document.
#include "core/constants.h"
#include "core/game_editor.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "engine/ui/text_field.h"
#include "prelude/parse.h"
#include "screens/boost/loading_boost.h"

namespace puffmere {
namespace {

// Each entry is both the end of a button's name and the value stored: "_H" wires the button
// "type_H" and sets LevelType to "_H". A changed spelling would miss its button.
constexpr std::array levelTypes{"Reguler", "_SPL", "_1", "_M", "_MP", "_H"};

class LevelSelector : public Panel {
    void onCreate() override {
        onClick("btn-toggle", [this] { showWindow(!GameEditor::toggle); });
        onClick("Levels/btn-x", [this] { showWindow(false); });
        onClick("btn-pre", [this] { choose(session().LevelNo - 1); });
        onClick("btn-next", [this] { choose(session().LevelNo + 1); });
        listen(part<TextField>("field-level").submitted,
               [this](const std::string& text) { choose(TryParseInt(text)); });
        onClick("btn-edit", [] { loadScene("GameEditor"); });
        onPress("btn-start", [this] { StartGameplayFromEditor(); }, {.delay = 0});

        onClick("btn-change", [this] { setShown("Types", true); });
        onClick("Types/btn-x", [this] { setShown("Types", false); });
        for (const char* type : levelTypes) {
            onClick(fmt::format("type{}", type), [this, type] {
                GameEditor::LevelType = type;
                setString("txt-type", type);
            });
        }
    }

    void onEnable() override {
        // The window's state, the level and the type are kept outside this panel, so they are read
        // back whenever it is enabled.
        showWindow(GameEditor::toggle);
        choose(session().LevelNo);
        setString("txt-type", GameEditor::LevelType);
    }

    void update() override { object().child(0).setActive(GameEditor::isReturnedToEpisode); }

    void showWindow(bool shown) {
        GameEditor::toggle = shown;
        setShown("Levels", shown);
    }

    // Keeps both session values and the field in step and lifts anything below 1 to 1, so btn-pre
    // at level 1 stays there. There is no upper limit.
    void choose(int level) {
        session().levelName = session().LevelNo = std::max(level, 1);
        part<TextField>("field-level").setValue(std::to_string(session().LevelNo));
    }

    void StartGameplayFromEditor() {
        // Reads the field once more, so a number that was typed but not submitted counts too. The
        // booster screen then opens without LevelEntry's checks of lock and lives.
        choose(TryParseInt(part<TextField>("field-level").value()));
        windows().open(LoadingBoost::templatePath);
    }
};
REGISTER_COMPONENT(LevelSelector);

}  // namespace
}  // namespace puffmere
