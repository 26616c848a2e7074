// What the boss can still take. A hit counts when it is thrown; the bar and the boss feel it when it arrives.
#pragma once

#include "board/record.h"
#include "level/colour.h"

namespace puffmere {

class BossHealth : public Record {
public:
    // Balloons of that colour are thrown at him, as long as he is not beaten.
    bool isHurtBy(Colour colour) const;
    void throwBalloon(const Piece& piece);

    // Whoever lowers bossHealthCounter calls this. It pays the bonus at every call that finds him beaten.
    void checkForBossObjComplete();
    // Takes over a dart, and throws it in its turn; the bar loses `health` on arrival. It first moves to `posToSpawn`,
    // a point of the world, if there is one.
    void throwDart(Object& dart, int health, std::optional<Vec2> posToSpawn = {});
    // The next throw does not wait for earlier ones.
    void resetThrowQueue() { queuedThrows_ = 0; }

    void setUp(const LevelDocument& document) override;
    void beforeMove() override { TotalReducedBossHealth = 0; }
    void beforeStep() override { resetThrowQueue(); }

    int bossHealthCounter = 100;
    int bossHealthCounterForBar = 100;
    // Something was thrown at him since the end of the last move, which clears this.
    bool bossHitInMove = false;
    // 1 in the move that stuns him, 2 in the next; the end of a move advances it.
    int jokerStunedMoveCount = 0;

private:
    float nextThrowDelay();
    Routine slerpAnim(Ref<Object> copy, Colour colour, int health);
    Routine slerpDart(Ref<Object> dart, int health, std::optional<Vec2> posToSpawn);
    void calculateBossHealth(int reduction, bool dart);

    int TotalReducedBossHealth = 0;  // by the arrivals of this move
    int queuedThrows_ = 0;
};

inline BossHealth& bossHealth() { return record<BossHealth>(); }

}  // namespace puffmere
