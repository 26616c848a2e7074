/*
 * Keeps one live component that answers the hosting page's calls through two objects found in its
 * parent scene. The start can be counted as done by localStorageAllStore, which seeds the
 * preferences first, or by CalledLoadingScreen, which just waits. They share isLevelStartCalled,
 * so once the wait has set it, a later localStorageAllStore seeds nothing.
 */
#include "backend/web/web_call_back.h"

#include "engine/core/log.h"
#include "engine/storage/preferences.h"

namespace puffmere {

REGISTER_COMPONENT(WebCallBack);

void WebCallBack::configure(const engine::Markup& markup) {
    markup.read("loadingScreen", loadingScreenPath_);
    markup.read("loadingPause", loadingPausePath_);
}

void WebCallBack::onCreate() {
    // A second copy destroys itself before it looks anything up, and the first stays the instance.
    if (instance && instance.get() != this) return object().destroy();
    instance = this;
    const engine::Object* scene = object().parent();
    if (!scene) return;
    if (!loadingScreenPath_.empty()) LoadingScreenPrefab = scene->find(loadingScreenPath_);
    if (!loadingPausePath_.empty()) LoadingPause = scene->find(loadingPausePath_);
}

void WebCallBack::printValueText(const std::string& browserDetails) {
    engine::logDebug("print Value Text :: {}", browserDetails);
}

void WebCallBack::localStorageAllStore(const std::string& /*browserDetails*/) {
    if (isLevelStartCalled || !LoadingScreenPrefab) return;
    engine::PreferenceStore& store = engine::preferences();
    const engine::IntPref firstStart{"isFBGameStart"};
    // The stored flag tells a first start from later ones, so lives and bonus values already in
    // the store are not reset.
    if (firstStart.get() == 0) {
        firstStart.set(1);
        store.set("livesCount", 5);
        store.set("lastLifeRefilledTime", std::string("0"));
        store.set("SetPreferencesForMegaBonus", 0);
        store.set("MegaBonusLaunchTimeStamp", std::string("0"));
        store.set("isFacebookLoginDone", 1);
        store.set("isFacebookLoginSucessfully", 1);
        store.set("isEnableEpisodeCallled", 0);
    }
    isLevelStartCalled = true;
}

engine::Routine WebCallBack::CalledLoadingScreen() {
    co_await engine::realSeconds(3);
    if (!isLevelStartCalled && LoadingScreenPrefab) isLevelStartCalled = true;
}

void WebCallBack::Lost_Focus() {
    if (LoadingPause) LoadingPause->setActive(true);
}

void WebCallBack::Get_FocusBack() {
    if (LoadingPause) LoadingPause->setActive(false);
}

}  // namespace puffmere
