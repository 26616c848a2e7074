/*
 * Runs an OfferTimeline through countdown, hand-over and offer on a clock that stands still until
 * a test moves it, and compares the steps it reports with an exact list. Each test builds a
 * Course, whose two lambdas give the timeline its time and collect its steps. The test starts a
 * countdown or an offer, then calls pass, which moves the clock and updates the timeline in turn.
 * The start of a countdown is heard within countDown itself, before any update.
 */
#include "events/offer_timeline.h"

namespace puffmere {
namespace {

constexpr double hour = 3600;

// The course as the screens hear it, on a clock that the test moves.
struct Course {
    double now = 0;
    std::vector<OfferStep> heard;
    // Both lambdas hold this, so a Course must stay where it was built. The clock and the list are
    // declared first, so they exist before the timeline can call on them.
    OfferTimeline timeline{[this] { return now; }, [this](OfferStep step) { heard.push_back(step); }};

    // Ticks once a second, as the timer does.
    void pass(double seconds) {
        // The last step is cut to fit: pass(2.5) updates at 1, 2 and 2.5 seconds.
        for (const double end = now + seconds; now < end;) {
            now = std::min(end, now + 1);
            timeline.update();
        }
    }
};

using enum OfferStep;

TEST(OfferTimeline, ACountdownHandsOverToTheOfferWhichEndsOnTime) {
    Course course;
    course.timeline.countDown(2 * hour, 24 * hour);
    EXPECT_EQ(course.heard, std::vector{CountDownStarted});
    EXPECT_EQ(course.timeline.phase(), OfferPhase::Countdown);

    course.pass(2 * hour - 1);
    EXPECT_EQ(course.timeline.remaining(), 1);
    course.pass(1);
    EXPECT_EQ(course.heard, (std::vector{CountDownStarted, CountDownCompleted})) << "the offer waits for the hand-over";
    course.pass(1);
    EXPECT_EQ(course.heard, (std::vector{CountDownStarted, CountDownCompleted, OfferStarted}));
    // The offer's time runs from its own start, so the second spent on the hand-over costs it
    // nothing.
    EXPECT_DOUBLE_EQ(course.timeline.remaining(), 24 * hour);

    course.pass(24 * hour);
    EXPECT_EQ(course.heard.back(), OfferCompleted);
    EXPECT_FALSE(course.timeline.running());
    const size_t heard = course.heard.size();
    course.pass(10);
    EXPECT_EQ(course.heard.size(), heard);
}

TEST(OfferTimeline, WithoutACountdownTheOfferBeginsAtOnce) {
    Course course;
    course.timeline.countDown(0, hour);
    EXPECT_EQ(course.heard, std::vector{OfferStarted});
    EXPECT_EQ(course.timeline.phase(), OfferPhase::Offer);
}

TEST(OfferTimeline, AnOfferEndedEarlyIsNotEndedAgainByItsTimer) {
    Course course;
    course.timeline.runOffer(hour);
    course.pass(60);
    course.timeline.end();  // the last purchase allowed
    course.pass(2 * hour);
    EXPECT_EQ(course.heard, (std::vector{OfferStarted, OfferCompleted}));
}

TEST(OfferTimeline, AnOfferOfNoHoursEndsAtTheHandOverWithoutStarting) {
    Course course;
    course.timeline.countDown(10, 0);
    course.pass(10);
    EXPECT_EQ(course.heard, (std::vector{CountDownStarted, CountDownCompleted}));
    course.pass(1);
    EXPECT_EQ(course.heard, (std::vector{CountDownStarted, CountDownCompleted, OfferCompleted}));
}

TEST(OfferTimeline, ARestartedCountdownOverwritesTheTimeLeft) {
    Course course;
    course.timeline.countDown(100, hour);
    course.timeline.countDown(50, hour);
    EXPECT_EQ(course.heard, std::vector{CountDownStarted}) << "heard once";
    EXPECT_DOUBLE_EQ(course.timeline.remaining(), 50);
}

}  // namespace
}  // namespace puffmere
