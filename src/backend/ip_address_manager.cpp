#include "backend/ip_address_manager.h"

#include "app/core/preference_keys.h"

namespace puffmere {

IpAddressManager& IpAddressManager::Instance() {
    static PerRun<IpAddressManager> instance;
    return *instance;
}

void IpAddressManager::CheckForLocalUser(const std::function<void(GameUser)>& done) {
    if (prefs::GDPRComply.get() != 1) return;
    gameUserType = GameUser::Live;  // PENDING(backend): look the public address up among the studio's.
    OnIpAddressReceived.raise();
    if (done) done(gameUserType);
}

}  // namespace puffmere
