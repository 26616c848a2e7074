/*
 * Plays the stars and the counting score of a result screen. A small star flies to its large twin;
 * on landing it is put back, and the large one shows, sways and sounds. The placements saved in
 * onCreate are restored on disabling, so the stars can be played again from their design. The
 * score counts up in a tween, and a delayed call closes it with the exact total.
 */
#include "board/flow/result_animations.h"

#include "core/profile.h"
#include "engine/audio/audio_source.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "locale/locale_manager.h"

namespace puffmere {
namespace {

constexpr int starCount = 3;
constexpr int middleStar = 2;
// Design pixels.
constexpr float outerSway = 9.6f;
constexpr float middleSway = 4.8f;
constexpr std::string_view stopCount = "StopCountTween";

float eitherWay() { return decorRng().chance(0.5f) ? -1 : 1; }

void sway(Object& star, bool middle) {
    // The sign also decides the delay: -1 gives 0 s and 1 gives 1 s, so the stars fall out of
    // step.
    moveBy(star, {0, (middle ? middleSway : outerSway) * eitherWay()}, 3)
        .delay(std::max(eitherWay(), 0.f))
        .ease(Ease::Linear)
        .pingPong();
    rotateTo(star, middle ? 3 * eitherWay() : 0, 3).ease(Ease::Linear).pingPong();
}

void putBack(Object& star, const Placement& design) {
    star.hide();
    // Stopped before the placement is written back, or a running tween would move the star again.
    stopTweens(star);
    // Assigns only the Placement part of the object and leaves the rest as it is.
    static_cast<Placement&>(star) = design;
}

}  // namespace

REGISTER_COMPONENT(s_StarAnimation);
REGISTER_COMPONENT(s_ScoreAnimation);

void s_StarAnimation::configure(const Markup& markup) {
    markup.read("starSound", starSound);
    markup.read("flight", flight_);
}

void s_StarAnimation::onCreate() {
    for (int number = 1; number <= starCount; ++number) {
        flyingDesign_.at(number - 1) = flyingStar(number);
        largeDesign_.at(number - 1) = largeStar(number);
    }
}

void s_StarAnimation::onDisable() {
    for (int number = 1; number <= starCount; ++number) {
        putBack(flyingStar(number), flyingDesign_.at(number - 1));
        putBack(largeStar(number), largeDesign_.at(number - 1));
    }
}

Object& s_StarAnimation::flyingStar(int number) const { return child(fmt::format("img-star-{}", number)); }

Object& s_StarAnimation::largeStar(int number) const { return child(fmt::format("star{}", number)); }

Routine s_StarAnimation::StartStarAnimation(int starValue) {
    co_await seconds(0.2f);
    // A value above 3 is capped, and 0 or less shows no star. The stars set off 0.2, 0.5 and 0.8 s
    // after the call.
    for (int number = 1; number <= std::min(starValue, starCount); ++number) {
        Object& star = flyingStar(number);
        star.show();
        moveTo(star, Vec2(largeStar(number).position) + Vec2(0, flight_), 0.2f)
            .ease(Ease::Linear)
            .then(this, [this, number] { start(OnStarAnimationComplete(number)); });
        scaleTo(star, 0.8f, 0.25f).delay(0.15f).ease(Ease::Linear);
        co_await seconds(0.3f);
    }
}

Routine s_StarAnimation::OnStarAnimationComplete(int Star) {
    co_await seconds(0.1f);
    // The shrink would run until 0.4 s after the start, but this comes at about 0.3 s and cuts it
    // off.
    putBack(flyingStar(Star), flyingDesign_.at(Star - 1));
    start(EnableStars(largeStar(Star)));
    // A star that is already moving is left alone, so that a second sway is not laid over the
    // first.
    if (!hasTween(largeStar(Star))) sway(largeStar(Star), Star == middleStar);

    std::string sound = starSound;
    // The sum gives a digit only for numbers below 10; star 2 turns "star-#" into "star-2".
    std::ranges::replace(sound, '#', static_cast<char>('0' + Star));
    audio::play(sound);
}

// Whatever effect hangs from the star gets a head start on its picture.
Routine s_StarAnimation::EnableStars(Ref<Object> star) {
    star->get<Image>().setEnabled(false);
    star->show();
    co_await seconds(0.15f);
    star->get<Image>().setEnabled(true);
}

void s_ScoreAnimation::DoAnimation() {
    stopTweens(this);
    // The closing call of an earlier count would otherwise end this one early and set Score to 0.
    cancelCalls(stopCount);
    object().scale = Vec2(1);
    if (auto* counting = object().tryGet<AudioSource>(); counting && !session().isSpecialEpisodeOpen) counting->play();

    scaleTo(this, 1.3f, 0.1f).ease(Ease::OutQuad).pingPong();
    // The total is captured at the start. Rounding up means that a total of 1000 shows 501 at a
    // share of 0.5005.
    tweenValue(this, 0, 1, TimeToCompleteAnimation, [this, total = static_cast<double>(Score)](float share) {
        get<Text>().setText(groupDigits(static_cast<std::int64_t>(std::ceil(total * share))));
    }).ease(Ease::OutQuad);
    after(TimeToCompleteAnimation + 0.1f, [this] { StopCountTween(); }, stopCount);
}

void s_ScoreAnimation::StopCountTween() {
    stopTweens(this);
    object().scale = Vec2(1);
    // Shows the exact total and resets Score in one step, so Score must be set again before the
    // next DoAnimation, or that one counts to 0.
    get<Text>().setText(groupDigits(std::exchange(Score, 0)));
    if (auto* counting = object().tryGet<AudioSource>()) counting->stop();
}

}  // namespace puffmere
