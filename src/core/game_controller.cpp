/*
 * Builds the one GameController on the first call to controller() and, as it is created, ties the
 * back key, the return from the background and the saved-data watch to it.
 */
#include "core/game_controller.h"

#include "core/back_routing.h"
#include "core/constants.h"
#include "core/date_time.h"
#include "core/profile.h"
#include "core/saved_data_notice.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "prelude/parse.h"

namespace puffmere {
GameController& controller() {
    static Ref<GameController> instance;
    if (!instance) {
        Object& host = Object::create("GameController");
        host.keepAcrossScenes();
        instance = host.add<GameController>();
    }
    return *instance;
}

void GameController::onCreate() {
    listen(Input::keyPressed, [](Key key) {
        if (key == Key::Back) onBackKey();
    });
    listen(Application::pauseChanged, [](bool paused) {
        // Only the change back to running counts; going into the pause does nothing here.
        if (!paused) onReturnFromBackground();
    });
    watchSavedData(*this);
}

}  // namespace puffmere
