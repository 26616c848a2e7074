// The player's frame, which stands on the newest level and flies on to the next.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

class EpisodeScrollManager;

// An arc from one place to another.
struct EpisodeFrameCurve {
    Vec2 p0, p1, p2, p3;

    static EpisodeFrameCurve CalculatePathPoints(Vec2 from, Vec2 to);
    Vec2 at(float progress) const;
};

class EpisodeScreenFrameMove : public Component {
public:
    static constexpr float usualFlightTime = 1.5f;

    // Shows it there, ending any flight.
    void standOn(int level);
    void TransitObject(int level, float time = usualFlightTime);

    // The unlock of a level from the second on: the stars of the one before, then the flight.
    Routine MoveToPath(int level);
    // Without a flight. The first level has nowhere to come from, and is celebrated on the spot.
    Routine SetPositionForFrame(int level);
    // From a tournament's last level to its treasure.
    Routine OnEventComplete(int level);
    // Called before friends' frames are drawn again; the frame has nothing of theirs to put away.
    void DisableMultipleFriend() {}

protected:
    void onCreate() override;
    void onEnable() override;

private:
    EpisodeScrollManager& map() const;
    void flyTo(Vec2 target, float time = usualFlightTime);
    void replayStars(int level);
    Routine SetLevelUnlockParticle(Vec2 place, bool enable);
    void OnImageDownloadCompleted(const std::string& uid);
    void OnLoginResponse();
};

}  // namespace puffmere
