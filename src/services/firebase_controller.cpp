/*
 * Starts the online services and tells their users when they are ready. onCreate ties remote
 * settings, analytics and messaging to one event, onStart schedules the start if consent is
 * stored, and the dependency check raises the event.
 */
#include "services/firebase_controller.h"

#include "core/game_editor.h"
#include "core/preference_keys.h"
#include "services/analytics.h"
#include "services/enum_name.h"
#include "services/messaging.h"
#include "services/remote_config.h"

namespace puffmere {
namespace {

constexpr float startDelay = 2.5f;

}  // namespace

void FirebaseController::onCreate() {
    if (!settleIn()) return;
    listen(OnFirebaseInitializedEvent, [] { remoteConfig().FetchDataAsync(); });
    listen(OnFirebaseInitializedEvent, [] { analytics().InitializeFirebaseAnalytics(); });
    listen(OnFirebaseInitializedEvent, [] { messaging().OnFirebaseInitialized(); });
}

void FirebaseController::onStart() {
    if (firebaseInitialized || prefs::GDPRComply.get() != 1 || GameEditor::withCreator) return;
    after(startDelay, [this] { InitializeFirebase(); });
}

void FirebaseController::InitializeFirebase() {
    logDebug("Firebase Analytics :: InitializeFirebase");
    // The answer may come after the controller is gone, so the callback holds a Ref and tests it.
    serviceHub().checkDependencies([self = Ref(this)](DependencyStatus status) {
        if (self) self->onDependenciesChecked(status);
    });
}

void FirebaseController::onDependenciesChecked(DependencyStatus status) {
    dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        logWarning("Firebase Analytics : Could not resolve all Firebase dependencies: {}",
                   enumName<DependencyStatus::UnavailableOther>(status));
    } else if (!std::exchange(firebaseInitialized, true)) {
        // The exchange has already set the flag, which analytics tests while this event runs. A
        // second successful check finds it set and raises nothing.
        OnFirebaseInitializedEvent.raise();
    }
}

}  // namespace puffmere
