// Brings spiders, bubble fish and robots onto the board when the level's schedules say so, one after the other.
#pragma once

#include "board/creatures/arrival_schedule.h"
#include "board/creatures/turns.h"

namespace puffmere {

class Newcomers : public Record {
public:
    void setUp(const LevelDocument& document) override;

    Routine letSpiderArrive();
    Routine letBubbleFishArrive();
    // At the top edge, then at the bottom. Their cells are left for the caller to settle.
    Routine letRobotsArrive();

private:
    Routine landRobots(std::vector<ArrivalSchedule>* edge, Way way);
    bool isRobotDue(ArrivalSchedule& schedule);

    ArrivalSchedule topSpider;
    ArrivalSchedule topBubbleFish;
    std::vector<ArrivalSchedule> topMovingObj;
    std::vector<ArrivalSchedule> bottomMovingObj;
    bool addedFromAddMove = false;  // both edges together bring one extra robot a move
};

inline Newcomers& newcomers() { return record<Newcomers>(); }

}  // namespace puffmere
