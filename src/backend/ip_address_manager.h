// Which backend the player belongs to, and the clock of the cloud records.
#pragma once

#include <functional>

#include "app/core/date_time.h"
#include "engine/core/event.h"

namespace puffmere {

// A Local player is at one of the studio's own addresses, and gets the test backend.
enum class GameUser { NotDefined = 0, Local = 1, Live = 2 };

class IpAddressManager {
public:
    static IpAddressManager& Instance();

    // The type has been decided.
    static inline engine::Event<> OnIpAddressReceived;

    GameUser gameUserType = GameUser::NotDefined;
    // While true, events run by the tamper-resistant clock.
    bool isLocalTimeUsed = true;

    // Decides the type and hands it on. Without consent it does neither.
    void CheckForLocalUser(const std::function<void(GameUser)>& done = {});
    static UnixTime GetCurrentServerTime() { return utcNow(); }
};

}  // namespace puffmere
