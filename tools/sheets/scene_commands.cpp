// Driver commands that set scenes which would take a tour days of play to reach.
#include "board/powers/shop_roles.h"
#include "core/constants.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "drive/commands.h"
#include "locale/locale_manager.h"
#include "map/gifts/free_gift.h"
#include "map/gifts/gift_popups.h"
#include "online_screens/events/daily/calendar_popups.h"
#include "online_screens/events/daily/reward_congratulations.h"

namespace puffmere::driver {
namespace {

constexpr int silverChestLevel = 19;
constexpr int reviewLevel = 11;
constexpr int lastCalendarDay = 28;

const std::map<std::string, void (*)()> scenes{
    {"treasure-hunt", [] { giftEvent().startLocalEvent(); }},
    {"chest", [] { showGiftBoxPopup(GiftboxType::Gold); }},
    {"chest-won", [] { giftEvent().CheckIfGiftLevelCompleted(silverChestLevel); }},
    {"review-level", [] { session().LevelNo = reviewLevel; }},
    {"present", [] { FreeGiftRewardPopup::open(); }},
    {"calendar-prize", [] { windows().open<s_ClaimReward>("Prefabs/Popups/p_claimReward")->offer(lastCalendarDay); }},
    {"free-reward",
     [] {
         windows()
             .open<s_RewardCongratulations>("Prefabs/Popups/p_RewardCongratulations")
             ->setReward(GetCountedString("txt_coins_TB", 25));
     }},
    {"power-shop", [] { windows().open<PowerShop>("Prefabs/Popups/PowerPurchase")->offer(GameRewardType::Swap); }},
};

void scene(const Arguments& arguments, Json&) {
    const auto found = scenes.find(arguments.word(0));
    if (found == scenes.end()) fail("there is no scene {}", arguments.word(0));
    found->second();
}

// Closed as their own buttons close them, so that the map goes on with the popups that wait their turn.
void close(const Arguments&, Json&) {
    while (!windows().empty()) windows().close(windows().PeekWindow());
    Application::run(1);
}

const Commands commands{
    {"scene", scene},
    {"close", close},
};

}  // namespace
}  // namespace puffmere::driver
