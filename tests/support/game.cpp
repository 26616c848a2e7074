#include "support/game.h"

#include "app/core/loading_bar.h"
#include "app/core/preference_keys.h"
#include "app/core/screen_stack.h"
#include "app/core/touch_gate.h"
#include "app/core/window_transition.h"
#include "engine/render/text.h"

namespace puffmere {

void bootGame(Consent consent) {
    if (consent == Consent::Given) prefs::GDPRComply.set(1);
    driver::bootOnce();
    ASSERT_TRUE(runUntil([] { return !screens().names().empty(); }));
    waitForTouch();
}

void waitForTouch() {
    ASSERT_TRUE(runUntil([] {
        const auto* transition = windows().empty() ? nullptr : windows().PeekWindow()->tryGet<WindowTransition>();
        return touchGate().isTouchAvailable() && !screens().overlay->live() && !(transition && transition->isOpening());
    }));
}

void tapButton(std::string_view nameOrPath) {
    waitForTouch();
    drive(fmt::format("tap {}", nameOrPath));
    runFrames(1);
    waitForTouch();
}

void pressBack() {
    waitForTouch();
    drive("back");
    runFrames(1);
    waitForTouch();
}

std::string textOf(std::string_view nameOrPath) { return Object::findActive(nameOrPath)->get<Text>().text(); }

}  // namespace puffmere
