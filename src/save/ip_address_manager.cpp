/*
 * Sorts the player into Local or Live by public address and keeps a running server clock. The
 * address comes from the preferences or, failing that, from a web request, and decide compares it
 * with the studio's list. The clock advances by a routine each second, and CallFromPause adds the
 * time spent away.
 */
#include "save/ip_address_manager.h"

#include <algorithm>

#include "core/game_controller.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "engine/core/text.h"
#include "engine/storage/preferences.h"
#include "platform/cloud_settings.h"
#include "platform/web_endpoints.h"

namespace puffmere {
namespace {

const engine::StringPref InternetIPAddress{"InternetIPAddress"};

Routine tickEverySecond() {
    for (;;) {
        co_await realSeconds(1);
        IpAddressManager::Instance().UpdateSeconds();
    }
}

}  // namespace

IpAddressManager& IpAddressManager::Instance() {
    static PerRun<IpAddressManager> instance;
    return *instance;
}

void IpAddressManager::start() {
    newServerTime = utcNow();
    // The studio's addresses are a setting; none is built in.
    std::ranges::copy(studioAddresses(), std::back_inserter(localIpAddress));
    // The studio's list must be filled first, because a stored address is compared with it within
    // this call.
    CheckForLocalUser();
    newServerTime = utcNow();
    controller().start(tickEverySecond());
    controller().listen(Application::pauseChanged, [this](bool paused) { CallFromPause(paused); });
    controller().listen(Application::focusChanged, [this](bool focused) { CallFromPause(!focused); });
}

void IpAddressManager::SetServerTime(UnixTime serverTime) {
    isLocalTimeUsed = false;
    newServerTime = serverTime - secondsPerHour;
}

void IpAddressManager::CallFromPause(bool paused) {
    // A pause and a loss of focus can both report the same absence. If the first comes at 100 and
    // the return at 160, the second report changes nothing and 60 seconds are added once.
    if (paused == isPauseCalled) return;
    isPauseCalled = paused;
    // The wall clock runs on while the application is paused, when no frame does.
    const double now = std::floor(Time::wall());
    if (paused) {
        pauseStartTime = now;
        return;
    }
    pauseEndTime = now;
    newServerTime += static_cast<UnixTime>(pauseEndTime - pauseStartTime);
}

void IpAddressManager::decide(std::string address) {
    IpAddress = std::move(address);
    gameUserType =
        std::ranges::find(localIpAddress, IpAddress) != localIpAddress.end() ? GameUser::Local : GameUser::Live;
    // Both the address and the type are set by now, and listeners run before the caller's done.
    OnIpAddressReceived.raise();
}

// Given consent, done runs within this call for a stored address or when offline; otherwise it
// waits for the web answer.
void IpAddressManager::CheckForLocalUser(const std::function<void(GameUser)>& done) {
    if (prefs::GDPRComply.get() != 1) return;
    if (std::string stored = InternetIPAddress.get(); !stored.empty()) {
        newServerTime = utcNow();
        decide(std::move(stored));
        if (done) done(gameUserType);
        return;
    }
    if (!isInternetAvailable()) {
        if (done) done(gameUserType);
        return;
    }
    webEndpoints().publicAddress([this, done](WebResult answer) {
        if (answer.ok()) {
            // A blank answer is not stored, so a later check can ask again.
            if (std::string address(engine::trim(answer.body)); !address.empty()) {
                InternetIPAddress.set(address);
                decide(std::move(address));
            }
        }
        if (done) done(gameUserType);
    });
}

}  // namespace puffmere
