/*
 * Stages the disco from its banner to the dancer's exit. `StartOnFire` waits its turn and launches
 * `OnFire` under a fixed name, which shows the banner, the dancer and the countdown and then
 * starts `stopOnFire`. The level's end can cut the run short through `stopOnFireInBetween`, which
 * stops it by that name and goes to the same ending. `onFireOn` marks the party and `ending_` its
 * exit; a new disco waits until both are clear.
 */
#include "board/powers/disco.h"

#include "board/flow/hud.h"
#include "board/flow/level_services.h"
#include "board/flow/praise.h"
#include "board/input_gate.h"
#include "board/objectives/score.h"
#include "board/outcome.h"
#include "board/powers/power_bar.h"
#include "board/powers/targeting_view.h"
#include "board/sounds.h"
#include "core/game_controller.h"
#include "core/sound_switches.h"
#include "engine/audio/audio.h"
#include "engine/render/animator.h"
#include "engine/render/text.h"
#include "layout/orientation_detector.h"
#include "locale/locale_manager.h"
#include "save/game_data_manager.h"

namespace puffmere {

namespace {

// Only the run bears this name. The ending is started without it, so stopping the run does not
// stop the ending.
constexpr std::string_view runRoutine = "OnFire";
constexpr std::string_view discoSound = "music-disco";
constexpr int startScore = 5000;

// In seconds. The extra time is bought in the shop.
constexpr int onFireTime = 8;
constexpr int onFireInAppTime = 5;
constexpr int onFireInAppTimeForBoost = 3;

// The countdown throbs at every second.
constexpr Vec2 counterThrob{1.1f};
constexpr float bannerLead = 0.1f;
constexpr float bannerBeat = 1;
constexpr float dancerEntry = 0.7f;
constexpr float endingBeat = 0.5f;
constexpr float backdropVeilDepth = -5.05f;

// Gives 8 seconds without the purchase. With it, a booster's disco lasts 11 and any other 13.
int runTime(bool fromBoost) {
    if (!gameData().game.isSet(GameField::ExtraTimeInApp)) return onFireTime;
    return onFireTime + (fromBoost ? onFireInAppTimeForBoost : onFireInAppTime);
}

// Once the level has stopped, music is silenced only if it is the disco's own, so that another
// track already playing goes on.
void restoreMusic() {
    if (!outcome().gameComplete && !outcome().askedOnce) {
        sounds().playBackgroundMusic();
    } else if (audio::currentMusic() == discoSound) {
        audio::stopMusic();
    }
}

void destroyDragonAnim(Ref<Object> dragonAnim) {
    if (dragonAnim) dragonAnim->destroy();
}

}  // namespace

Routine Disco::StartOnFire(bool fromBoost) {
    co_await until([this] { return !onFireOn && !ending_ && !outcome().decided() && !outcome().askedOnce; });
    // Set straight after the wait with no pause between, so that of two waiting discos only one
    // gets through.
    onFireOn = true;
    orientation().LockOrientation(true);
    score().AddScore(startScore);
    restart(OnFire(fromBoost), runRoutine);
}

Routine Disco::OnFire(bool fromBoost) {
    const int time = runTime(fromBoost);
    powerBar().setPowerContainer(true);
    // `holdsScreen_` remembers that the shared flag was raised here, which `releaseScreen` needs
    // to know.
    holdsScreen_ = praise().satOnScreen = true;
    co_await seconds(bannerLead);

    BlackBgForOnFire = lowerVeil();
    BlackBgForOnFire->layer = layers::background;
    BlackBgForOnFire->position.z = backdropVeilDepth;
    co_await DinoActivationAnimation();
    // The banner has gone, so other banners may appear during the rest of the party.
    releaseScreen();
    bringInDancer();
    co_await seconds(dancerEntry);

    discoLights = instantiate("Powers/DiscoLights", object());
    if (sounds().isMusicEnabled()) audio::playMusic(discoSound);
    // The counter is only a display; the wait below sets the length of the party.
    start(onFireCounterReduce(time));
    co_await seconds(static_cast<float>(time));

    // The move that is under way still scores five-fold.
    co_await until([] { return inputGate().canBeSwiped(); });
    // Started as a routine of its own, so that the run can finish while the ending plays.
    start(stopOnFire(true));
}

void Disco::onBoardBuilt() { start(makeLetters()); }

// The countdown's digits, and the banner's words where they are not drawn, at every size at which the party shows them.
Routine Disco::makeLetters() {
    co_await nextFrame();
    // A throwaway copy, needed only to reach the text component with its real settings.
    Object& dancer = instantiate("Prefabs/Popups/Disco_Ball", hud().pauseButton());
    const Span throb = punchSpan(counterThrob.x);
    dancer.get<Text>("dancer/counter").makeLetters(1 + throb.least, 1 + throb.most, "0123456789");
    dancer.destroy();
    // The English banner uses a drawn picture, so its text needs no letters.
    if (localeManager().currentLocale() == Locales::EN) co_return;
    co_await nextFrame();
    Object& banner = instantiate("Prefabs/GamePlay/DinoAnim", hud().stage());
    const Animator& clips = banner.get<Animator>();
    // The ribbon pops up, and then the whole banner pops down.
    const Span ribbon = clips.scaleSpan("Ribbon"), whole = clips.scaleSpan("");
    // Nested scales multiply: a ribbon at 1.2 inside a banner at 1.1 is seen at 1.32. The product
    // is therefore the upper bound.
    banner.get<Text>("Ribbon/txt_new").makeLetters(std::min(ribbon.least, whole.least), ribbon.most * whole.most);
    banner.destroy();
}

// Takes 2.1 seconds in all, and `OnFire` waits for it before the dancer comes in.
Routine Disco::DinoActivationAnimation() {
    const Ref<Object> banner = instantiate("Prefabs/GamePlay/DinoAnim", hud().stage());
    // Only English has the lettering.
    const bool english = localeManager().currentLocale() == Locales::EN;
    banner->child("Ribbon/party-time").setActive(english);
    banner->child("Ribbon/txt_new").setActive(!english);
    co_await seconds(bannerLead);
    PlayClip("partyTime");
    co_await seconds(bannerBeat);
    banner->get<Animator>().trigger("PopDown");
    co_await seconds(bannerBeat);
    banner->destroy();
}

void Disco::releaseScreen() {
    // Lowers the shared flag only if this disco still holds it. The ending calls this again, and
    // by then another banner may have raised the flag for itself.
    if (std::exchange(holdsScreen_, false)) praise().satOnScreen = false;
}

// It dances beside the pause button, where the toolbar was.
void Disco::bringInDancer() {
    sounds().stopBackgroundMusic();
    dragonModel = instantiate("Prefabs/Popups/Disco_Ball", hud().pauseButton());
    // The character stays in place on a boss level, and `stopOnFire` makes the same test before
    // bringing it back.
    if (!isBossLevel()) hud().slide(HudPart::Character, Slide::Out);
}

Ref<Object> Disco::startThrow() {
    if (!dragonModel) return nullptr;
    Object& dancer = dragonModel->child("dancer");
    dancer.get<Animator>().trigger("throw");
    return dancer;
}

Routine Disco::onFireCounterReduce(int time) {
    const Ref<Object> counter = dragonModel->child("dancer/counter");
    counter->show();
    dragonModel->child("dancer/badge").show();
    // Shows the zero as well, so 8 seconds give nine numbers. The party's end or the loss of the
    // counter breaks it off.
    for (; time >= 0 && onFireOn && counter; --time) {
        counter->get<Text>().setText(time);
        punchScale(counter, counterThrob, 0.9f);
        co_await seconds(1);
    }
}

void Disco::stopOnFireInBetween() {
    if (!onFireOn) return;
    // Must come before the ending starts, or the run would wake from its wait and start a second
    // one.
    stop(runRoutine);
    start(stopOnFire(false));
}

// With `delay` it takes 1.5 seconds, without it half a second. The run can be cut off at any of
// its waits, so the lights and the dancer may not exist yet.
Routine Disco::stopOnFire(bool delay) {
    // Ends the countdown loop and tells `Boosters` that the party is over, while `ending_` still
    // keeps the next disco back.
    onFireOn = false;
    ending_ = true;
    releaseScreen();
    restoreMusic();
    liftVeil(std::exchange(BlackBgForOnFire, nullptr));
    if (discoLights) fadeTo(discoLights, 0, endingBeat).ease(Ease::Linear).thenDestroy();
    if (delay) co_await seconds(endingBeat);

    if (dragonModel) {
        dragonModel->get<Animator>().play("leave");
        if (!isBossLevel()) hud().slide(HudPart::Character, Slide::In);
    }
    if (delay) co_await seconds(endingBeat);

    powerBar().setPowerContainer(false);
    controller().isPowerInUse = false;
    // Not skipped even at the level's end: the dancer needs time to leave before it is destroyed.
    co_await seconds(endingBeat);

    destroyDragonAnim(std::exchange(dragonModel, nullptr));
    orientation().UnlockOrientation(true);
    if (!orientation().IsAutoRotationActivated) levelServices().CheckOrientation();
    ending_ = false;
}

}  // namespace puffmere
