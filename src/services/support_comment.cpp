/*
 * Posts one player comment to the feedback endpoint, along with the app version, system, platform
 * and device model.
 */
#include "services/support_comment.h"

#include "core/settings.h"
#include "engine/core/version.h"
#include "platform/device.h"
#include "platform/web_endpoints.h"
#include "save/game_data_manager.h"

namespace puffmere {

// The number of purchases itself is not sent: 3 becomes "1" and 0 becomes "0". The comment is
// copied, so the view need only last for the call.
void CallCommnetFunc(std::string_view comment, int purchaseCount) {
    // The answer is not waited for.
    webEndpoints().feedback({{"AppVersion", std::string(appVersion())},
                             {"OS", device().operatingSystem()},
                             {"platform", std::string(GameDataManager::Platform)},
                             {"Model", device().model()},
                             {"isPaying", purchaseCount > 0 ? "1" : "0"},
                             {"Comment", std::string(comment)},
                             {"appname", "Puffmere"}},
                            [](const WebResult&) {});
}

}  // namespace puffmere
