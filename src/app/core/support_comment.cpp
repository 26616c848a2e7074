/*
 * Sends a player's comment to the support host as a form, along with details of the app and the
 * device. The answer is dropped, so the caller never learns whether it arrived.
 */
#include "app/core/support_comment.h"

#include "app/core/settings.h"
#include "engine/core/version.h"
#include "platform/device.h"
#include "platform/http.h"
#include "save/game_data_manager.h"

namespace puffmere {

void CallCommnetFunc(std::string_view comment, int purchaseCount) {
    // The order here is the order in the form. A purchaseCount of 3 is sent as "1", not as the
    // count.
    const std::pair<std::string_view, std::string> fields[] = {
        {"AppVersion", std::string(appVersion())},
        {"OS", device().operatingSystem()},
        {"platform", std::string(GameDataManager::Platform)},
        {"Model", device().model()},
        {"isPaying", purchaseCount > 0 ? "1" : "0"},
        {"Comment", std::string(comment)},
        {"appname", "Puffmere"},
    };
    std::string form;
    for (const auto& [name, value] : fields)
        form += fmt::format("{}{}={}", form.empty() ? "" : "&", name, percentEncode(value));

    http().send({.url = settings().host("support") + "/wdgames/support/wdproducts/userreview.php",
                 .body = std::move(form),
                 .headers = {{"Content-Type", "application/x-www-form-urlencoded"}}},
                [](const HttpResponse&) {});
}

}  // namespace puffmere
