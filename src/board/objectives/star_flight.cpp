// The star that a level's new stars send to the star tournament's counter on the level screen. It adds nothing: the
// level counts the points itself.
#include "board/objectives/star_flight.h"

#include "core/sound_switches.h"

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
            // The path of two points is the straight way there.
            scaleTo(star, 1, animTime_).ease(Ease::Linear);
            moveAlong(star, {star.worldPosition(), target->worldPosition()}, animTime_).world().ease(Ease::Linear);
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
