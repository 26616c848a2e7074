// puffmere-campaign: has the bot measure, prove and survey the levels, and draws them. See docs/levels.md.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <numeric>
#include <thread>

#include "campaign/pictures.h"
#include "campaign/run_jobs.h"
#include "campaign/terms.h"
#include "engine/core/log.h"
#include "levels/plan.h"
#include "pack/command_line.h"
#include "pack/host.h"

namespace puffmere::levels {
namespace {

struct Options {
    std::filesystem::path sources = "assets/levels";
    std::vector<std::string> names;
    int from = 1;
    int to = levelCount;
    int every = 1;
    unsigned cores = std::thread::hardware_concurrency();
    std::filesystem::path faults;
};

// Names replace the range altogether: once one is given, from, to and every count for nothing. The
// result keeps the table's order, not that of the command line.
std::vector<LevelId> chosenLevels(const Campaign& campaign, const Options& options) {
    std::vector<LevelId> levels;
    for (const Row& row : campaign.table()) {
        const int number = row.id.number;
        // With from 3 and every 5 this takes 3, 8, 13 and so on. A regular level and its easier
        // edition share a number, so a range takes both.
        const bool inRange =
            number >= options.from && number <= options.to && (number - options.from) % options.every == 0;
        if (options.names.empty() ? inRange : std::ranges::count(options.names, row.id.name()) > 0)
            levels.push_back(row.id);
    }
    // Fewer levels than names means that some name matched no row, and then none of them is
    // played. The 1 makes an empty range fail too.
    if (levels.size() < std::max<size_t>(options.names.size(), 1)) throw std::runtime_error("there is no such level");
    return levels;
}

// Needs `all` above zero, which holds because runJobs never pauses for an empty list. 10 of 80
// levels fill 5 of the 40 places.
void showProgress(size_t done, size_t all, int games) {
    constexpr size_t width = 40;
    // A carriage return lets the next line overwrite this one. The last line, and each one that
    // goes to a file or pipe, ends in a newline instead.
    const bool redraws = isatty(STDERR_FILENO) && done < all;
    fmt::print(stderr, "[{:<{}}] {} of {} levels, {} games{}", std::string(width * done / all, '#'), width, done, all,
               games, redraws ? '\r' : '\n');
}

enum class Results { Dropped, Recorded };

// Names each failure, and gives their number.
int work(Campaign& campaign, const Options& options, std::span<const LevelId> levels, Results results,
         const std::function<std::unique_ptr<Job>(const Campaign&, const Row&)>& makeJob) {
    size_t done = 0;
    int failures = 0;
    // A failed job counts as done as well, so that the progress reaches its end, but its row never
    // gets into the campaign. The empty void() gives both branches of the conditional the same
    // type.
    const auto ended = [&](const Job& job) {
        ++done;
        if (job.failure.empty()) return results == Results::Recorded ? campaign.update(job.row) : void();
        ++failures;
        // The padding covers what is left of a progress line on the terminal.
        fmt::print("{:<78}\n", job.failure);
        if (!job.faultyDocument.empty() && !options.faults.empty())
            pack::writeFile(options.faults / job.row.id.fileName(), job.faultyDocument);
    };
    // The table is saved after every round, so a calibration that is interrupted keeps the levels
    // it has finished, and the next one passes over them.
    const auto paused = [&](int games) {
        if (results == Results::Recorded) campaign.saveTable();
        showProgress(done, levels.size(), games);
    };
    // hardware_concurrency may return 0, and with no cores runJobs would start no job and loop for
    // ever. The row is looked up when its job starts, not when the levels are chosen.
    runJobs(levels, std::max(options.cores, 1u),
            {[&](LevelId id) { return makeJob(campaign, campaign.row(id)); }, ended, paused});
    return failures;
}

int calibrateLevels(Campaign& campaign, const Options& options, bool again) {
    std::vector<LevelId> own, easier;
    for (const LevelId id : chosenLevels(campaign, options)) {
        // A row with fewer attempts than its intended win rate now asks for counts as not
        // measured.
        const bool isMeasured = campaign.row(id).attempts >= attemptsFor(intendedWinPercent(id));
        if (again || !isMeasured) (id.edition == Edition::Easier ? easier : own).push_back(id);
    }
    // An easier edition builds on what its regular level has become.
    const int failures = work(campaign, options, own, Results::Recorded, calibrate);
    // The job for an easier level reads the regular row's allowance from the campaign and gives at
    // least a fifth more: 30 moves there make at least 36 here. The first pass must therefore have
    // ended, with its rows updated.
    return failures + work(campaign, options, easier, Results::Recorded, calibrate);
}

int surveyLevels(Campaign& campaign, const Options& options, int games) {
    // Each job holds a reference to its entry while later jobs add theirs. A std::map keeps such
    // references valid; a vector or a flat map would not.
    std::map<LevelId, Survey> surveys;
    const int failures =
        work(campaign, options, chosenLevels(campaign, options), Results::Dropped,
             [&](const Campaign& all, const Row& row) { return survey(all, row, games, surveys[row.id]); });
    fmt::print("# level\trecipe\trecorded win%\tgames\twins with 1 star\t2\t3\twithout a star\n");
    // Losses have no column: 10 games with 2, 3 and 4 wins by stars and none without a star leave
    // 1 lost. A level whose job failed is still listed, with the games judged until then.
    for (const auto& [id, found] : surveys) {
        const Row& row = campaign.row(id);
        fmt::print("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", id.name(), row.design.recipe, row.winPercent, found.games,
                   found.winsByStars[1], found.winsByStars[2], found.winsByStars[3], found.winsByStars[0]);
    }
    return failures;
}

}  // namespace
}  // namespace puffmere::levels

// The try spans the whole body, so an exception from chosenLevels or the campaign ends in the
// handler below, which supplies the exit code.
int main(int argc, char** argv) try {
    using namespace puffmere::levels;
    Options options;
    bool again = false;
    int games = 10;
    std::filesystem::path output;

    CLI::App app("Has the bot play Puffmere's levels.");
    // Exactly one subcommand is parsed, so just one of the branches further down runs.
    app.require_subcommand(1);
    CLI::App* calibration =
        app.add_subcommand("calibrate", "Measure the levels that have not been, and set their terms");
    calibration->add_flag("--again", again, "Also those that have");
    CLI::App* replaying = app.add_subcommand("replay", "Play each level from its recorded seed, which must win");
    CLI::App* reseeding = app.add_subcommand("reseed", "The same, and record a new seed where the old one loses");
    CLI::App* surveying = app.add_subcommand("survey", "Play fresh seeds, and print the wins and their stars");
    surveying->add_option("--games", games, "For each level")->check(CLI::PositiveNumber);
    CLI::App* sheet = app.add_subcommand("sheet", "Draw a contact sheet");
    CLI::App* plot = app.add_subcommand("plot", "Plot the recorded win rates");
    for (CLI::App* command : {sheet, plot}) command->add_option("-o,--output", output, "The file to write")->required();
    for (CLI::App* command : {calibration, replaying, reseeding, surveying, sheet}) {
        command->add_option("levels", options.names, "Only these, such as 57 57_1 12_THM_2");
        command->add_option("--from", options.from, "The first level");
        command->add_option("--to", options.to, "The last level");
        command->add_option("--every", options.every, "Only every so many")->check(CLI::PositiveNumber);
        command->add_option("--cores", options.cores, "How many games at once; by default one for each core");
        command->add_option("--faults", options.faults, "A folder for the documents on which the game fails");
    }
    // An empty filter gives all subcommands, not only the parsed ones, so this has to come after
    // the last add_subcommand.
    for (CLI::App* command : app.get_subcommands({}))
        command->add_option("--sources", options.sources, "The levels' folder");
    // On a bad argument or a call for help the macro prints its message and returns from main.
    CLI11_PARSE(app, argc, argv);

    engine::setLogLevel(engine::LogLevel::Error);
    Campaign campaign(options.sources);
    // plot has no options for choosing levels, so the defaults stand for it.
    const std::vector<LevelId> levels = chosenLevels(campaign, options);
    int failures = 0;
    if (*calibration) failures = calibrateLevels(campaign, options, again);
    // A replay only checks the recorded seed, hence its rows are dropped; reseed may find another
    // seed, which has to be recorded.
    if (*replaying) failures = work(campaign, options, levels, Results::Dropped, replay);
    if (*reseeding) failures = work(campaign, options, levels, Results::Recorded, reseed);
    if (*surveying) failures = surveyLevels(campaign, options, games);
    // This boots the game in the process, which runJobs does not allow for. The two never meet, as
    // a run has one subcommand.
    if (*sheet) drawContactSheet(campaign, levels, output);
    if (*plot) pack::writeFile(output, plotWinRates(campaign.table()));
    if (failures > 0) fmt::print("{} levels failed\n", failures);
    return failures > 0 ? EXIT_FAILURE : EXIT_SUCCESS;
} catch (...) {
    return pack::reportEscape("puffmere-campaign");
}
