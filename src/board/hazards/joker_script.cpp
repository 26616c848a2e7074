/*
 * Steps the boss figure from clip to clip: when his animator completes one, the flags set
 * meanwhile decide what follows. Calls from outside either cut in with a clip at once, as hits,
 * stuns and throws do, or only raise a flag that waits for the present clip to end. The health bar
 * runs beside this on tweens. Sounds that must fit a clip are timed in coroutines, some of them
 * started under a name so that a later event can stop or restart them.
 */
#include "board/hazards/joker_script.h"

#include "core/game_controller.h"
#include "core/sound_switches.h"
#include "engine/audio/audio_source.h"
#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "layout/orientation_detector.h"

namespace puffmere {
namespace {

namespace clips {
constexpr std::string_view entry = "Joker_Entry_Start";
constexpr std::string_view entryFromSide = "Joker_Entry_For_Landscap_Start";
constexpr std::string_view arrival = "Joker_Entry_End";
constexpr std::string_view idle = "Joker_Idle_Flying_New";
constexpr std::string_view laughing = "Joker_Idle_Laughing_Final";
constexpr std::string_view charging = "Joker_Power_Generate_Loop";
constexpr std::string_view throwing = "Joker_Power_Throw_Final";
constexpr std::string_view hitByDart = "Joker_Hit_By_Dart_Final";
constexpr std::string_view hitByBalloon = "Joker_Hit_By_Balloons_Loop";
constexpr std::string_view dizzy = "Joker_Dizziness_Loop";
constexpr std::string_view defeat = "Joker_Level_Complete_Final";
constexpr std::string_view dancePose = "Joker_Dance_Pose";
constexpr std::string_view dance = "Joker_Dance_Loop";
constexpr std::string_view danceOver = "Joker_Dance_Pose_Reverse";
}  // namespace clips

constexpr std::string_view healthBarCanvas = "healthBarCanvas";
constexpr std::string_view healthBar = "healthBarCanvas/healthBar";
constexpr std::string_view healthBarAfterMove = "healthBarCanvas/healthBarAfterMove";
constexpr std::string_view healthText = "healthBarCanvas/healthText";

constexpr float barTime = 0.5f;
constexpr float trailingBarDelay = 2;
constexpr float trailingBarTime = 1;
constexpr float barPopTime = 0.4f;
constexpr float throwBeat = 0.5f;
constexpr float dizzinessSoundInterval = 7;
constexpr float musicDelay = 0.7f;

}  // namespace

int healthPercent(float share) {
    // The cast cuts off decimals, and a float product can land just under a whole number, so the
    // slack saves such a share from losing a percent. A share of 0.5 gives 50, and 0.004 is cut to
    // 0 and lifted to 1.
    constexpr float roundingSlack = 0.001f;
    return share <= 0 ? 0 : std::max(static_cast<int>(share * 100 + roundingSlack), 1);
}

void jokerScript::onCreate() {
    listen(get<Animator>().completed, [this](const std::string& clip) { jokerAnimationsCompleteCallbacks(clip); });
}

void jokerScript::onStart() {
    object().opacity = 1;
    play(isLandscape() ? clips::entryFromSide : clips::entry);
}

void jokerScript::setHealth(float share, bool lose) {
    jokerLose = lose;
    Object& bar = child(healthBar);
    // A tween left from an earlier hit would go on writing the same fill against the new one.
    stopTweens(bar);
    Image& fill = bar.get<Image>();
    Text& text = get<Text>(healthText);
    tweenValue(bar, fill.fill, std::max(share, 0.f), barTime,
               [&fill, &text](float val) { updateHealthBar(val, fill, text); })
        .ease(Ease::Linear)
        .realTime();
}

void jokerScript::updateHealthBar(float val, Image& bar, Text& text) {
    bar.fill = val;
    // The number changes in few of the tween's frames.
    std::array<char, 16> digits{};
    // format_to_n returns the length the whole text would have had, even if it wrote less, hence
    // the min.
    const auto written = fmt::format_to_n(digits.begin(), digits.size(), "{}%", healthPercent(val));
    const std::string_view shown(digits.data(), std::min(written.size, digits.size()));
    if (text.text() != shown) text.setText(std::string(shown));
}

Routine jokerScript::setHealthAfterMove() {
    co_await seconds(trailingBarDelay);
    Image& trail = get<Image>(healthBarAfterMove);
    stopTweens(trail);
    // The target is read after the delay, so the trail heads for wherever the main fill stands by
    // then, later hits included.
    tweenValue(trail, trail.fill, get<Image>(healthBar).fill, trailingBarTime,
               [&trail](float val) { trail.fill = val; })
        .ease(Ease::Linear)
        .realTime();
}

void jokerScript::jokerHit(bool dart) {
    // A hit clip would replace the throwing clip, whose completion is what starts afterThrow and
    // so lowers jokerThrowingPower again.
    if (isDecided() || jokerThrowingPower) return;
    powerBall().hide();
    play(dart ? clips::hitByDart : clips::hitByBalloon);
    if (!dart) return;
    audio::play("dartHitPunch");
    audio::play("dartHitVoice");
}

void jokerScript::jokerStunned(bool enable) {
    jokerStuned = enable && !isDecided();
    // Ending a stun plays nothing here; this flag makes the next completed clip give way to idle.
    changeStatusForStunned = !jokerStuned;
    if (!jokerStuned) return;
    // It knocks him out of a throw, too.
    stop("afterThrow");
    // afterThrow, just stopped, can no longer lower this flag, and while it is up hits are
    // ignored.
    jokerThrowingPower = false;
    powerBall().hide();
    play(clips::dizzy);
    restart(playDizzinessLoop(), "playDizzinessLoop");
}

void jokerScript::jokerPowerThrow(bool stunnedMove) {
    if (isDecided()) return;
    // The charge is spent even if the stun skips the throw, or the next completed clip would lead
    // back to charging.
    jokerPowerGenerateMove = false;
    if (stunnedMove) return;
    // The wind-down of an earlier throw would lower jokerThrowingPower in the middle of this one.
    stop("afterThrow");
    jokerThrowingPower = true;
    powerBall().show();
    play(clips::throwing);
}

void jokerScript::resetJoker() {
    jokerStuned = jokerPowerGenerateMove = jokerThrowingPower = jokerLaughOnce = jokerWin = false;
}

void jokerScript::play(std::string_view clip) { get<Animator>().play(clip); }

void jokerScript::laugh() {
    play(clips::laughing);
    audio::play("joker-laugh");
}

// The checks stand in order of priority: a win, a defeat, coming round, then stun or charge, and
// carryOn for the rest.
void jokerScript::jokerAnimationsCompleteCallbacks(std::string_view current) {
    // Whatever comes next, the throw has to wind down, or he would never feel a hit again.
    if (current == clips::throwing) start(afterThrow(), "afterThrow");

    if (jokerWin) return celebrate(current);
    if (jokerLose) return fall(current);
    // Reading the flag clears it, so idle is put in once. A charge asked for during the stun
    // therefore starts one clip later.
    if (std::exchange(changeStatusForStunned, false)) return play(clips::idle);
    if (jokerStuned || jokerPowerGenerateMove) {
        // With both flags up the stun wins: he stays dizzy and the ball stays off.
        powerBall().setActive(!jokerStuned);
        return play(jokerStuned ? clips::dizzy : clips::charging);
    }
    carryOn(current);
}

void jokerScript::celebrate(std::string_view current) {
    powerBall().hide();
    // Any other clip leads to the laugh first, then the pose, then the dance. Once he dances
    // nothing more is asked for, until resetJoker lets carryOn end it with danceOver.
    if (current == clips::laughing) {
        play(clips::dancePose);
    } else if (current == clips::dancePose) {
        play(clips::dance);
    } else if (current != clips::dance) {
        laugh();
    }
}

void jokerScript::fall(std::string_view current) {
    powerBall().hide();
    // This runs twice: the clip that was on when he lost leads to the defeat clip and its effects,
    // and the end of that one removes him.
    if (current == clips::defeat) {
        audio::play("clownHitSurface");
        object().destroy();
        return;
    }
    play(clips::defeat);
    start(playFanBlastParticle());
}

void jokerScript::carryOn(std::string_view current) {
    if (current == clips::entry || current == clips::entryFromSide) {
        child(healthBarCanvas).show();
        scaleTo(child(healthBarCanvas), 0.f, barPopTime).reversed().ease(Ease::OutBack);
        get<AudioSource>().stop();
        audio::play("clownApear");
        play(clips::arrival);
    } else if (current == clips::arrival) {
        bossReady = true;
        laugh();
        start(startBGSoundForBoss());
    } else if (current == clips::dance) {
        play(clips::danceOver);
    } else if (current != clips::idle) {
        // Hits, laughs and the like settle into idle. A requested laugh is looked at only when
        // idle itself completes, so one asked for during a hit waits for an idle clip to pass.
        powerBall().hide();
        play(clips::idle);
    } else if (std::exchange(jokerLaughOnce, false)) {
        laugh();
    }
}

Routine jokerScript::afterThrow() {
    // Three beats of 0.5 seconds keep hits from showing for 1.5 seconds after the clip. The laugh
    // after the second beat is left out if another clip has taken over from idle.
    co_await seconds(throwBeat);
    audio::play("throwVoice");
    co_await seconds(throwBeat);
    if (get<Animator>().current() == clips::idle) laugh();
    co_await seconds(throwBeat);
    jokerThrowingPower = false;
}

Routine jokerScript::playDizzinessLoop() {
    do {
        audio::play("dizziness");
        // The clip is checked only after the wait, so the sound is heard at least once per stun.
        co_await seconds(dizzinessSoundInterval);
    } while (get<Animator>().current() == clips::dizzy);
}

// In step with the clip of his defeat: the fan breaks, he flails, he drops.
Routine jokerScript::playFanBlastParticle() {
    // The waits add up: the fan shows at 0.4 seconds, its sounds come at 0.5, the hands at 0.75
    // and the fall at 1.65. Changing one shifts all that follow.
    co_await seconds(0.4f);
    child("clown_fan_break").show();
    co_await seconds(0.1f);
    audio::play("fanBreakSmoke");
    audio::play("fanBreak");
    fadeTo(child(healthBarCanvas), 0, barPopTime);
    co_await seconds(0.25f);
    audio::play("handShake");
    co_await seconds(0.9f);
    audio::play("clownFall");
}

Routine jokerScript::startBGSoundForBoss() {
    co_await seconds(musicDelay);
    sounds().chooseBackgroundMusic("music-boss");
    if (!controller().isPowerInUse) sounds().playBackgroundMusic();
}

REGISTER_COMPONENT(jokerScript);

}  // namespace puffmere
