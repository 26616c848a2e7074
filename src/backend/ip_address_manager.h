// Which backend the player belongs to, and the clock of the cloud records.
#pragma once

#include <functional>
#include <string>
#include <vector>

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
    // The studio's own public addresses, from the settings.
    std::vector<std::string> localIpAddress;
    // The public address last found.
    std::string IpAddress;
    // While true, events run by the tamper-resistant clock.
    bool isLocalTimeUsed = true;

    // Decides the type and hands it on, NotDefined when the address could not be found. Without consent it does
    // neither. The first address found is kept and decides for good, with no further request.
    void CheckForLocalUser(const std::function<void(GameUser)>& done = {});
    static UnixTime GetCurrentServerTime() { return utcNow(); }

private:
    void decide(std::string address);
};

}  // namespace puffmere
