/*
 * Creates, on first use, the object that listens for the back key and for the end of a pause, and
 * that the watch on saved data is tied to.
 */
#include "app/core/game_controller.h"

#include "app/core/back_routing.h"
#include "app/core/constants.h"
#include "app/core/date_time.h"
#include "app/core/profile.h"
#include "app/core/saved_data_notice.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "prelude/parse.h"

namespace puffmere {
GameController& controller() {
    static Ref<GameController> instance;
    // Tested on every call, so an empty reference leads to a new host.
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
        // The event comes with either value; only false is a return.
        if (!paused) onReturnFromBackground();
    });
    watchSavedData(*this);
}

}  // namespace puffmere
