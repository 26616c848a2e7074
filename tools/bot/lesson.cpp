/*
 * Turns the state of the running tutorial into one thing to do, and carries it out. The kinds are
 * tried in a fixed order, from an awaited call down to a button, so at most one is set.
 */
#include "bot/lesson.h"

#include "drive/finger.h"
#include "drive/level_play.h"
#include "engine/input/input.h"
#include "tutorials/runner/tutorial.h"

namespace puffmere::bot {

std::optional<Lesson> currentLesson() {
    const Ref<Tutorial> tutorial = Tutorial::running();
    if (!tutorial) return std::nullopt;
    Lesson lesson{.name = std::string(tutorial->script().name)};
    const Step* step = tutorial->shownStep();
    if (step && !tutorial->awaitedCall().empty()) {
        lesson.call = std::string(tutorial->awaitedCall());
    } else if (step && tutorial->script().declinedByBack) {
        lesson.back = true;
    } else if (step && step->ask.kind != Ask::Kind::Nothing && !step->ask.cells.empty()) {
        const std::vector<CellPos>& cells = step->ask.cells;
        // The first cell and the last make a swipe; a single cell is a tap.
        lesson.move = Move{cells.front(), cells.size() > 1 ? std::optional(cells.back()) : std::nullopt};
    } else {
        lesson.button = tutorial->awaitedButton();
        lesson.busy = !lesson.button && !tutorial->letsPlay();
    }
    return lesson;
}

// A lesson that is busy or has nothing set does nothing here, not even a step, so the caller has
// to let time pass.
void follow(const Lesson& lesson) {
    if (!lesson.call.empty()) {
        // Looked up again, as the tutorial may have ended since the lesson was taken.
        if (const Ref<Tutorial> tutorial = Tutorial::running()) tutorial->call(lesson.call);
        Application::step();
    } else if (lesson.back) {
        Input::feedKey(Key::Back);
        Application::step();
    } else if (lesson.button) {
        driver::touch(driver::centreOf(*lesson.button));
    } else if (lesson.move) {
        lesson.move->to ? driver::swipeOver(lesson.move->from, *lesson.move->to) : driver::tapCell(lesson.move->from);
    }
}

}  // namespace puffmere::bot
