#include "app/core/game_controller.h"

#include "app/core/back_routing.h"
#include "app/core/constants.h"
#include "app/core/date_time.h"
#include "app/core/parse.h"
#include "app/core/profile.h"
#include "app/core/saved_data_notice.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace {

constexpr int themeSaleSeconds = 3 * secondsPerDay;

StringPref themeSaleEnd() { return StringPref("ThemeSaleTimer" + gameData().specialLevels.DefaultSpecialModecategory); }

}  // namespace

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
        if (!paused) onReturnFromBackground();
    });
    watchSavedData(*this);
}

void GameController::startThemeSaleTimer() {
    if (session().IsSpecialModeEnabled && themeSaleEnd().getOr("0") == "0")
        themeSaleEnd().set(std::to_string(utcNow() + themeSaleSeconds));
}

float GameController::CheckForThemeSaleTimer() {
    const std::string stored = themeSaleEnd().get();
    if (stored == "0" || stored == "ended") return -1;
    const UnixTime end = parseInt64(stored).value_or(0);
    if (end >= utcNow()) return static_cast<float>(end - utcNow());
    themeSaleEnd().set("ended");
    return -1;
}

}  // namespace puffmere
