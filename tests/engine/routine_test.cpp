/*
 * Checks when routines start, resume and end, by the number of the frame in which each reaches a
 * mark. The Actor's routines call mark(), which adds the current frame to one shared list, and
 * each test compares that list after running some frames. The tests run 60 frames to the second,
 * so 0.1 seconds ends in frame 6, and what is started before the first frame counts from 0.
 */
#include "support/test.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// The frames in which routines reached their marks.
std::vector<int> marks;
// The tests compare marks without emptying it themselves, so they rely on this to begin with an
// empty list.
const StartsOver marksStartOver{[] { marks.clear(); }, Reach::Process};
void mark() { marks.push_back(static_cast<int>(Time::frame())); }

struct Actor : Component {
    Routine wait(float time, Clock clock = Clock::Game) {
        co_await (clock == Clock::Game ? seconds(time) : realSeconds(time));
        mark();
    }
    Routine instant() { co_return; }
    // Takes the routine by value, so that the waiting coroutine holds it in its own frame for as
    // long as it waits.
    Routine await(Routine other) {
        co_await other;
        mark();
    }
    Routine include(Routine other) {
        co_await inlined(std::move(other));
        mark();
    }
    // Beats every tenth of a second for as long as nobody stops it.
    Routine pulse() {
        co_await seconds(0.1f);
        mark();
        // Starts its successor under its own name, so that stopping by name finds whichever beat
        // is waiting.
        if (live()) restart(pulse(), "pulse");
    }
    // Starts more of its kind than the running list has room for, and waits for none of them.
    Routine spread(int generations) {
        co_await nextFrame();
        mark();
        if (generations > 0)
            for (int i = 0; i < 40; ++i) start(spread(generations - 1));
    }
    // The mark right after act shows that the routine ran on after what act did to it; the second
    // mark would show that it was resumed once more.
    Routine actThenWait(Callback act) {
        co_await nextFrame();
        act();
        mark();
        co_await nextFrame();
        mark();
    }
};

// Starts a routine of no wait from its per-frame update, once.
struct Starter : Actor {
    void update() override {
        // Clears the flag before starting, so later updates start nothing.
        if (std::exchange(due, false)) start(wait(0));
    }
    bool due = true;
};

class Routines : public testing::Test {
protected:
    Ref<Actor> actor = Object::create("Actor").add<Actor>();
    Ref<Actor> other = Object::create("Other").add<Actor>();
};

TEST_F(Routines, WaitWholeFramesAndAtLeastOne) {
    // Times below one frame, even negative ones, still wait for frame 1, and 0.3 seconds is 18
    // frames.
    for (const float time : {-1.f, 0.f, 0.005f, 0.3f}) actor->start(actor->wait(time));
    runFor(1);
    EXPECT_THAT(marks, ElementsAre(1, 1, 1, 18));
}

// The updates run before the routines in a frame; one started there must not be resumed in that same pass.
TEST_F(Routines, AWaitOfNoTimeStartedFromAnUpdateResumesInTheNextFrame) {
    Object::create("Starter").add<Starter>();
    runFrames(3);
    EXPECT_THAT(marks, ElementsAre(2));
}

TEST_F(Routines, GameTimeStandsStillAtScaleZeroWhileRealTimeRuns) {
    Time::scale = 0;
    actor->start(actor->wait(0.1f));
    actor->start(actor->wait(0.1f, Clock::Real));
    actor->start(actor->wait(0));
    runFor(1);
    Time::scale = 2;
    runFor(1);
    // The wait of no time ends in frame 1 and the real one in frame 6. The game wait stands still
    // for 60 frames, then needs 3 more, as 0.1 seconds pass in 0.05 at scale 2.
    EXPECT_THAT(marks, ElementsAre(1, 6, 63));
    EXPECT_EQ(Time::unixSeconds(), testEpoch + 2);
}

TEST_F(Routines, AWaiterResumesInTheFrameAfterUnlessTheRoutineIsInlined) {
    actor->start(actor->include(actor->instant()));
    actor->start(actor->await(actor->instant()));
    actor->start(actor->await(actor->wait(0.1f)));
    actor->start(actor->include(actor->wait(0.2f)));
    runFor(1);
    // Inlining a routine without waits marks at once, in frame 0, while awaiting it costs a frame.
    // The awaited 0.1 seconds mark in 6 and their waiter in 7; the inlined 0.2 seconds and their
    // waiter both mark in 12.
    EXPECT_THAT(marks, ElementsAre(0, 1, 6, 7, 12, 12));
}

TEST_F(Routines, StoppingByNameSparesWhatTheyStarted) {
    actor->start(actor->await(actor->wait(0.1f)), "parent");
    actor->start(actor->wait(0.2f), "parent");
    actor->stop("parent");
    EXPECT_FALSE(actor->isRunning("parent"));
    runFor(1);
    // The inner wait was started without a name and goes on to frame 6. Both routines called
    // parent are gone, so there is no mark in 7 or 12.
    EXPECT_THAT(marks, ElementsAre(6));
}

TEST_F(Routines, OneThatStopsItselfOrDestroysItsOwnerRunsOnToItsNextWait) {
    actor->start(actor->actThenWait([&] { actor->stop("self"); }), "self");
    other->start(other->actThenWait([&] { other->object().destroy(); }));
    runFor(1);
    EXPECT_THAT(marks, ElementsAre(1, 1));
    EXPECT_FALSE(other);
}

TEST_F(Routines, OneThatRestartsItselfIsALoopUntilStoppedByName) {
    actor->start(actor->pulse(), "pulse");
    // This is 33 frames, past the fifth beat in frame 30 and short of the sixth in 36.
    runFor(0.55f);
    EXPECT_TRUE(actor->isRunning("pulse"));
    actor->stop("pulse");
    runFor(1);
    EXPECT_THAT(marks, ElementsAre(6, 12, 18, 24, 30));
    EXPECT_FALSE(actor->isRunning("pulse"));
}

TEST_F(Routines, ThoseStartedWhileTheRestResumeWaitTheirTurn) {
    actor->start(actor->spread(2));
    runFrames(4);
    std::map<int, int> perFrame;
    for (const int frame : marks) ++perFrame[frame];
    // One routine starts 40 and each of those 40 more, every generation a frame after the last.
    // The last generation starts none, so frame 4 has no mark.
    EXPECT_THAT(perFrame, ElementsAre(testing::Pair(1, 1), testing::Pair(2, 40), testing::Pair(3, 1600)));
}

TEST_F(Routines, EndWithTheComponentTheyAreAMemberOfAndReleaseTheirWaiter) {
    actor->start(actor->await(other->wait(0.1f)));
    other->object().destroy();
    runFor(1);
    // The routine of the destroyed component leaves no mark in frame 6, when it was due, and its
    // waiter goes on one frame later.
    EXPECT_THAT(marks, ElementsAre(7));
}

TEST_F(Routines, OutlivingWhatTheyHoldEndsThemAndTheirWaitersWithOneError) {
    other->object().destroy();
    runFrames(1);
    // The reference is dead when the innermost routine uses it in frame 2, and the exception ends
    // the two around it as well. The separate wait, begun after frame 1, still ends 30 frames
    // later.
    actor->start(actor->await(actor->include(actor->actThenWait([gone = other] { gone->object().show(); }))));
    actor->start(actor->wait(0.5f));
    runFor(1);
    EXPECT_THAT(marks, ElementsAre(31));
    EXPECT_EQ(takeErrors(), 1);
    EXPECT_THAT(lastError(), testing::StartsWith("Actor: "));
}

TEST_F(Routines, DeactivatingStopsThemButNotDelayedCallsWhileDestroyingEndsAll) {
    for (const auto& owner : {actor, other}) {
        owner->start(owner->wait(0.1f));
        owner->after(0.2f, mark);
    }
    // This callback belongs to nobody that is destroyed, yet it does not run, because the object
    // that the tween moves is gone.
    moveTo(other, Vec2(1), 0.1f).then(forever(), mark);
    actor->object().hide();
    actor->start(actor->wait(0.1f));
    actor->object().show();
    other->object().destroy();
    runFor(1);
    // What remains is the hidden actor's delayed call at 0.2 seconds. The routine that it started
    // while hidden does not run, even after it is shown again.
    EXPECT_THAT(marks, ElementsAre(12));
}

TEST_F(Routines, RepeatingCallsKeepTheirBeatUntilCancelled) {
    actor->every(0.1f, 0.5f, mark, "tick");
    actor->after(1.2f, [&] { actor->cancelCalls("tick"); });
    runFor(3);
    // The first call comes after 0.1 seconds and the others 0.5 apart. Cancelling in frame 72
    // comes before the fourth, due in 96.
    EXPECT_THAT(marks, ElementsAre(6, 36, 66));
    EXPECT_FALSE(actor->hasCall("tick"));
}

}  // namespace
}  // namespace puffmere
