// Plays a script on the live board. From its start to its last answer the player can do only what the shown step
// allows; finishing, skipping and giving up all leave through `finishThisHelp`.
#pragma once

#include "board/help_state.h"
#include "tutorials/runner/script.h"

namespace puffmere {

class Tutorial : public TouchGuide {
public:
    // Starts it in the open level, in place of any other.
    static Tutorial& play(Script script);
    // Null while none runs.
    static Ref<Tutorial> running();

    explicit Tutorial(Script script) : script_(std::move(script)) {}

    const Script& script() const { return script_; }
    // Counted from 0: the step that is shown or on its way.
    std::size_t stage() const { return stage_; }
    // The level's counters that the script names, as the board's rules of old would find them now, in the order named.
    const std::vector<StageValue>& stages() const { return stages_; }
    // Null between two steps.
    const Step* shownStep() const { return phase_ == Phase::Shown ? &step() : nullptr; }
    // The button that takes it further, once it can be pressed.
    Ref<Object> awaitedButton() const;
    bool letsPlay() const { return phase_ == Phase::Free; }

    // For the hooks and interludes of a script.
    HelpOverlay& overlay() const { return *overlay_; }
    // Completes the present step, if it can be answered now.
    void answer();
    // Runs a named operation of the script: the one that answers the present step, or an entry. False if it has
    // none of that name, or it cannot act now.
    bool call(std::string_view operation);
    // The operation that alone answers the present step: none if a touch answers it.
    std::string_view awaitedCall() const { return isAsking() ? step().operation : std::string_view{}; }
    // Lets the event answer the present step.
    template <class... Args>
    void answerOn(Event<Args...>& event) {
        listen(event, [this, stage = stage_](Args...) {
            if (stage == stage_) answer();
        });
    }
    // What a hook has changed is put back by these: when the step goes, or the tutorial, in whatever way.
    void untilAnswered(Callback undo) { stepUndo_.push_back(std::move(undo)); }
    void untilEnd(Callback undo) { endUndo_.push_back(std::move(undo)); }
    // Writes the level's counters as a rule of the board would, where the script's steps cannot say when.
    void setStages(const std::vector<StageValue>& values);
    // Gives the player the board and the buttons meanwhile.
    Routine letPlayUntil(std::function<bool()> condition);
    // A button outside the overlay that the player has to press during an interlude.
    void awaitButton(Ref<Object> button) { awaitedButton_ = std::move(button); }
    void OnSkipButtonPress();
    // Ends it at once, at any point.
    void finishThisHelp();

    bool mayTouch(const BlockManager* cell) const override;
    bool mayTap(const BlockManager* cell) const override;
    bool asksTapOn(const BlockManager* cell) const override;
    std::optional<Colour> butterflyColour(const BlockManager* cell) const override;

protected:
    void onCreate() override;
    void update() override;
    void onDisable() override;

private:
    enum class Phase {
        Between,
        Asked,  // it can be answered, but is not shown yet
        Shown,
        Free,
        Over,
    };

    const Step& step() const { return script_.steps[stage_]; }
    bool isAsking() const { return phase_ == Phase::Asked || phase_ == Phase::Shown; }
    bool asks(Ask::Kind kind) const { return isAsking() && step().ask.kind == kind; }
    bool teachesLater(const BlockManager* cell) const;

    Routine playSteps(bool entered = false);
    Routine playStep();
    Routine holdTouch(float seconds);
    Routine end();
    void enter(Phase phase);
    void ask();
    void show();
    void addButtons(helpBox& box);
    void clearStep();
    std::optional<std::size_t> nextPlayed() const;
    void moveStagesOn();
    void thaw();

    Script script_;
    std::size_t stage_ = 0;
    Phase phase_ = Phase::Between;
    int taps_ = 0;
    bool frozen_ = false;
    bool held_ = false;  // shown, but not yet taking a touch
    RoutineHandle playing_;
    Ref<HelpOverlay> overlay_;
    Ref<Object> awaitedButton_;
    std::vector<Callback> stepUndo_;
    std::vector<Callback> endUndo_;
    std::vector<StageValue> stages_;
    bool stagesMoved_ = false;  // by the press of the present step's OK, ahead of its answer
};

}  // namespace puffmere
