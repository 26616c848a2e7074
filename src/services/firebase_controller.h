// Starts analytics, remote settings and push messages, once and only with the player's consent, and says when they
// are usable.
#pragma once

#include "core/singleton.h"
#include "platform/service_hub.h"

namespace puffmere {

class FirebaseController : public Singleton<FirebaseController> {
public:
    static inline Event<> OnFirebaseInitializedEvent;
    // A fetch of the remote settings has been applied.
    static inline Event<> OnFirebaseRemoteConfigServiceReady;

    // Once true, it stays so for the run.
    static inline bool firebaseInitialized = false;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    // For the launch on which the player consents; on later ones the controller starts by itself.
    void InitializeFirebase();
    // For the remote settings, once a fetch has been applied.
    static void SetRemoteConfigServiceReady() { OnFirebaseRemoteConfigServiceReady.raise(); }

protected:
    void onCreate() override;
    void onStart() override;

private:
    void onDependenciesChecked(DependencyStatus status);
};

inline const engine::StartsOver firebaseControllerStartsOver{[] { FirebaseController::firebaseInitialized = false; }};

}  // namespace puffmere
