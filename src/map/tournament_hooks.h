// The tournaments as the ordinary map shows them: their buttons, and the popups that announce them.
#pragma once

#include "map/map_part.h"
#include "save/tournament_types.h"

namespace puffmere {

enum class TournamentScreen;

class TournamentHooks : public MapPart {
public:
    static constexpr std::string_view trophyPopup = "Prefabs/Popups/TrophyTournament";

    // The trophy popup was opened by its button; it clears this when it goes.
    bool isTrophyBtnPressed = false;

    // Shows the buttons of the tournaments that are running, and no others.
    void refreshButtons();
    void hideLevelTournamentButtons();
    Object& container(League league) const;
    static bool isRunning(League league);
    // For a star that has landed on the button.
    void StarButtonAnimation(League league);

    void showDueScreens();
    void ShowTournamentScreen(League league, TournamentScreen screen);
    void ShowTournamentLeaderBoardScreen(League league);
    // When one start popup has closed, asks for the next.
    void CheckForTournamentPopup();

protected:
    void onCreate() override;

private:
    void wireLeague(League league);
    void requestLeaguePopup(League league, std::string_view suffix);
    // The winner popup of a prize already paid, shown as claimed.
    void showPaidPrize(League league);
    void showLevelTournamentButton();
    void requestLevelTournamentStart();
    void OnLevelTournamentPressed(Object& button);
    void SpawnRematchUIScreen();
    void OnTrophyTournamentPressed();
};

}  // namespace puffmere
