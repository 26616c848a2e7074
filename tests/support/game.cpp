/*
 * Boots the game inside the test process and steers it as a player would, a command at a time with
 * frames run in between. The boot and the input helpers all end in waitForTouch, so a test can act
 * as soon as one returns. An assertion that fails in a helper ends that helper alone, and its
 * caller goes on.
 */
#include "support/game.h"

#include "core/loading_bar.h"
#include "core/preference_keys.h"
#include "core/screen_stack.h"
#include "core/touch_gate.h"
#include "core/window_transition.h"
#include "engine/core/paths.h"
#include "engine/render/text.h"
#include "platform/embedded_cloud.h"

namespace puffmere {

void bootGame(Consent consent) {
    // Set before the boot; with NotAsked the preference stays as it was.
    if (consent == Consent::Given) prefs::GDPRComply.set(1);
    driver::bootOnce();
    ASSERT_TRUE(runUntil([] { return !screens().names().empty(); }));
    waitForTouch();
}

void bootOnAFreshCloud(Consent consent) {
    setCloudFolder(engine::dataFolder() / "cloud");
    bootGame(consent);
}

void endShippedEvents() {
    // Each key is a piece of JSON text that opens the row, and both dates lie in 2020, so the
    // event is over.
    for (const auto& [table, key] : {std::pair{"pf_Tournament", R"("Tournament_Id": "101")"},
                                     {"pf_star_tournament", R"("Tournament_Id": "201")"},
                                     {"pf_level_tournament", R"("Id": 1)"},
                                     {"pf_trophy_tournament", R"("Id": 1)"},
                                     {"pf_gift_tournament_details", R"("Id": 1)"}})
        drive(
            fmt::format(R"(cloud put {} {{{}, "StartDate": "2020-01-01 00:00:00", "EndDate": "2020-01-02 00:00:00"}})",
                        table, key));
}

void waitForTouch() {
    ASSERT_TRUE(runUntil([] {
        // With no window open, or a top one without a transition, there is no arrival to wait for.
        const auto* transition = windows().empty() ? nullptr : windows().PeekWindow()->tryGet<WindowTransition>();
        return touchGate().isTouchAvailable() && !screens().overlay->live() && !(transition && transition->isOpening());
    }));
}

void tapButton(std::string_view nameOrPath) {
    waitForTouch();
    drive(fmt::format("tap {}", nameOrPath));
    // The gate may still stand open from before the tap, so a frame runs before the next wait.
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
