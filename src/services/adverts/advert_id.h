// The device's advertising id, for the cloud records and the advert partners.
#pragma once

#include "engine/core/run_state.h"

#include <string>

namespace puffmere {

struct AdvertIdController {
    // Empty until the device has told it.
    static inline std::string AdvertisingId;
    static inline bool wasAsked = false;

    // To be called once the player has consented and their type is known.
    static void GetAdIdFunction();
};

inline const engine::StartsOver advertIdControllerStartsOver{[] {
    AdvertIdController::AdvertisingId.clear();
    AdvertIdController::wasAsked = false;
}};

}  // namespace puffmere
