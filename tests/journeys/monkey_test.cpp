/*
 * Plays the game through its monkey command from four starting levels, then breaks it in two ways
 * to prove that the command fails when the map is out of reach.
 */
#include "core/touch_gate.h"
#include "support/drive.h"

namespace puffmere {
namespace {

class Monkey : public testing::TestWithParam<int> {};

TEST_P(Monkey, BreaksNothingAndFindsItsWayHome) {
    const int level = GetParam();
    if (level > 1) drive(fmt::format("progress {}\ncoins 200", level));
    drive(fmt::format("monkey 600 {}", level));
}

INSTANTIATE_TEST_SUITE_P(FromLevel, Monkey, testing::Values(1, 10, 47, 700));

// A game that no touch or key can bring back to the map, as a fault could leave it.
TEST(MonkeyTrap, IsToldAsAStateThatAPlayerCannotLeave) {
    const std::pair<const char*, void (*)()> traps[] = {
        {"touches locked for good", [] { touchGate().DisableTouch(); }},
        {"time stopped for good", [] { Time::scale = 0; }},
    };
    for (const auto& [name, trap] : traps) {
        SCOPED_TRACE(name);
        drive("progress 3\nwait 3\nmonkey 30 1");
        const Tracked trapper;
        // Sprung again at every frame's end, so whatever the game restores during a frame is lost
        // before the next.
        Application::frameEnded.subscribe(&trapper, trap);
        const Json answer = driver::run("monkey 300 1");
        // Must come before the resets below, or the next frame's end would spring the trap again.
        Application::frameEnded.unsubscribe(&trapper);
        EXPECT_FALSE(answer["ok"]);
        EXPECT_THAT(answer.value("error", ""), testing::HasSubstr("there is no way back to the map"));
        Time::scale = 1;
        touchGate().EnableTouch();
    }
}

}  // namespace
}  // namespace puffmere
