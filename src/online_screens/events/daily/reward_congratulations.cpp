/*
 * Lets the ok button close the popup that setReward() fills.
 */
#include "online_screens/events/daily/reward_congratulations.h"

namespace puffmere {

REGISTER_COMPONENT(s_RewardCongratulations);

void s_RewardCongratulations::onCreate() { closeOn("btn-ok"); }

}  // namespace puffmere
