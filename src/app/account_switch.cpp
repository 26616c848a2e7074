// Another account's progress in the player's place: the game stores it and starts again at the title.
#include "app/boot.h"
#include "backend/records/account_link.h"

namespace puffmere {
namespace {

const engine::BeginsEveryRun switchesAccounts{[] {
    AccountLink::OnAccountSwitch.subscribe(engine::thisRun(), [](const StoredProfile& next) { replaceProfile(next); });
}};

}  // namespace
}  // namespace puffmere
