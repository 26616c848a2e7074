/*
 * Opens a help overlay on the running level, covers the screen with a Blocker and shows a box
 * whose OK button, entering after a second, closes the overlay again. The controller's help flag
 * is up from the component's creation until it is disabled.
 */
#include "tutorials/bosses/help_power_btn.h"

#include "board/game_play.h"
#include "core/game_controller.h"
#include "core/press.h"
#include "engine/ui/button.h"
#include "tutorials/overlay/help_overlay.h"

namespace puffmere {
namespace {

constexpr float okDelay = 1;
constexpr Press okPress{.delay = 0.5f};

}  // namespace

void HelpPowerBtn::open() { HelpOverlay::open(gamePlay().object(), "HelpPowerBtn").object().add<HelpPowerBtn>(); }

void HelpPowerBtn::onCreate() {
    controller().isHelpOnScreen = true;
    object().add<Blocker>();
    HelpOverlay& overlay = get<HelpOverlay>();
    overlay.dim();
    Object& ok =
        overlay.showBox({.text = "helpCantUsePow", .box = "Prefabs/GamePlay/HelpBox", .englishText = "helpCantUseBomb"})
            .addOkButton();
    ok.get<helpBtnAnimation>().enterAfter(okDelay);
    listen(ok.get<Button>().clicked, [this, &ok] { press(*this, ok, [this] { finishThisHelp(); }, okPress); });
}

// Lowered here and not in finishThisHelp, so that the flag also falls when the overlay goes away
// without a press of OK.
void HelpPowerBtn::onDisable() { controller().isHelpOnScreen = false; }

void HelpPowerBtn::finishThisHelp() { get<HelpOverlay>().close(); }

}  // namespace puffmere
