#include "tutorials/help_viewer/help_viewer.h"

#include "core/game_controller.h"
#include "engine/tween/tween.h"
#include "layout/orientation_detector.h"
#include "locale/locale_text.h"
#include "map/help_entry.h"
#include "tutorials/demos/demos.h"

namespace puffmere {
namespace {

using demos::Blocker;
using demos::Room;

// A page is a demonstration, started by its name.
struct Page {
    std::string_view routine;
    DemoScript (*script)();
};

const std::array<Page, HelpAll::pageCount> pages{{
    {"startMatch3Animation", [] { return demos::line(3); }},
    {"startMatch4Animation", [] { return demos::line(4); }},
    {"startLAnimation", [] { return demos::shape(demos::Shape::L); }},
    {"startTAnimation", [] { return demos::shape(demos::Shape::T); }},
    {"startColorAnimation", demos::colourBalloon},
    {"startAnimation", [] { return demos::blocker(Blocker::WallNut, Room::Page); }},
    {"startWireAnimation", [] { return demos::blocker(Blocker::Wire, Room::Page); }},
    {"startStickAnimation", [] { return demos::blocker(Blocker::Stick, Room::Page); }},
    {"startJellyAnimation", [] { return demos::blocker(Blocker::Jelly, Room::Page); }},
    {"startButterflyHitAnimationPos", [] { return demos::bug(demos::Bug::Angel); }},
    {"startButterflyHitAnimationNag", [] { return demos::bug(demos::Bug::Devil); }},
    {},
}};
// The conveyor's page, "startLightAnimation", is made but has no number, so no button leads to it.
[[maybe_unused]] const Page lightPage{"startLightAnimation", [] { return demos::conveyor(5); }};

constexpr int firstPage = 0;
constexpr int lastPage = 10;
constexpr float dialogDelay = 0.1f;
constexpr float firstPageDelay = 1;
constexpr float buttonsDelay = 1;
constexpr float buttonGrowth = 0.4f;
constexpr float buttonWait = 1;
constexpr float pressLock = 0.6f;
constexpr float coverTime = 0.1f;
constexpr float openingTime = 0.4f;

}  // namespace

REGISTER_COMPONENT(HelpAll);

Ref<HelpAll> HelpAll::open() { return windows().open<HelpAll>("Prefabs/Popups/HelpAll"); }

namespace {

// The map's help button opens it.
Event<>* openFromMap() {
    const Ref<HelpAll> viewer = HelpAll::open();
    return viewer ? &viewer->closed : nullptr;
}
[[maybe_unused]] const bool mapHelpEntered = (MapHelp::open = openFromMap, true);

}  // namespace

void HelpAll::onCreate() {
    closeOn("btn-close");
    // A second press while a page turns starts the turn again; the page moves on once.
    onPress("btnHelpNext", [this] { turn(0); }, {.delay = 0, .lock = pressLock});
    onPress("btnHelpPrevious", [this] { turn(1); }, {.delay = 0, .lock = pressLock});
    part("btnHelpNext").hide();
    part("btnHelpPrevious").hide();
    start(StartWallNutHelp());
}

void HelpAll::onEnable() {
    controller().isHelpOnScreen = true;
    orientation().LockOrientation(true);
}

void HelpAll::onDisable() {
    controller().isHelpOnScreen = false;
    orientation().UnlockOrientation(true);
    closed.raise();
}

Object& HelpAll::area() const { return part("HelpBox4/squreParent"); }

Routine HelpAll::StartWallNutHelp() {
    co_await seconds(dialogDelay);
    say("txt_videoHelp1");
    co_await seconds(firstPageDelay);
    showButtons();
    // The first page waits for the demonstration area to open.
    float delay = 0;
    if (!std::exchange(temp_, true)) {
        const Ref<Object> shown = area();
        shown->scale = Vec2(0);
        scaleTo(shown, 1, openingTime).ease(Ease::OutBack).realTime();
        delay = openingTime;
    }
    showPage(counter_, delay);
    // The next button comes a moment after the first page, waits unseen for another, then grows in.
    const Ref<Object> next = part("btnHelpNext");
    next->hide();
    co_await seconds(buttonsDelay);
    const Vec2 size = next->scale;
    next->scale = Vec2(0);
    next->show();
    co_await realSeconds(buttonWait);
    EnableOkBtn(next, size);
}

void HelpAll::EnableOkBtn(const Ref<Object>& okBtn, Vec2 size) { scaleTo(okBtn, size, buttonGrowth).realTime(); }

void HelpAll::turn(int value) {
    turning_.stop();
    turning_ = start(updateHelp(value));
}

// The area shrinks behind its curtain, and grows again with the coming page behind it, which opens the curtain as the
// page number changes.
Routine HelpAll::updateHelp(int value) {
    const Ref<Object> shown = area();
    if (player_) player_->cover(coverTime);
    stopTweens(shown);
    scaleTo(shown, 0, turnTime).realTime();
    co_await seconds(turnTime);
    int coming = counter_ + (value == 0 ? 1 : -1);
    if (coming >= pageCount) coming = 0;
    if (coming < 0) coming = pageCount - 1;
    showPage(coming, turnTime);
    scaleTo(shown, 1, turnTime).realTime();
    co_await seconds(turnTime);
    counter_ = coming;
    showButtons();
}

void HelpAll::showButtons() {
    part("btnHelpNext").setActive(counter_ != lastPage);
    part("btnHelpPrevious").setActive(counter_ != firstPage);
}

void HelpAll::showPage(int page, float delay) {
    if (player_) player_->object().destroy();
    player_ = nullptr;
    const Page& shown = pages.at(static_cast<std::size_t>(page));
    if (!shown.script) return;
    DemoScript script = shown.script();
    script.firstDelay = delay;
    player_ = DemoPlayer::open(area(), std::move(script));
    player_->say = [this](std::string_view id) { say(id); };
}

void HelpAll::say(std::string_view id) { part<LocaleText>("HelpBox4/HelpText").SetLocaleTextID(id, 0); }

}  // namespace puffmere
