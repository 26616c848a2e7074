// Where the player stands: filled from the saved files at start-up, then read and changed all over the game.
// The power counts are not copied here; gameData().game has them.
#pragma once

#include <string>

namespace puffmere {

struct PlayerState {
    // Whoever changes the balance stores and announces it with UpdateGameCurrencyFromConstans.
    static inline int Coins = 0;

    static inline int LastUnlockedLevel = 1;
    static inline int SpecialModeLastUnlockedLevel = 1;
    static inline int Event_LastUnlokedLevel = 1;

    // The category of the normal levels' records.
    static inline std::string Current_GameCategory = "Default";

    // Set by the map while it shows the special episode, and through the levels entered from there.
    static inline bool isSpecialEpisodeOpen = false;

    static void SetEventLastUnlokedLevel(int level) { Event_LastUnlokedLevel = level; }
};

}  // namespace puffmere
