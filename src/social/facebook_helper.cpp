/*
 * Holds the social service's single instance, its start at launch and its clock conversions, along
 * with the display that other code installs. Launch creates the restore manager first, then starts
 * the service only if consent is stored.
 */
#include "social/facebook_helper.h"

#include "core/game_controller.h"
#include "core/preference_keys.h"
#include "social/levels_update_manager.h"
#include "social/social_display.h"

namespace puffmere {
namespace {

// Null until a display is installed, and not owned here.
SocialDisplay* installedDisplay = nullptr;

}  // namespace

void installSocialDisplay(SocialDisplay* display) { installedDisplay = display; }
SocialDisplay* socialDisplay() { return installedDisplay; }

FacebookHelper& FacebookHelper::Instance() {
    static engine::PerRun<FacebookHelper> instance;
    return *instance;
}

bool FacebookHelper::reachesAccount() { return socialClient().reachesAccount(); }

void FacebookHelper::later(float seconds, std::function<void()> call, std::string_view name) {
    controller().afterReal(
        seconds,
        [life = life(), call = std::move(call)] {
            if (life) call();
        },
        name);
}

void FacebookHelper::CurrentTimeStep() { currentFbTimestamp = Time::wall(); }

// Subtracting the local reading of 1970 cancels the zone's offset. If toLocal(0) is 7200, a local
// 7260 gives 60, and the reverse turns 60 into 7260.
double FacebookHelper::DateTimeToUnixTimestamp(UnixTime local) { return static_cast<double>(local - toLocal(0)); }

UnixTime FacebookHelper::UnixTimeStampToDateTime(double seconds) {
    if (seconds == 0) return toLocal(utcNow());
    // The cast drops fractions of a second.
    return toLocal(0) + static_cast<UnixTime>(seconds);
}

void FacebookHelper::startAtLaunch() {
    // The restore's flags and hooks come with the service, and follow the screen's turns from now on.
    FB_LevelsUpdateManager::Instance();
    controller().after(0, [] {
        if (prefs::GDPRComply.get() == 1) Instance().initFacebook();
    });
}

}  // namespace puffmere
