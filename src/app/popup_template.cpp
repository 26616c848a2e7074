// The skeleton from which a popup's script is written: its one button takes the press, and acts once the press is seen.
#include "core/popup.h"

namespace puffmere {
namespace {

class WindowScriptTemplate : public Popup {
    void onCreate() override { onPress("btn-Template", OnTemplateButtonPressed, {.delay = 0.5f}); }

    static void OnTemplateButtonPressed() { windows().open("Prefabs/Popups/Settings_Common"); }
};
REGISTER_COMPONENT(WindowScriptTemplate);

}  // namespace
}  // namespace puffmere
