// Brings the main scene up: saved progress first, then the services, then the title.
#include "app/core/game_controller.h"
#include "app/core/loading_bar.h"
#include "app/core/preference_keys.h"
#include "app/core/profile.h"
#include "app/core/screen_stack.h"
#include "app/core/sound_switches.h"
#include "app/screens/service_start.h"
#include "app/screens/services.h"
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

// onCreate prepares what onStart relies on: the overlay hidden there and the pool for the screens
// are both found by bindFixtures.
class MainScene : public Component {
    void onCreate() override {
        bindFixtures();
        // Called for its effect alone, to have the saved data ready ahead of the services and the
        // title.
        gameData();
        prefs::isShowSpotAdsEnergy.set(0);
        // Overwrites whatever the profile held with the stored preference.
        profile().GetExtraMoves = IntPref("GetExtraMoves").get();
        sounds().initAudioStatus();
        // The whole output is muted while the window is in the background, and comes back at full
        // master volume.
        listen(Application::focusChanged, [](bool focused) { audio::setMasterVolume(focused ? 1 : 0); });
        startServices();
        startTutorials();
        s_Energy::Instance();
        InAppDataManager::Instance();
        // Needs the address manager that startServices has started. It copes with either order of
        // events, since it listens for the address and also tries once straight away.
        MainMenuDataLoadAsync();
    }

    void onStart() override {
        IntPref("AppUpdatedForSale").erase();
        // The overlay takes over from the splash, so it does not fade in.
        screens().overlay->object().hide();
        // Spawning and pushing are separate steps, and the title needs both: the first brings the
        // screen up, the second puts it on the stack.
        screens().SpawnUIScreen(screenNames::title);
        screens().PushScreen(screenNames::title);
        startThemeSaleTimer();
    }

    void bindFixtures() const {
        // The search begins at the parent because the cameras and the canvas are siblings of this
        // object.
        const Object& scene = *object().parent();
        GameController& game = controller();
        game.UICamera = scene.get<Camera>("Cameras/Camera-UI");
        game.BGCamera = scene.get<Camera>("Cameras/Camera-Background");
        game.UICanvas = scene.child("UICanvas");
        // Dereferences UICanvas, so the line that finds it has to stay above.
        screens().UIPool = game.UICanvas->child("UIPool");
        screens().overlay = game.UICanvas->get<LoadingBar>("LoadingBar");
    }
};
REGISTER_COMPONENT(MainScene);

}  // namespace
}  // namespace puffmere
