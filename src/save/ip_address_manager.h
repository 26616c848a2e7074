// Which backend the player belongs to, and the clock of the cloud records.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/date_time.h"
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
    // A clock of the server's time that runs a second a second and gains the length of every pause; nothing reads it
    // while isLocalTimeUsed holds, and "now" is always the device's UTC time.
    UnixTime newServerTime = 0;
    // The last pause's start and end, in whole seconds of the clock that runs on during a pause, and whether a pause is
    // open.
    double pauseStartTime = 0;
    double pauseEndTime = 0;
    bool isPauseCalled = false;

    // Decides the type and hands it on, NotDefined when the address could not be found. Without consent it does
    // neither. The first address found is kept and decides for good, with no further request.
    void CheckForLocalUser(const std::function<void(GameUser)>& done = {});
    static UnixTime GetCurrentServerTime() { return utcNow(); }

    // Starts the clock and follows the application's pauses and focus; the first check of the type goes with it.
    void start();
    // Takes the server's time, an hour earlier, and lets the events go by it.
    void SetServerTime(UnixTime serverTime);
    void UpdateSeconds() { ++newServerTime; }
    // A pause or a loss of focus opens a pause once, the return or the focus closes it and adds its length.
    void CallFromPause(bool paused);

private:
    void decide(std::string address);
};

}  // namespace puffmere
