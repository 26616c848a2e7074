#include "tutorials/runner/tutorial.h"

#include "board/events.h"
#include "board/flow/level_services.h"
#include "board/game_play.h"
#include "board/input/board_input.h"
#include "board/matching/hint.h"
#include "board/model/block_manager.h"
#include "board/outcome.h"
#include "board/powers/power_lessons.h"
#include "board/powers/powers.h"
#include "core/back_routing.h"
#include "core/constants.h"
#include "core/lists.h"
#include "core/press.h"
#include "core/window_stack.h"
#include "engine/ui/button.h"
#include "locale/locale_text.h"
#include "tutorials/runner/step_view.h"

namespace puffmere {
namespace {

constexpr float usualPause = 1;
constexpr float okPulseDelay = 1.2f;
constexpr Press buttonPress{.delay = 0.5f};

Ref<Tutorial> current;

void undoAll(std::vector<Callback>& undos) {
    for (const Callback& undo : std::exchange(undos, {})) undo();
}

// The board acts on these answers in their own frame, and a box that shrank away would still stand over the pieces
// as they move.
bool answeredOnTheBoard(const Ask& ask) {
    using enum Ask::Kind;
    return ask.kind == Swipe || ask.kind == Tap || ask.kind == Aim || ask.kind == Pick;
}

}  // namespace

Tutorial& Tutorial::play(Script script) {
    if (current) current->finishThisHelp();
    return gamePlay().object().add<Tutorial>(std::move(script));
}

Ref<Tutorial> Tutorial::running() { return current; }

void Tutorial::onCreate() {
    current = this;
    help().guide = this;
    help().helpLevel = help().helpIsOn = true;
    overlay_ = HelpOverlay::open(object(), std::string(script_.shownAs.empty() ? script_.name : script_.shownAs));
    enter(Phase::Between);
    if (const auto first = std::ranges::find(script_.steps, false, &Step::dormant); first != script_.steps.end())
        setStages(first->stages);

    const auto answers = [this](Ask::Kind kind) {
        return [this, kind](auto...) {
            if (asks(kind) && step().operation.empty()) answer();
        };
    };
    listen(boardEvents().playerSwapped, answers(Ask::Kind::Swipe));
    listen(powerLessons().aimed, answers(Ask::Kind::Aim));
    listen(powerLessons().swapPicked, answers(Ask::Kind::Pick));
    listen(powerLessons().pressed, answers(Ask::Kind::Power));
    const auto countsTap = [this](bool beforeTheTap) {
        return [this, beforeTheTap](const BlockManager* cell) {
            if (!asksTapOn(cell) || !step().operation.empty() || step().ask.beforeTheTap != beforeTheTap) return;
            if (++taps_ == step().ask.taps) return answer();
            if (!step().stages.empty()) setStages({{step().stages.front().field, step().stages.front().value + taps_}});
        };
    };
    listen(boardEvents().cellTapping, countsTap(true));
    listen(boardEvents().cellTapped, countsTap(false));
    // The hint would point at another move than the hand.
    listen(boardEvents().moveEnded, [this] {
        if (phase_ == Phase::Shown) hint().StopHint();
    });
    listenWhileLive(OnDeviceBackPressed, [this] {
        if (!script_.declinedByBack || !windows().empty()) return;
        // The same key must not go on to pause the level.
        touchGate().DisableTouchForDelay(Time::step);
        OnSkipButtonPress();
    });
    playing_ = start(playSteps());
}

// The player may win or lose beside the script, and a hook that throws must not leave the level dimmed.
void Tutorial::update() {
    if (!playing_.running() || outcome().decided() || outcome().askedOnce) finishThisHelp();
}

// The level is being left. What belongs to it goes with it.
void Tutorial::onDisable() {
    if (current.get() != this) return;
    current = nullptr;
    controller().isHelpOnScreen = false;
    if (frozen_) Time::scale = Constants::GameSpeed;
}

Routine Tutorial::playSteps(bool entered) {
    if (script_.onStart && !entered) script_.onStart(*this);
    bool throughDormant = entered;
    for (; phase_ != Phase::Over && stage_ < script_.steps.size(); ++stage_) {
        if (step().dormant && !throughDormant) continue;
        throughDormant = step().dormant;
        if (step().before) co_await inlined(step().before(*this));
        if (phase_ != Phase::Over) co_await inlined(playStep());
        if (phase_ != Phase::Over && step().after) co_await inlined(step().after(*this));
    }
    if (phase_ != Phase::Over) co_await inlined(end());
}

Routine Tutorial::playStep() {
    const bool early = step().answersEarly;
    if (early) ask();
    const auto answeredEarly = [this, early] { return early && !isAsking(); };

    const bool waits = step().waitsForBoard;
    co_await until([=] { return answeredEarly() || !waits || boardIsAtRest(); });
    const double due = Time::now() + step().pause.value_or(stage_ == 0 ? 0 : usualPause);
    co_await until([=] { return answeredEarly() || (Time::reached(due, Clock::Game) && (!waits || boardIsAtRest())); });
    if (answeredEarly()) co_return;
    if (!fitsBoard(step())) {
        logWarning("{} ends at its step {}, which does not fit the board", script_.name, stage_ + 1);
        co_return finishThisHelp();
    }

    if (!early) ask();
    show();
    if (step().touchAfter > 0) co_await inlined(holdTouch(step().touchAfter));
    co_await until([this] { return !isAsking(); });
}

// The step stays on screen while neither the board nor the buttons answer a touch.
Routine Tutorial::holdTouch(float wait) {
    held_ = true;
    help().helpTouch = false;
    co_await seconds(wait);
    held_ = false;
    if (isAsking()) help().helpTouch = true;
}

Routine Tutorial::end() {
    enter(Phase::Free);
    if (script_.ending.locksTouch) touchGate().DisableTouchForDelay();
    if (script_.ending.delay > 0) co_await seconds(script_.ending.delay);
    finishThisHelp();
}

Routine Tutorial::letPlayUntil(std::function<bool()> condition) {
    enter(Phase::Free);
    if (boardIsAtRest()) hint().StartHint();
    co_await until(std::move(condition));
    enter(Phase::Between);
}

void Tutorial::enter(Phase phase) {
    phase_ = phase;
    help().helpTouch = phase != Phase::Between;
    controller().isHelpOnScreen = phase != Phase::Free && phase != Phase::Over;
}

void Tutorial::ask() {
    const Ask& asked = step().ask;
    taps_ = 0;
    stagesMoved_ = false;
    enter(Phase::Asked);
    PowerLessons& lessons = powerLessons();
    lessons.awaitedPress = asked.power;
    if (asked.kind == Ask::Kind::Aim) {
        lessons.mayAimAt = [target = asked.cells.front()](const BlockManager* cell) { return cell->pos() == target; };
        powers().TriggerPower(*asked.power);
    }
    if (step().onAsk) step().onAsk(*this);
}

void Tutorial::show() {
    enter(Phase::Shown);
    hint().StopHint();
    boardInput().ClearTappedObjects();
    drawStep(step(), overlay());
    // A step that an operation answers points at its control without waiting for it.
    if (step().ask.cells.empty() && step().operation.empty()) awaitedButton_ = controlOf(step().ask);
    if (const Ref<helpBox> box = overlay().box()) addButtons(*box);
    frozen_ = step().freezes;
    if (frozen_) Time::scale = 0;
}

void Tutorial::addButtons(helpBox& box) {
    if (step().okAfter) {
        Object& ok = box.addOkButton();
        if (!step().okLabel.empty()) ok.get<LocaleText>("Label").SetLocaleString(std::string(step().okLabel));
        auto& entry = ok.get<helpBtnAnimation>();
        step().okComesLater ? entry.appearAfter(*step().okAfter) : entry.enterAfter(*step().okAfter);
        // A button that is there at once is pressed at once, and must not move under the finger.
        if (step().okComesLater && *step().okAfter <= 0) box.arriveWhole();
        if (step().okPulses) entry.pulseAfter(okPulseDelay);
        awaitedButton_ = ok;
        // The action belongs to the box, which a swap may send away before it comes.
        listen(ok.get<Button>().clicked, [this, &box, &ok] {
            const bool pressed =
                press(box, ok, [this] { answer(); }, step().okActsAtOnce ? Press{.delay = 0} : buttonPress);
            // The press itself gives the clock back and moves the counters on; the rest waits for the punch.
            if (!pressed || !isAsking()) return;
            thaw();
            moveStagesOn();
            stagesMoved_ = true;
        });
    }
    if (script_.skippable) {
        Object& skip = overlay().GenerateSkipButton(step().skip, levelObstacles());
        listen(skip.get<Button>().clicked, [this, &skip] {
            if (controller().isGamePaused) return;
            if (press(*this, skip, [this] { OnSkipButtonPress(); }, buttonPress)) help().skipHelp = true;
        });
    }
}

Ref<Object> Tutorial::awaitedButton() const {
    if (held_) return nullptr;
    const auto* entry = awaitedButton_ ? awaitedButton_->tryGet<helpBtnAnimation>() : nullptr;
    return entry && !entry->hasEntered() ? nullptr : awaitedButton_;
}

void Tutorial::answer() {
    if (!isAsking()) return;
    const bool atOnce = !script_.fades || answeredOnTheBoard(step().ask);
    step().keepsSpotlight ? overlay().fallSilent(atOnce) : overlay().clear(atOnce);
    if (!std::exchange(stagesMoved_, false)) moveStagesOn();
    clearStep();
    enter(Phase::Between);
}

std::optional<std::size_t> Tutorial::nextPlayed() const {
    for (std::size_t next = stage_ + 1; next < script_.steps.size(); ++next) {
        if (!script_.steps[next].dormant || step().dormant) return next;
    }
    return std::nullopt;
}

void Tutorial::setStages(const std::vector<StageValue>& values) {
    for (const StageValue& value : values) {
        const auto held = std::ranges::find(stages_, value.field, &StageValue::field);
        if (held == stages_.end())
            stages_.push_back(value);
        else
            held->value = value.value;
    }
}

void Tutorial::moveStagesOn() {
    const std::optional<std::size_t> next = nextPlayed();
    setStages(next ? script_.steps[*next].stages : script_.finalStages);
}

bool Tutorial::call(std::string_view operation) {
    if (phase_ == Phase::Over || operation.empty()) return false;
    if (isAsking() && step().operation == operation) {
        answer();
        return true;
    }
    const auto entry = std::ranges::find(script_.entries, operation, &Entry::name);
    if (entry == script_.entries.end()) return false;
    // The step that was pending, shown or not, gives way to the entry's.
    playing_.stop();
    if (const std::optional<GameRewardType> selected = powers().selected()) powers().TriggerPower(*selected, true);
    clearStep();
    overlay().clear(!script_.fades);
    stage_ = entry->stage;
    stagesMoved_ = false;
    setStages(script_.steps[stage_].stages);
    enter(Phase::Between);
    playing_ = start(playSteps(true));
    return true;
}

void Tutorial::clearStep() {
    // A piece that the player clicked belongs to the step: the next one may lock it, and a click beside it after the
    // lesson would swap the two. What was clicked in free play stays.
    if (phase_ != Phase::Free) boardInput().ClearTappedObjects();
    awaitedButton_ = nullptr;
    held_ = false;
    powerLessons().awaitedPress.reset();
    powerLessons().mayAimAt = nullptr;
    thaw();
    undoAll(stepUndo_);
}

void Tutorial::thaw() {
    if (std::exchange(frozen_, false)) Time::scale = Constants::GameSpeed;
}

// A skip ends the script as its last answer would: the board is the player's at once, and the tutorial goes after
// its ending's pause. A power that it armed goes back unused.
void Tutorial::OnSkipButtonPress() {
    levelServices().onHelpSkipBtnPressed();
    if (phase_ == Phase::Over) return;
    if (const std::optional<GameRewardType> selected = powers().selected()) powers().TriggerPower(*selected, true);
    clearStep();
    overlay().clear(!script_.fades);
    setStages(script_.finalStages);
    playing_.stop();
    playing_ = start(end());
}

void Tutorial::finishThisHelp() {
    if (phase_ == Phase::Over) return;
    const std::optional<GameRewardType> selected = powers().selected();
    if (selected && phase_ != Phase::Free) powers().TriggerPower(*selected, true);
    clearStep();
    undoAll(endUndo_);
    overlay().close(!script_.fades);
    setStages(script_.finalStages);
    enter(Phase::Over);
    if (script_.ending.restartsHint && boardIsAtRest()) hint().StartHint();

    help().helpIsOn = help().skipHelp = false;
    help().guide = nullptr;
    current = nullptr;
    playing_.stop();
    cancelAllCalls();
    remove();
}

bool Tutorial::asksTapOn(const BlockManager* cell) const {
    return asks(Ask::Kind::Tap) && cell->pos() == step().ask.cells.front();
}

// A later step that asks for a tap on this cell, where the present one does not: what stands there is what that step
// will speak of. Once the player plays freely the board is theirs.
bool Tutorial::teachesLater(const BlockManager* cell) const {
    if (phase_ == Phase::Free || phase_ == Phase::Over || stage_ >= script_.steps.size() || asksTapOn(cell))
        return false;
    for (std::size_t later = stage_ + 1; later < script_.steps.size(); ++later) {
        const Step& next = script_.steps[later];
        if (next.dormant && !step().dormant) continue;
        if (next.ask.kind == Ask::Kind::Tap && next.ask.cells.front() == cell->pos()) return true;
    }
    return false;
}

bool Tutorial::mayTouch(const BlockManager* cell) const {
    if (phase_ == Phase::Free) return true;
    if (phase_ != Phase::Shown || held_ || help().skipHelp) return false;
    return step().board != BoardAccess::Closed && !contains(step().locked, cell->pos());
}

bool Tutorial::mayTap(const BlockManager* cell) const {
    if (teachesLater(cell)) return false;
    // A pressed OK has moved the counters on: the step holds back no tap while its box goes.
    return !shownStep() || step().board == BoardAccess::Open || stagesMoved_;
}

std::optional<Colour> Tutorial::butterflyColour(const BlockManager* cell) const {
    return asksTapOn(cell) && taps_ + 1 == step().ask.taps ? step().ask.butterflyColour : std::nullopt;
}

}  // namespace puffmere
