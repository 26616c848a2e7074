// The entry points that a page hosting the game calls: the browser's details, its local storage, focus changes, the
// player's id and identity. On a device nothing calls them; most do nothing, and the rest seed a first start and
// cover the game while the page has lost focus.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace puffmere {

class WebCallBack : public engine::Component {
public:
    // The live one; nothing once it has gone.
    static inline engine::Ref<WebCallBack> instance;

    // Parts of the scene: the loading screen, which the start-up entries need, and the cover shown while the page
    // has lost focus.
    engine::Ref<engine::Object> LoadingScreenPrefab;
    engine::Ref<engine::Object> LoadingPause;
    std::string UserID;
    std::string FacebookUserId;
    // The first start's seeding has been done.
    bool isLevelStartCalled = false;

    void printValueText(const std::string& browserDetails);
    // Seeds a first start on this browser, once.
    void localStorageAllStore(const std::string& browserDetails);
    // Waits 3 s of real time, then counts the start as done.
    engine::Routine CalledLoadingScreen();
    void Lost_Focus();
    void Get_FocusBack();

    void CheckBrowserVersionValue() {}
    void BrowserVersionVerification(const std::string&) {}
    void Set_StoreData(const std::string&, const std::string&) {}
    void Delete_StoreData() {}
    void localStorageStore(const std::string&) {}
    void Get_StoreData(const std::string&) {}
    void SetUserUniqueId(const std::string&) {}
    void Create_CognitoIdentity() {}
    void GetCognitoIdentityId(const std::string&) {}
    void localStorageValue(const std::string&) {}
    void EnableTouch(const std::string&) {}
    void DisableTouch(const std::string&) {}
    void MakeListofPlyerPreferences() {}

protected:
    void configure(const engine::Markup& markup) override;
    void onCreate() override;

private:
    std::string loadingScreenPath_, loadingPausePath_;
};

}  // namespace puffmere
