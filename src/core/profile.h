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

// The map, the booster screens and the level flow choose the level before it is loaded; the level loader, the result
// screens and the services read it.
struct Session {
    // The level last chosen on each track, and the one whose document is loaded next.
    int LevelNo = 1;
    int CurrentSpecialLevelNo = 1;
    int CurrentEventLevelNo = 1;
    int levelName = 1;
    // Rescues used in the current attempt: the rescue offer counts them, the result screens record them and the level
    // start and the booster screens set them back.
    int isRescueUsed = 0;

    // Set by the map while it shows the special episode, and through the levels entered from there.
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
