// The star that a level's new stars send to the star tournament's counter on the level screen. It adds nothing: the
// level counts the points itself.
#include "app/core/sound_switches.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

class StarFlight : public Component {
public:
    Ref<Object> target;

private:
    void onStart() override { start(fly()); }

    Routine fly() {
        sounds().PlayBtnSound();
        co_await seconds(delay_);
        Object& star = object().child("animStar");
        star.show();
        star.rotation = 0;
        if (target) {
            const Vec3 from = star.worldPosition();
            const Vec3 to = target->worldPosition();
            const Vec3 bend{(from.x + to.x) / 2, std::max(from.y, to.y) + 80, from.z};
            scaleTo(star, 1, animTime_).ease(Ease::Linear);
            moveAlong(star, {from, bend, to}, animTime_).world().ease(Ease::Linear);
        }
        co_await seconds(1.5f);
        object().destroy();
    }

    void configure(const Markup& markup) override {
        markup.read("delay", delay_);
        markup.read("animTime", animTime_);
    }

    float delay_ = 0.35f;
    float animTime_ = 0.5f;
};
REGISTER_COMPONENT(StarFlight);

}  // namespace

void StarTournament_Gameplay::play(Object& levelScreen, Object& gameplayStar) {
    Object& flight = instantiate("Tournament/StarFlight", levelScreen);
    flight.get<StarFlight>().target = gameplayStar;
}

}  // namespace puffmere
