// What happens on a level tournament's own map: starting over after a loss, the finish, and the end of its time.
#pragma once

#include "map/map_part.h"

namespace puffmere {

// The active tournament's popup of that kind: "Boost" gives "Prefabs/Popups/LevelTournament_5_Boost".
std::string levelTournamentPopup(std::string_view kind);

class EventTrack : public MapPart {
public:
    static bool isCompleted();
    static bool isTimeOver();

    // Brings the current level to the middle. In portrait the whole track is in view.
    void EventEpisodeScroll();
    // Walks the frame back to the first level, then opens its booster screen.
    Routine ResetLevelProgressForEvent();
    Routine CallLevelTournamentCompletePopup();
    // For the tournament's timer, when it runs out while the player is looking.
    Routine EndLevelTournamentScreen();
    void showClosed();

protected:
    void onCreate() override;
    void onDisable() override { cancelAllCalls(); }

private:
    Routine LevelTournamentRewardsAnim();
    void flyReward(bool star, float x);
};

}  // namespace puffmere
