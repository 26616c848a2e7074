#include "app/boot.h"

#include "backend/cloud_player.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "engine/core/paths.h"
#include "layout/orientation_detector.h"
#include "locale/locale_manager.h"
#include "platform/embedded_cloud.h"
#include "platform/kill_point.h"
#include "save/level_progress.h"

namespace puffmere {
namespace {

// The boot scene's script: lets the splash be drawn, then opens the main scene once the saved progress has been read,
// which for a veteran would otherwise hold that scene's frame.
class LoadingScreen : public Component {
    void onStart() override {
        if (GameEditor::withCreator) holdPortrait();
        start(openMainScene());
    }

    static Routine openMainScene() {
        co_await seconds(0.1f);
        while (!LevelProgress::readAheadReady()) co_await nextFrame();
        loadScene("MainScreen");
    }

    static void holdPortrait() {
        orientation().IsAutoRotationActivated = false;
        orientation().CheckDefaultOrientation();
    }
};
REGISTER_COMPONENT(LoadingScreen);

// The splash has a picture for each orientation, in its children "portrait" and "landscape".
class gamelaunchSpalsh : public Component {
    void onCreate() override {
        listenWhileLive(OrientationDetector::OnOrientationChanged,
                        [this](Orientation now) { OnOrientationChange(now); });
    }
    void onEnable() override { OnOrientationChange(orientation().currentOrientation); }

    void OnOrientationChange(Orientation now) {
        object().child("landscape").setActive(now == Orientation::LandscapeLeft);
        object().child("portrait").setActive(now != Orientation::LandscapeLeft);
    }
};
REGISTER_COMPONENT(gamelaunchSpalsh);

}  // namespace

Window::Options gameWindow(std::optional<Vec2> size) {
    // In the order in which a new player meets them.
    return {.title = "Puffmere",
            .icon = contentFolder() / "atlases/icon.png",
            .size = size,
            .firstAtlases = {"backdrop", "title", "kit", "screens", "scenery", "cells", "pieces", "guide", "effects",
                             "objectives", "powers", "map"}};
}

void boot() {
    Constants::initialise();
    // A designer's levels and plays are no player's progress.
    if (withCreator) cloudSync().AWSSync = false;
    localeManager();
    orientation();
    controller();
    // Read while the splash draws, for the main scene's first frame.
    LevelProgress::readAhead();
    // Made, checked and seeded meanwhile too, for the first request to the cloud, which no frame then waits for.
    if (cloudSync().AWSSync && dynamic_cast<EmbeddedTableStore*>(&TableStorePort::get()))
        EmbeddedCloud::instance().openAhead();
    loadScene("LoadingScreen");
}

void replaceProfile(StoredProfile next) {
    Application::startAnotherRun([next = std::move(next)] {
        storeProfile(next);
        killPoint("account-stored");
        boot();
    });
}

}  // namespace puffmere
