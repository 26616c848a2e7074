// The reminder of the powers, for a player who keeps failing the newest level.
#include "board/flow/hud.h"
#include "board/powers/power_button.h"
#include "core/profile.h"
#include "powers_fixture.h"

namespace puffmere {
namespace {

using enum GameRewardType;

// The powers whose sparkles were on, in the order in which they came on.
std::vector<GameRewardType> remindedInTurn() {
    std::vector<GameRewardType> reminded;
    // Twenty seconds are sampled in half-second steps. A power that stays on is noted once, but
    // one that comes round again after another is noted again, so a second lap would lengthen the
    // list.
    for (int step = 0; step < 40; ++step) {
        for (const ToolbarPower& power : toolbarPowers) {
            const bool on = powerBar().button(power.type).child("power_indicate_particle").activeSelf();
            if (on && (reminded.empty() || reminded.back() != power.type)) reminded.push_back(power.type);
        }
        runFor(0.5f);
    }
    return reminded;
}

TEST(PowerReminder, GoesAlongTheToolbarInItsOwnOrderPassingOverALockedPower) {
    constexpr int level = 40;
    profile().LastUnlockedLevel = level;
    openLevel(boardText(calmBoard), level);
    for (const ToolbarPower& power : toolbarPowers) gameData().game.setPowerStatus(power.type, power.type != Swap);
    // This follows the changes of status so that the buttons are brought in line with them.
    powerBar().UpdatePowerCount();
    gameData().levels.CreateNode(level)->LevelRetry = 20;

    powerBar().start(powerBar().callHighlightPowerOnStart());
    std::vector<GameRewardType> inChildOrder;
    // The expected order is that of the buttons as children of the toolbar, which need not be the
    // order of toolbarPowers.
    for (const Ref<Object>& child : hud().powerButtons().children()) {
        const PowerButton* button = child->tryGet<PowerButton>();
        for (const ToolbarPower& power : toolbarPowers) {
            if (button == &powerBar().button(power.type) && child->activeSelf() && power.type != Swap)
                inChildOrder.push_back(power.type);
        }
    }
    // Swap is locked and the dart is hidden without a boss, which leaves three. The check also
    // keeps two empty lists from passing as equal.
    ASSERT_EQ(inChildOrder.size(), 3u);
    EXPECT_EQ(remindedInTurn(), inChildOrder);
}

}  // namespace
}  // namespace puffmere
