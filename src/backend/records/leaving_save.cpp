// The save of the player's row just before the device goes over to another player, whose answer the switch waits for.
// A guest's before it joins the account of another row leaves that account the purchases that it takes.
#include "backend/records/profile_flow.h"

#include <algorithm>

#include "backend/coins/coin_rules.h"
#include "core/game_controller.h"

namespace puffmere {
namespace profile_flow {
namespace {

Routine saveLeaving(CloudRoad road, std::string joins, Reply<bool> done) {
    const Landed landed = std::make_shared<bool>(false);
    co_await inlined(
        syncProfile(saveFlow, std::make_shared<Sync>(Sync{
                                  .road = road, .landed = landed, .leaves = true, .joins = joins, .fetchesId = true})));
    done(*landed);
}

}  // namespace

// The purchases that go to the account that the guest joins (those of the balance that the merge took, but any that
// left for another account before) leave this row, never to count in both: each by a debit named after that account,
// of its coins, or of what the guest has of them where it spent some beyond what it was given, which the account
// counts as spent. So neither the purchase log nor a copy of the guest's data brings them back here.
int leaveTheJoinedAccountsPurchases(const std::string& joins, CoinPlan& saved, int balance) {
    int left = 0;
    const DeviceProfile taken{.credits = saved.credits, .debits = saved.debits};
    for (const auto& [order, coins] : purchasesBrought(taken, joins))
        if (const int leaving = std::min(coins, balance - left);
            leaving > 0 && saved.debits.emplace(leftFor(joins, order), leaving).second)
            left += leaving;
    return left;
}

}  // namespace profile_flow

Answer<bool> ProfileSync::SaveLeavingProfile(CloudRoad road, std::string joins) {
    return Answer<bool>([road, joins](Reply<bool> done) {
        if (!profile_flow::mayGoOn()) return done(false);
        controller().start(profile_flow::saveLeaving(road, joins, std::move(done)));
    });
}

}  // namespace puffmere
