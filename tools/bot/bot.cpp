#include "bot/bot.h"

#include <fmt/ranges.h>

#include "board/events.h"
#include "board/game_play.h"
#include "board/matching/butterflies.h"
#include "board/model/grid.h"
#include "board/model/shuffle.h"
#include "board/objectives/moves.h"
#include "board/objectives/score.h"
#include "board/outcome.h"
#include "bot/audit.h"
#include "bot/choice.h"
#include "bot/lesson.h"
#include "core/game_controller.h"
#include "core/window_stack.h"
#include "drive/board_report.h"
#include "drive/commands.h"
#include "drive/finger.h"
#include "drive/level_play.h"
#include "engine/core/run_state.h"
#include "engine/input/input.h"

namespace puffmere::bot {
namespace {

using driver::fail;
using driver::Rest;

// Against the clock it takes as long as a practised player does.
constexpr float thinkingTime = 1;
// Touches and waits in a row that cost no move, beyond which the game is taken to be stuck.
constexpr int patience = 60;
// For the shuffle of a board without a move, and for a creature that is still in the air.
constexpr float shortWait = 0.5f;
constexpr int secondLooks = 4;

constexpr std::string_view skipSheet = "TapToSkip";

Random chance;
// The bot's own chance starts over with the process, as the game's does, so a game it plays in a test does not hang
// on the games played before it.
const StartsOver chanceStartsOver{[] { chance = Random(); }, Reach::Process};

// Every cell's code and piece, folded into one number (FNV-1a).
std::uint32_t fingerprint(const driver::BoardReport& board) {
    std::uint32_t hash = 2166136261u;
    const auto fold = [&hash](int value) {
        for (int byte = 0; byte < 4; ++byte, value >>= 8) hash = (hash ^ static_cast<std::uint8_t>(value)) * 16777619u;
    };
    for (const driver::BoardReport::Cell& cell : board.cells) {
        fold(number(cell.code));
        fold(cell.piece ? number(cell.piece->kind) : -1);
        fold(cell.piece ? number(cell.piece->colour) : -1);
        fold(cell.piece ? static_cast<int>(cell.piece->variant) : -1);
    }
    return hash;
}

bool isDecided() { return !GamePlay::instance || outcome().askedOnce || outcome().gameOver; }

// Where the finger lands: the bot judges by what the board does.
void touch(const Move& move) { move.to ? driver::swipeOver(move.from, *move.to) : driver::tapCell(move.from); }

bool shows(const Piece& piece, Colour colour) {
    const bool isTurned = piece.kind == PieceKind::Butterfly ? showsOwnColour(piece) : piece.family == Family::Balloon;
    return isTurned && piece.colour == colour;
}

class Player : public Tracked {
public:
    explicit Player(const Orders& orders) : orders_(orders), left_(moves().left()) {
        boardEvents().moveCounted.subscribe(this, [this] {
            ++moves_;
            playedScore_ = score().levelScore;
            idleTurns_ = 0;
            refused_.clear();
        });
        boardEvents().moveEnded.subscribe(this, [this] {
            left_ = moves().left();
            trace_.push_back(fmt::format("{}:{:08x}", score().levelScore, fingerprint(driver::boardReport())));
        });
    }

    Game play() {
        const double start = Time::now(Clock::Real);
        bool shuffled = false;
        Rest rest = driver::settle([&shuffled] {
            shuffled |= GamePlay::instance && boardShuffle().isShuffling();
            return isDecided();
        });
        const bool startedAtRest = !shuffled && driver::boardReport().score == 0;
        for (; !isDecided() && moves_ < orders_.moves; rest = settle()) {
            if (++idleTurns_ > patience) fail("after {} moves, {}", moves_, obstacle(rest));
            takeTurn(rest);
        }
        if (isDecided() && orders_.waitsForResult) waitForResult();
        return {driver::boardReport().standing,
                moves_,
                left_,
                Time::now(Clock::Real) - start,
                startedAtRest,
                playedScore_,
                std::move(trace_)};
    }

private:
    static Rest settle() { return driver::settle(isDecided); }

    void waitForResult() const {
        const double deadline = Time::now(Clock::Real) + orders_.patienceWithFinale;
        const auto skips = [deadline] {
            return Time::reached(deadline, Clock::Real) && controller().UICanvas->find(skipSheet) &&
                   !outcome().levelResultCalled;
        };
        driver::settle(skips);
        if (!skips()) return;
        driver::tap(skipSheet);
        driver::settle();
    }

    static std::string obstacle(Rest rest) {
        if (rest == Rest::Lesson) return "the tutorial does not go on";
        return rest == Rest::Popup ? windows().PeekWindowName() + " does not close" : "no move can be made";
    }

    void takeTurn(Rest rest) {
        if (rest == Rest::Popup) {
            Input::feedKey(Key::Back);
            Application::run(shortWait);
        } else if (rest == Rest::Lesson) {
            follow(currentLesson().value());
        } else if (looksAtBoard() && !getsUpToMischief()) {
            makeMove();
        }
    }

    // False when the board has been taken from the player meanwhile.
    bool looksAtBoard() const {
        if (moves().isTimed()) {
            Application::run(thinkingTime);
            if (!driver::takesMove()) return idleTurns_ > 1 && settle() == Rest::Board && !isDecided();
        }
        if (!orders_.checksBoard) return true;
        for (int look = 0; !audit().empty(); ++look) {
            if (look == secondLooks) fail("after {} moves: {}", moves_, fmt::join(audit(), "; "));
            Application::run(shortWait);
            if (!driver::takesMove()) return false;
        }
        return true;
    }

    // True if that has taken the turn.
    bool getsUpToMischief() const {
        if (orders_.mischief.empty() || idleTurns_ > 1) return false;
        const std::int64_t frame = Time::frame();
        chance.pick(orders_.mischief)(chance);
        return Time::frame() != frame || !driver::takesMove();
    }

    void makeMove() {
        const std::optional<Plan> plan = choosePlan(look(), refused_, chance);
        if (!plan) {
            refused_.clear();
            return Application::run(shortWait);
        }
        // Forgotten once a move counts, so that a plan which comes to nothing is not tried again.
        refused_.push_back(*plan);
        if (!plan->turn || turn(plan->turn->cell, plan->turn->colour)) touch(plan->move);
    }

    // Taps a butterfly or a teddy into a colour. False when a teddy meets a line on the way.
    bool turn(CellPos pos, Colour colour) {
        const int movesBefore = moves_;
        for (int taps = 0; taps <= colourCount; ++taps) {
            const BlockManager* cell = grid().at(pos);
            if (!cell->holds(kinds::turnedByTap)) return false;
            if (shows(*cell->_Candy, colour)) return true;
            driver::tapCell(pos);
            if (!driver::takesMove() && (settle() != Rest::Board || isDecided() || moves_ != movesBefore)) return false;
        }
        return false;
    }

    Orders orders_;
    int moves_ = 0;
    int playedScore_ = 0;
    int left_;
    int idleTurns_ = 0;
    std::vector<Plan> refused_;
    std::vector<std::string> trace_;
};

}  // namespace

void seedGameAndBot(std::uint64_t seed) {
    seedRandom(seed);
    chance = Random(~seed);
}

Game play(const Orders& orders) {
    if (!GamePlay::instance) fail("no level is open");
    return Player(orders).play();
}

}  // namespace puffmere::bot
