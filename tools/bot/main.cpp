// puffmere-bot: has the bot try the board's mechanics on many seeds, and names each game that goes wrong.
#include <CLI/CLI.hpp>
#include <chrono>
#include <thread>

#include "bot/trials.h"
#include "pack/command_line.h"

namespace puffmere::bot {
namespace {

struct Options {
    std::vector<std::string> names;
    std::uint64_t firstSeed = 1;
    std::size_t seeds = 1;
    // May be 0 where the number of threads cannot be told.
    unsigned processes = std::thread::hardware_concurrency();
};

int playTrials(const Options& options) {
    const auto trialAt = [&](std::size_t index) {
        // Games are numbered name by name. With 10 seeds, index 23 is the third name with the
        // fourth seed, firstSeed + 3. The division needs at least one seed, which the check on the
        // option sees to.
        return trial(options.names[index / options.seeds], options.firstSeed + index % options.seeds);
    };
    const auto start = std::chrono::steady_clock::now();
    const std::size_t games = options.names.size() * options.seeds;
    int faults = 0, wins = 0, moves = 0;
    double gameSeconds = 0;
    playAll(games, trialAt, options.processes, [&](std::size_t index, const Verdict& verdict) {
        wins += verdict.won;
        moves += verdict.moves;
        gameSeconds += verdict.seconds;
        if (verdict.fault.empty()) return;
        ++faults;
        // The trial is built again from its index to get the name and seed, with which the game
        // can be played once more.
        const Attempt failed = trialAt(index);
        fmt::print("{} --seed {}: {}\n", failed.document->name, failed.seed, verdict.fault);
    });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    fmt::print("{} games, {} won, {} with a fault; {} moves and {:.0f} s of play in {:.1f} s\n", games, wins, faults,
               moves, gameSeconds, took.count());
    // A single fault fails the whole run, however many games were won.
    return faults == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace puffmere::bot

// The handler covers the whole body, so what escapes from it ends in reportEscape, whose result is
// the exit code.
int main(int argc, char** argv) try {
    using namespace puffmere::bot;
    // Only the names are given; the other options keep their defaults. Names on the command line
    // take the place of this full list.
    Options options{trialNames()};
    bool list = false, print = false;

    CLI::App app(
        "Has the bot play made-up levels, and names each game that hangs, counts an error or breaks the board.");
    app.add_option("mechanics", options.names,
                   "Each a mechanic, several joined by +, or \"mixture\"; by default every mechanic");
    app.add_option("--seed", options.firstSeed, "The first seed");
    app.add_option("--seeds", options.seeds, "How many seeds to play each on")->check(CLI::PositiveNumber);
    app.add_option("-j,--jobs", options.processes, "How many games to play at once");
    app.add_flag("--list", list, "Name the mechanics");
    app.add_flag("--print", print, "Write the first level's document, for puffmere-drive");
    CLI11_PARSE(app, argc, argv);

    engine::setLogLevel(engine::LogLevel::Warning);
    // Both flags may be given: the document then comes first and the names after it. Neither plays
    // a game.
    if (!list && !print) return playTrials(options);
    if (print) fmt::print("{}", trial(options.names.front(), options.firstSeed).document->text);
    for (const std::string& name : list ? trialNames() : std::vector<std::string>()) fmt::print("{}\n", name);
    return EXIT_SUCCESS;
} catch (...) {
    return pack::reportEscape("puffmere-bot");
}
