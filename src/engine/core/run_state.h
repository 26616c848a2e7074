// State that a class or a function keeps for one run of the game. One process may play several runs, one after
// another: a test after a test, or the game again after the player's progress was replaced. Whatever keeps state
// beyond its objects says here how it starts over, and Application::reset has every one do so.
#pragma once

#include <functional>
#include <optional>

namespace engine {

// What starts over with a new run: the game's state, which a new run over another player's progress must not see; or
// also the process's own (the clocks, the screen, the sound device, the preferences), which only a test begins anew.
enum class Reach { Run, Process };

// Registers how something starts over. Those registered last start over first, after every object is gone.
void atNewRun(std::function<void()> startOver, Reach reach = Reach::Run);
// Has everything of that reach, and of every narrower one, start over.
void startNewRun(Reach reach = Reach::Run);

// Registers what a run does as it begins, such as a subscription that must outlive no start-over: done now, and
// again after everything of that reach has started over.
void atRunStart(std::function<void()> begin, Reach reach = Reach::Run);

// Registrations at namespace scope:  const StartsOver cleared{[] { Offers::doShowOnShopScreen = false; }};
struct StartsOver {
    explicit StartsOver(std::function<void()> startOver, Reach reach = Reach::Run) {
        atNewRun(std::move(startOver), reach);
    }
};
struct BeginsEveryRun {
    explicit BeginsEveryRun(std::function<void()> begin, Reach reach = Reach::Run) {
        atRunStart(std::move(begin), reach);
    }
};

// A value that is made at first use and dropped as the run ends, for a function's static:
//     Wallet& wallet() { static PerRun<Wallet> instance; return *instance; }
template <class T>
class PerRun {
public:
    explicit PerRun(Reach reach = Reach::Run) : PerRun([] { return T(); }, reach) {}
    explicit PerRun(std::function<T()> make, Reach reach = Reach::Run) : make_(std::move(make)) {
        atNewRun([this] { value_.reset(); }, reach);
    }
    PerRun(const PerRun&) = delete;
    PerRun& operator=(const PerRun&) = delete;

    T& operator*() {
        if (!value_) value_.emplace(make_);
        return value_->value;
    }
    T* operator->() { return &**this; }

private:
    // Made in place, so that T need be neither copied nor moved.
    struct Made {
        explicit Made(const std::function<T()>& make) : value(make()) {}
        T value;
    };
    std::function<T()> make_;
    std::optional<Made> value_;
};

}  // namespace engine
