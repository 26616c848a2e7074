#include "campaign/jobs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "campaign/terms.h"
#include "levels/plan.h"

namespace puffmere::levels {
namespace {

constexpr std::uint64_t lastSeed = 60;
constexpr std::uint64_t firstSurveySeed = 1001;

// How long a level may be, in moves or in seconds.
struct Length {
    int spare;  // what a measuring game is given
    int shortest;
    int ideal;
    int longest;
};
constexpr Length inMoves{50, 13, 20, 44};
constexpr Length inSeconds{220, 50, 90, 180};

// The bot plays better than someone who has only just begun.
int newcomersMoves(LevelId id) {
    if (id.edition != Edition::Regular) return 0;
    return id.number <= 2 * levelsInEpisode ? 20 : id.number <= 6 * levelsInEpisode ? 16 : 0;
}

bool isForNewcomers(LevelId id) { return !id.isTheme() && newcomersMoves({Edition::Regular, id.number}) > 0; }

bool provesLevel(const bot::Verdict& verdict) { return verdict.won && verdict.startedAtRest; }

class Replay : public Job {
public:
    Replay(const Campaign& campaign, const Row& level, bool triesOthers)
        : Job(campaign, level), triesOthers_(triesOthers) {
        playNext(std::max<std::uint64_t>(row.winningSeed, 1));
    }

private:
    void judge(const bot::Verdict& verdict) override {
        if (provesLevel(verdict)) {
            row.winningSeed = seed_;
            return finish();
        }
        if (!triesOthers_) return finish(verdict.won ? "it does not start at rest" : "the recorded seed loses");
        if (++otherSeed_ == row.winningSeed) ++otherSeed_;
        otherSeed_ > lastSeed ? finish("no seed wins: calibrate it again") : playNext(otherSeed_);
    }

    bool triesOthers_;
    std::uint64_t otherSeed_ = 0;
};

class Surveying : public Job {
public:
    Surveying(const Campaign& campaign, const Row& level, int games, Survey& survey)
        : Job(campaign, level), gamesLeft_(games), survey_(survey) {
        playNext(firstSurveySeed);
    }

private:
    void judge(const bot::Verdict& verdict) override {
        ++survey_.games;
        if (verdict.won) ++survey_.winsByStars.at(static_cast<size_t>(verdict.stars));
        --gamesLeft_ > 0 ? playNext(seed_ + 1) : finish();
    }

    int gamesLeft_;
    Survey& survey_;
};

// A game with moves to spare tells how many it needed, and so whether it would have been won on any allowance.
class Calibration : public Job {
public:
    Calibration(const Campaign& campaign, const Row& level)
        : Job(campaign, level),
          winPercent_(intendedWinPercent(row.id)),
          attempts_(attemptsFor(winPercent_)),
          timed_(isTimed(campaign.documentOf(row))),
          length_(timed_ ? inSeconds : inMoves),
          mayRedesign_(!campaign.isHandMade(row.id) && row.id.edition != Edition::Easier) {
        startMeasuring();
    }

private:
    static constexpr int mostRedesigns = 12;
    // A design that is far off shows it at once.
    static constexpr int firstLook = 3;

    void startMeasuring() {
        samples_.clear();
        Row withSpare = row;
        withSpare.terms.allowance = length_.spare;
        document_ = withTerms(campaign_.documentOf(withSpare), withSpare.terms);
        seed_ = 1;
        games_ = mayRedesign_ ? firstLook : attempts_;
        orders_ = {.waitsForResult = false};
        if (mayRedesign_ && !timed_) orders_.moves = length_.longest + movesWonOnTheWay;
    }

    void judge(const bot::Verdict& verdict) override { isProving_ ? prove(verdict) : measure(verdict); }

    void measure(const bot::Verdict& verdict) {
        // So cramped a board that it can begin without a move.
        if (mayRedesign_ && !verdict.startedAtRest) return redesign(0);
        // Extra moves and time that were won on the way count as not needed.
        const std::optional<int> needed = verdict.won ? std::optional(length_.spare - verdict.left) : std::nullopt;
        samples_.push_back({seed_++, needed, verdict.playedScore});
        games_ = attempts_ - static_cast<int>(samples_.size());
        if (mayRedesign_ && std::ssize(samples_) == firstLook && promisesBadLength()) return redesign(pressureSteps());
        if (games_ > 0) return;
        const std::optional<int> allowance = measuredAllowance();
        if (mayRedesign_ && (!allowance || allowance > length_.longest)) return redesign(pressureSteps());
        allowance ? settleTerms(*allowance) : settleForLess();
    }

    std::optional<int> measuredAllowance() const {
        const std::optional<int> allowance = allowanceFor(samples_, winPercent_, timed_);
        if (!allowance) return std::nullopt;
        if (row.id.edition != Edition::Easier) return std::max(*allowance, newcomersMoves(row.id));
        const int regular = campaign_.row({Edition::Regular, row.id.number}).terms.allowance;
        return std::max(*allowance, regular + regular / 5);
    }

    float meanNeed() const {
        float sum = 0;
        for (const Sample& sample : samples_) sum += static_cast<float>(sample.needed.value_or(length_.spare));
        return sum / static_cast<float>(samples_.size());
    }

    bool promisesBadLength() const {
        // The more games are to be won, the further the allowance lies above the mean.
        const float likelyAllowance = meanNeed() * (0.5f + static_cast<float>(winPercent_) / 100);
        const bool hasLost = std::ranges::any_of(samples_, [](const Sample& sample) { return !sample.needed; });
        if (likelyAllowance > 0.9f * static_cast<float>(length_.longest) || (hasLost && winPercent_ >= 80)) return true;
        // A lesson is meant to be short, and a level that has resisted several changes may be.
        const bool mayBeShort = winPercent_ == 100 || redesigns_ >= mostRedesigns / 3;
        return !mayBeShort && likelyAllowance < static_cast<float>(length_.shortest);
    }

    int pressureSteps() const {
        constexpr float stepsPerDoubling = 2.5f;
        const bool isTooLong = meanNeed() > static_cast<float>(length_.ideal) ||
                               std::ranges::any_of(samples_, [](const Sample& sample) { return !sample.needed; });
        const float doublings = std::abs(std::log2(static_cast<float>(length_.ideal) / std::max(meanNeed(), 1.f)));
        const int steps = std::clamp(static_cast<int>(std::lround(stepsPerDoubling * doublings)), 1, 3);
        return isTooLong ? -steps : steps;
    }

    // The same layout with more or less to do; another layout when that has been tried or cannot go further.
    void redesign(int steps) {
        if (++redesigns_ > mostRedesigns) return finish("no layout of this recipe has a pleasant length");

        Design& design = row.design;
        const int before = design.pressure;
        design.pressure = std::clamp(before + steps, Design::leastPressure, Design::mostPressure);
        if (design.pressure == before || redesigns_ % 3 == 0) ++design.seed;
        for (int tries = 0; !campaign_.tryDocumentOf(row); ++tries) {
            if (tries == mostRedesigns) return finish("the recipe finds no room on this shape");
            ++design.seed;
            if (tries >= 2) design.pressure += (before > design.pressure) - (before < design.pressure);
        }
        startMeasuring();
    }

    // A hand-made level that the bot sometimes loses however long it plays.
    void settleForLess() {
        constexpr int lowestPercent = 40, step = 10;
        while ((winPercent_ -= step) >= lowestPercent) {
            if (const std::optional<int> allowance = measuredAllowance()) return settleTerms(*allowance);
        }
        finish("the bot hardly ever wins it");
    }

    void settleTerms(int allowance) {
        row.terms = {allowance, starsFor(samples_, allowance, timed_, isForNewcomers(row.id))};
        std::erase_if(samples_, [&](const Sample& sample) { return !sample.needed || *sample.needed > allowance; });
        row.attempts = attempts_;
        row.winPercent = 100 * static_cast<int>(samples_.size()) / attempts_;
        // The quickest win is the likeliest to stay one, and the cheapest to replay.
        std::ranges::stable_sort(samples_, std::greater(), &Sample::needed);
        isProving_ = true;
        proveNextSeed();
    }

    // With its real allowance the bot plays the last moves differently.
    void prove(const bot::Verdict& verdict) {
        if (!provesLevel(verdict)) return proveNextSeed();
        row.winningSeed = seed_;
        finish();
    }

    void proveNextSeed() {
        if (samples_.empty()) return ++freshSeed_ > lastSeed ? finish("no seed wins") : playNext(freshSeed_);
        playNext(samples_.back().seed);
        samples_.pop_back();
    }

    static constexpr int movesWonOnTheWay = 4;

    int winPercent_;
    int attempts_;
    bool timed_;
    Length length_;
    bool mayRedesign_;
    std::vector<Sample> samples_;
    int redesigns_ = 0;
    bool isProving_ = false;
    std::uint64_t freshSeed_ = static_cast<std::uint64_t>(attempts_);
};

}  // namespace

bot::Attempt Job::attempt() const {
    return {row.id.isTheme() ? standInLevel : row.id.number, driver::LevelFile{row.id.fileName(), document_}, seed_,
            orders_, games_};
}

// What is left of a series is of no use once the job has turned to something else.
void Job::take(std::span<const bot::Verdict> verdicts) {
    std::uint64_t seed = seed_;
    for (const bot::Verdict& verdict : verdicts) {
        if (isOver_ || seed_ != seed++) return;
        take(verdict);
    }
}

// A fault is the game's to mend, so no other seed is tried.
void Job::take(const bot::Verdict& verdict) {
    if (!verdict.fault.empty()) {
        faultyDocument = document_;
        return finish(verdict.fault);
    }
    if (verdict.won && orders_.waitsForResult && verdict.stars == 0) return finish("a win earns no star");
    judge(verdict);
}

void Job::finish(std::string problem) {
    isOver_ = true;
    if (!problem.empty())
        failure = fmt::format("level {} ({}), seed {}: {}", row.id.name(), row.design.recipe, seed_, problem);
}

void Job::playNext(std::uint64_t seed) {
    document_ = campaign_.documentOf(row);
    // A hand-made document is given new terms only when its calibration has succeeded.
    if (row.terms.allowance != campaign_.row(row.id).terms.allowance ||
        row.terms.stars != campaign_.row(row.id).terms.stars)
        document_ = withTerms(document_, row.terms);
    seed_ = seed;
    games_ = 1;
    orders_ = {};
}

std::unique_ptr<Job> replay(const Campaign& campaign, const Row& row) {
    return std::make_unique<Replay>(campaign, row, false);
}

std::unique_ptr<Job> reseed(const Campaign& campaign, const Row& row) {
    return std::make_unique<Replay>(campaign, row, true);
}

std::unique_ptr<Job> calibrate(const Campaign& campaign, const Row& row) {
    return std::make_unique<Calibration>(campaign, row);
}

std::unique_ptr<Job> survey(const Campaign& campaign, const Row& row, int games, Survey& survey) {
    return std::make_unique<Surveying>(campaign, row, games, survey);
}

}  // namespace puffmere::levels
