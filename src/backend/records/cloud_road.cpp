#include "backend/records/cloud_road.h"

#include "backend/cloud_player.h"
#include "backend/proxy/aws_php.h"
#include "backend/proxy/proxy_table_store.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "platform/cloud_settings.h"

namespace puffmere {

CloudRoad tablesRoad() { return {&tableStore(), false}; }
CloudRoad proxyRoad() { return {&proxyTableStore(), true}; }
CloudRoad gameRoad() { return recordsByProxy() ? proxyRoad() : tablesRoad(); }

void whenRoadReady(const CloudRoad& road, CloudNeeds needs, Reply<bool> done) {
    if (!road.proxy) return whenCloudReady(needs, std::move(done));
    if ((needs.sync && !cloudSync().AWSSync) || !isInternetAvailable() || prefs::GDPRComply.get() != 1)
        return done(false);
    // The proxy's environment stands for the player's type. A row under no id is nobody's, so without one the
    // operation ends.
    if (!needs.id || !profile().UniqueId.empty()) return done(true);
    FetchUserCognitoIdForWindows(std::move(done));
}

}  // namespace puffmere
