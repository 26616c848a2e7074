// Progress in a level tournament's run, in "EventLevels.dat". The category of a record is the tournament's name.
#pragma once

#include "save/level_records.h"

namespace puffmere {

class StarThresholds;
enum class TournamentTypes;

class EventLevels : public LevelRecords {
public:
    explicit EventLevels(const StarThresholds& stars);

    // The active level tournament.
    std::string currentCategory() const override;

    void load();

    // Inserting saves; updating a level that is already there does not.
    void Insert_EventLevel_Data(int level, int score, int status, std::string_view tournament);
    void Update_EvenrtLevel_Data(int level, int score, int status, std::string_view tournament);

    // A lost five-level run starts over; a ten-level run keeps its progress.
    void DeleteLevelProgress_Tournament(TournamentTypes type, bool FillDetails);
    void DeleteAllProgress_Tournament();

    static int GetTotalBlastEventScoreOfLevelFiveEvent();
    static int GetTotalStarEventScoreOfLevelFiveEvent();

private:
    void forgetRun(std::initializer_list<TournamentTypes> types);

    const StarThresholds& stars_;
};

}  // namespace puffmere
