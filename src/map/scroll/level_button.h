// A level's button on a map: an object named "Level-" and its number.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

struct LevelData;

struct LevelLook {
    enum class State { Locked, Current, Passed };

    State state = State::Locked;
    int stars = 0;

    // From the level's own record, which may be missing or hold any number of stars.
    static LevelLook of(const LevelData* record, int lastUnlocked);
    bool operator==(const LevelLook&) const = default;
};

class LevelButton : public Component {
public:
    static constexpr int mostStars = 3;

    int level() const { return level_; }
    const LevelLook& look() const { return look_; }
    // A tournament's levels are not rated: a passed one wears a single star.
    void assign(int level, bool rated);
    void show(const LevelLook& look);

    // A gift box, or anything else that its template does not give it.
    bool carriesSomething() const { return object().childCount() > ownParts_; }

    // Takes the stars off, for StartStarAnimation to put back one by one.
    void hideStars();
    Routine StartStarAnimation();

private:
    bool wears(int star) const;

    int level_ = 0;
    int ownParts_ = 0;
    bool rated_ = true;
    LevelLook look_;
};

}  // namespace puffmere
