// The boss's side of the fight: when he charges, attacks, laughs and comes round. His health is in objectives/.
#pragma once

#include "board/hazards/joker_script.h"
#include "board/record.h"

namespace puffmere {

struct BossAttack;

class Boss : public Record {
public:
    // Makes `joker` as a child of that object, and starts his entry.
    void enter(Object& spot);
    // Where darts strike. Null without a boss, and once he has fallen.
    Ref<Object> hitLocation() const;
    // After a rescue, on any level.
    void resetJoker();

    // After every action of the player; then, in a counted move, the last turn is his.
    void reactToAction();
    Routine takeTurn();

    // One attack, until the board has settled. Stages 1 and 2 are those of the second boss's tutorial.
    Routine bossAttack(bool stunnedMove, int boss2AttackStage);

    Ref<jokerScript> joker;  // the finale waits until he is gone

private:
    Routine strike(BossAttack attack);
    void recover();

    int moveWithoutBossHit = -1;  // the level's opening counts as an action
};

inline Boss& boss() { return record<Boss>(); }

}  // namespace puffmere
