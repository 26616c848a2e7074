/*
 * Requests the advertising id and stores it on arrival; without one, AdvertisingId keeps its
 * value.
 */
#include "services/adverts/advert_id.h"

#include "platform/ad_network.h"

namespace puffmere {

void AdvertIdController::GetAdIdFunction() {
    wasAsked = true;
    adNetwork().requestAdvertisingId([](std::optional<std::string> id) {
        if (id) AdvertisingId = std::move(*id);
    });
}

}  // namespace puffmere
