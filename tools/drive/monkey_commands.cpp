// The monkey: plays the whole game at random, and now and then proves that it can still get home to the map.
#include "board/game_play.h"
#include "board/powers/powers.h"
#include "bot/bot.h"
#include "bot/lesson.h"
#include "core/screen_stack.h"
#include "core/touch_gate.h"
#include "drive/commands.h"
#include "drive/finger.h"
#include "drive/level_play.h"
#include "engine/render/screen.h"
#include "engine/render/stage.h"
#include "engine/ui/button.h"

namespace puffmere::driver {
namespace {

// The longest stretch of random play before the next proof. With 600 seconds to play, the first
// stretch ends at 240; if the way home takes 20, the second ends at 500, and the last is cut off
// at 600.
constexpr double secondsBetweenHomecomings = 240;
constexpr int triesToGetHome = 400;

class Monkey {
public:
    // The monkey draws from a generator of its own, apart from the chance that --seed sets, so
    // repeating a run takes both seeds.
    explicit Monkey(int seed) : chance_(static_cast<std::uint64_t>(seed)) {}

    void play(double seconds) {
        const double end = now() + seconds;
        while (now() < end && carriesOn()) {
            const double homecoming = std::min(now() + secondsBetweenHomecomings, end);
            while (now() < homecoming && carriesOn()) act();
            goHome();
        }
        // The loops and goHome only stop when an error is counted; it is reported here. The count
        // is not reset first, so an earlier error makes the command fail without a single act.
        if (errorCount() > 0) fail("an error was counted: {}", lastError());
    }

private:
    static double now() { return Time::now(Clock::Real); }
    static bool carriesOn() { return errorCount() == 0; }

    // The map's name on top of the stack is not enough: an open window, a closed touch gate or
    // frozen game time each still count as being away.
    static bool atHome() {
        return screens().PeekScreenName() == screenNames::map && Object::findActive(screenNames::map) &&
               windows().empty() && touchGate().isTouchAvailable() && Time::scale > 0;
    }

    // Takes the line by value because the quit popup replaces it, whatever it was. A command that
    // is not ok ends the whole run through fail.
    static void issue(std::string line) {
        if (windows().PeekWindowName() == "p_QuitGame") line = "back";  // its "yes" would end the run
        logDebug("monkey, at {:.2f} s: {}", now(), line);
        if (const Json answer = run(line); !answer["ok"]) fail("{}: {}", line, answer["error"].get<std::string>());
    }

    std::string point() {
        const Vec2 at = spot();
        return fmt::format("{} {}", at.x, at.y);
    }

    Vec2 spot() {
        // Drawn in a statement of its own so that x comes before y. As two arguments of one call
        // their order would be up to the compiler, and a seed could give other points.
        const int x = chance_.range(0, Screen::width());
        return Vec2(x, chance_.range(0, Screen::height()));
    }

    // Wherever the finger lands, which the drag command would refuse over a covered board.
    void scribble() {
        const Vec2 from = spot();
        const Vec2 to = spot();
        logDebug("monkey, at {:.2f} s: drag {} {} {} {} 0.2", now(), from.x, from.y, to.x, to.y);
        drag(from, to, 0.2f);
    }

    void pressAnyButton() {
        std::vector<Object*> buttons;
        // Looked up afresh for each press, as the last act may have changed the screen. With no
        // uncovered button, nothing is pressed.
        for (const Staged& staged : stageObjects())
            if (staged.object->tryGet<Button>() && obstacleTo(*staged.object).empty()) buttons.push_back(staged.object);
        if (!buttons.empty()) issue("tap " + chance_.pick(buttons)->path());
    }

    // Sensible moves take it to the screens behind a win.
    void playSome(int most) {
        // Comes before takesMove, which is false while a lesson waits, so the move that a lesson
        // asks for would otherwise never be made.
        if (const auto lesson = GamePlay::instance ? bot::currentLesson() : std::nullopt; lesson && lesson->move)
            return bot::follow(*lesson);
        if (!takesMove() || powers().selected()) return;
        const int moves = chance_.range(1, most + 1);
        logDebug("monkey, at {:.2f} s: {} moves", now(), moves);
        bot::play({.moves = moves});
    }

    void act() {
        constexpr std::array sizes{"640 960", "960 640", "540 1170", "1260 540", "768 1024", "1024 768", "700 700"};
        constexpr std::array jumps{-90000, -600, 130, 1900, 90000, 400000};
        // The limits below are running sums, so each share is a difference: 45 for buttons, 65 -
        // 45 = 20 for moves, then 12 touches, 10 drags, 7 backs and 3 resizes, with the rest for
        // pausing.
        const int roll = chance_.range(0, 100);
        if (roll < 45) {
            pressAnyButton();
        } else if (roll < 65) {
            playSome(20);
        } else if (roll < 77) {
            issue("touch " + point());
        } else if (roll < 87) {
            scribble();
        } else if (roll < 94) {
            issue("back");
        } else if (roll < 97) {
            issue(fmt::format("resize {}", chance_.pick(sizes)));
        } else {
            issue("pause");
            // The clock jumps only between pause and resume, and in about half of the pauses; some
            // jumps go backwards.
            if (chance_.chance(0.5f)) issue(fmt::format("clock {}", chance_.pick(jumps)));
            issue("resume");
        }
        // Hasty as often as patient.
        Application::run(chance_.range(0.f, chance_.chance(0.5f) ? 0.3f : 2.5f));
    }

    void goHome() {
        for (int tries = 0; tries < triesToGetHome; ++tries) {
            if (atHome() || !carriesOn()) return;
            playSome(40);
            // About 30 in 100 tries go back; of the other 70, four fifths (56) press a button and
            // 14 touch a random point.
            if (chance_.chance(0.3f))
                issue("back");
            else
                chance_.chance(0.8f) ? pressAnyButton() : issue("touch " + point());
            Application::run(1.5f);
        }
        fail("there is no way back to the map from {}", run("state").dump());
    }

    Random chance_;
};

// "monkey 600 7" plays for 600 seconds with seed 7; without the second number the seed is 1.
const Commands commands{
    {"monkey", [](const Arguments& a, Json&) { Monkey(a.count() > 1 ? a.integer(1) : 1).play(a.number(0)); }},
};

}  // namespace
}  // namespace puffmere::driver
