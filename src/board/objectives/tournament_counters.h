// What a level earns for the blast and the star tournament.
#pragma once

#include "board/record.h"

namespace puffmere {

// What the star tournament adds for the moves that a won level had left.
constexpr int starBonusForMoves(int movesLeft) { return std::min(movesLeft / 3, 5); }

// "0-35-0-0-0" has a slot for each level of a run of five, and a slot keeps its first result. What cannot be read
// counts as 0, and a level outside the run changes no slot.
std::string withFirstResult(std::string_view slots, int level, int points);

class TournamentCounters : public Record {
public:
    // Adds and shows them. False when the level is complete, or the blast tournament does not count it.
    bool addBlastPoints(float points);

    // That star of the bar has just been earned. Only stars beyond the player's best on this level count.
    void CreateStarTournamentPrefab(Ref<Object> gameplayStar);
    void CallForUpdateGameplayStarEventScore(bool isUpdateForMove);

    // The level is won: a run of five keeps the points by level, and otherwise the star tournament gets its bonus.
    void handInResult() const;

    struct Counted {
        bool blast = false;
        bool stars = false;
    };
    // The won level's points, whole, go to the running tournaments, as its result is shown. Off a level tournament
    // the blast tournament counts only the newest level; a run of five has kept them by level, for its end.
    Counted addToTournaments() const;

    // Of the tournaments for which this level counts.
    void showPanels() const;
    void UpdateTournamentScore() const;
    void UpdateStarTournamentScore() const;

    void setUp(const LevelDocument& document) override;

    float TournamentBlastCounter = 0;
    int StarTournamentCounter = 0;

private:
    int newStars() const;

    // From the earlier levels of a run of five.
    int level5Score = 0;
    int level5ScoreStar = 0;
};

inline TournamentCounters& tournamentCounters() { return record<TournamentCounters>(); }

}  // namespace puffmere
