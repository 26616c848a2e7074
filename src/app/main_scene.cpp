// Brings the main scene up: saved progress first, then the services, then the title.
#include "app/service_start.h"
#include "app/services.h"
#include "core/game_controller.h"
#include "core/loading_bar.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "core/sound_switches.h"
#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/storage/preferences.h"
#include "events/theme_sale.h"
#include "save/game_data_manager.h"
#include "shop/lives/energy.h"
#include "shop/store/in_app_data_manager.h"
#include "tutorials/tutorials.h"

namespace puffmere {
namespace {

class MainScene : public Component {
    void onCreate() override {
        // Comes first because onStart and later code reach the cameras, the canvas, the pool and
        // the overlay through the pointers set there.
        bindFixtures();
        // The result is dropped; the call is made so that the saved data is up before the services
        // start.
        gameData();
        prefs::isShowSpotAdsEnergy.set(0);
        // The profile's value is taken afresh from the preference each time the scene is created.
        profile().GetExtraMoves = IntPref("GetExtraMoves").get();
        sounds().initAudioStatus();
        // Gaining focus sets the master volume to full, not to some remembered level.
        listen(Application::focusChanged, [](bool focused) { audio::setMasterVolume(focused ? 1 : 0); });
        startServices();
        startTutorials();
        s_Energy::Instance();
        InAppDataManager::Instance();
        // Follows startServices, which starts the address manager. It listens for the address and
        // also checks at once, so a type already known is not missed.
        MainMenuDataLoadAsync();
    }

    void onStart() override {
        IntPref("AppUpdatedForSale").erase();
        // The overlay takes over from the splash, so it does not fade in.
        screens().overlay->object().hide();
        screens().SpawnUIScreen(screenNames::title);
        screens().PushScreen(screenNames::title);
        startThemeSaleTimer();
    }

    void bindFixtures() const {
        // The fixtures hang beside this object, not below it, so the search starts at the parent,
        // which has to exist.
        const Object& scene = *object().parent();
        GameController& game = controller();
        game.UICamera = scene.get<Camera>("Cameras/Camera-UI");
        game.BGCamera = scene.get<Camera>("Cameras/Camera-Background");
        game.UICanvas = scene.child("UICanvas");
        // Both lookups go through UICanvas, so it must have been set by now.
        screens().UIPool = game.UICanvas->child("UIPool");
        screens().overlay = game.UICanvas->get<LoadingBar>("LoadingBar");
    }
};
REGISTER_COMPONENT(MainScene);

}  // namespace
}  // namespace puffmere
