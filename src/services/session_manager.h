// Counts the player's sessions. One begins with every launch, and with every return from a long pause.
#pragma once

#include "core/singleton.h"
#include "engine/core/event.h"
#include "engine/storage/preferences.h"

namespace puffmere {

namespace prefs {
inline const IntPref SessionCount{"SessionCount"};
inline const IntPref sessionsToSkipFBBtn{"sessionsToSkipFBBtn"};
}  // namespace prefs

class SessionManager : public Singleton<SessionManager> {
public:
    // A pause of more seconds than this ends a session.
    static constexpr int SessionDuration = 120;

    // A session has begun, true after a long pause: the cloud loads the profile again and syncs the levels, and the
    // starter offer is looked at again.
    static inline engine::Event<bool> OnSessionStarted;

    // 1 in the very first session.
    int SessionCount = 0;
    // Raised at every level result; interstitials go by it.
    int AttemptsOnSession = 0;
    // One more than the combo powers taken in this session.
    int ComboCount = 1;
    // Wins at the top of the trophy streak, and whether and when they were reported.
    bool start_trophy_count = false;
    int trophyCount = 0;
    bool isTrophy_UserProperty_Logged = false;
    int UserProperty_logged_session = 0;

    bool IsComboPowerAvailable() const;

protected:
    void onCreate() override;

private:
    void StartSession();
    void SetTopicsForSession(bool afterPause);
    void onPauseChanged(bool paused);
    void startSessionAfterPause();

    double pauseStartTime = 0;
};

inline SessionManager& sessionManager() { return SessionManager::Instance(); }

}  // namespace puffmere
