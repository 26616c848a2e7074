// The player's progress and the level being played, in two owned objects: the profile, which the saved files load
// into and save from, and the session beside it, the level that this run has chosen. Both start afresh with every run;
// an account switch begins a new run on the other player's stored progress (replaceProfile in boot.h). Nothing else
// keeps a copy of what they hold. The rest of a run's state stays with what owns it, and starts over with the run too:
// how the map is entered and how often the theme sale has shown itself with the controller (game_controller.h), the
// creator build's choices with its editor (game_editor.h), the levels and episodes there are (level_track.h), the
// screen's shape (layout/screen_aspect.h), the tournaments' countdowns (tournaments/countdowns.h), the cloud's sync
// switch (backend/cloud_player.h) and the tutorials' switches (board/help_state.h). The fixed numbers are
// constants.h's.
#pragma once

#include <string>

#include "prelude/prelude.h"

namespace puffmere {

struct Profile {
    // Whoever changes the balance stores and announces it through the wallet.
    int Coins = 0;

    int LastUnlockedLevel = 1;
    int SpecialModeLastUnlockedLevel = 1;
    int Event_LastUnlokedLevel = 1;
    void SetEventLastUnlokedLevel(int level) { Event_LastUnlokedLevel = level; }

    // The category of the normal levels' records.
    std::string Current_GameCategory = "Default";

    // Moves accepted from friends.
    int GetExtraMoves = 0;

    // The player's permanent id in the cloud, which the player's preferences keep (backend/cloud_player.h); empty
    // until the cloud has given one.
    std::string UniqueId;
};

// The level being played. The main screen's first play, the map, the result screens' next and retry buttons, the
// level tournament's next level and the creator build's selectors choose it before it is loaded; the level loader,
// the booster and result screens and the services read it.
struct Session {
    // The level last chosen on each track, and the one whose document is loaded next.
    int LevelNo = 1;
    int CurrentSpecialLevelNo = 1;
    int CurrentEventLevelNo = 1;
    int levelName = 1;
    // Rescues used in the current attempt: the rescue offer counts them and prices by them; the result screens record
    // them and set them back, as the level start and the booster screen do.
    int isRescueUsed = 0;

    // The special episode's track is being played: the map sets it while it shows that episode, and it holds through
    // the levels entered from there; the map's buttons and the back key clear it.
    bool isSpecialEpisodeOpen = false;
};

// The one run of the game that this process plays.
struct Run {
    Profile profile;
    Session session;
};
extern Run theRun;

inline Profile& profile() { return theRun.profile; }
inline Session& session() { return theRun.session; }

}  // namespace puffmere
