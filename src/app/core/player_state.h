// Where the player stands, under its old names: each is the profile's or the session's own field.
#pragma once

#include "app/core/profile.h"

namespace puffmere {

struct PlayerState {
    static inline int& Coins = theRun.profile.Coins;
    static inline int& LastUnlockedLevel = theRun.profile.LastUnlockedLevel;
    static inline int& SpecialModeLastUnlockedLevel = theRun.profile.SpecialModeLastUnlockedLevel;
    static inline int& Event_LastUnlokedLevel = theRun.profile.Event_LastUnlokedLevel;
    static inline std::string& Current_GameCategory = theRun.profile.Current_GameCategory;
    static inline bool& isSpecialEpisodeOpen = theRun.session.isSpecialEpisodeOpen;

    static void SetEventLastUnlokedLevel(int level) { Event_LastUnlokedLevel = level; }
};

}  // namespace puffmere
