// The level's score and the stars it earns.
#pragma once

#include <source_location>

#include "board/record.h"
#include "level/colour.h"

namespace puffmere {

// One addition to the score, as the rule that awarded it asked for it and as it was added.
struct ScoreAward {
    std::int64_t asked = 0;
    int added = 0;
    std::source_location awardedBy;
};

class Score : public Record {
public:
    // Multiplied by the armed power and the disco mode. The score stops at the largest int.
    void AddScore(std::int64_t addition, std::source_location awardedBy = std::source_location::current());
    // Also floats the amount from that world position; `Any` is the neutral colour.
    void AddScore(std::int64_t addition, Vec3 position, Colour colour = Colour::Any,
                  std::source_location awardedBy = std::source_location::current());

    // For those who study a level from outside.
    static inline Event<const ScoreAward&> awarded;

    void onBoardBuilt() override;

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
