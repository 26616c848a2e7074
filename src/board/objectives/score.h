// The level's score and the stars it earns.
#pragma once

#include "board/record.h"
#include "level/colour.h"

namespace puffmere {

class Score : public Record {
public:
    // Multiplied by the armed power and the disco mode. The score stops at the largest int.
    void AddScore(std::int64_t addition);
    // Also floats the amount from that world position; `Any` is the neutral colour.
    void AddScore(std::int64_t addition, Vec3 position, Colour colour = Colour::Any);

    int levelScore = 0;
    int specialScoreMultiplier = 1;
    int starsInLevel = 0;

private:
    int multiplied(std::int64_t addition) const;
    void starBarFill();
    Routine presentStars(int first, int last);
};

// What an opened gift pays for the counter it began with: (n + n!) thousands, as far as a score can hold that.
std::int64_t giftScore(int counter);

inline Score& score() { return record<Score>(); }

}  // namespace puffmere
