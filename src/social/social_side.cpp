// The friends' side of the social account, which the folders below them ask for.
#include "core/social_side.h"
#include "engine/core/run_state.h"
#include "social/facebook_helper.h"
#include "social/friend_progress.h"

namespace puffmere {
namespace {

// Filled in again as every run begins, so that what a run puts in its place, as a test does, ends with the run.
const engine::BeginsEveryRun fillsIn{[] {
    SocialSide& side = socialSide();
    side.isUserLoggedIn = [] { return FacebookHelper::Instance().isUserLoggedIn(); };
    side.meId = [] { return FacebookHelper::Instance().MeId; };
    side.meName = [] { return FacebookHelper::Instance().MeName; };
    side.startAtLaunch = [] { FacebookHelper::startAtLaunch(); };
    side.start = [] {
        if (!FacebookHelper::Instance().isInitialized()) FacebookHelper::Instance().initFacebook();
    };
    side.fillUserLocalLevels = [] { FillUserLocalLevels(); };
}};

}  // namespace
}  // namespace puffmere
