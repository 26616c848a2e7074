// puffmere-drive: the real game without a window, on a virtual clock, steered by lines of text. See docs/driver.md.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <thread>

#include "bot/bot.h"
#include "core/messages.h"
#include "drive/commands.h"
#include "drive/level_road.h"
#include "engine/core/paths.h"
#include "engine/core/thread_lag.h"
#include "engine/core/version.h"
#include "engine/render/screen.h"
#include "engine/storage/safe_file.h"
#include "pack/command_line.h"
#include "platform/cloud_settings.h"
#include "platform/curl_http.h"
#include "platform/embedded_cloud.h"
#include "platform/graph_social_client.h"
#include "platform/kill_point.h"
#include "platform/local_device.h"
#include "platform/local_http.h"

namespace puffmere {
namespace {

// Blank lines and lines whose first visible character is # are no commands and get no answer. For
// "  # note" the first such character is at index 2 and is #, so the result is false. Counting \r
// as blank lets an empty line with a Windows ending pass as empty too.
bool isCommand(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    return first != line.npos && line[first] != '#';
}

// Where the last run on a data folder left the wall clock, so that the next one goes on from there.
std::filesystem::path clockFile() { return dataFolder() / "driver-clock"; }

// Empty when there is no file yet or when its text does not start with a number; main then falls
// back on its own starting time. from_chars ignores the locale, so the decimal point is read the
// same everywhere.
std::optional<double> lastClock() {
    const std::optional<std::string> text = readFile(clockFile());
    double seconds = 0;
    if (!text || std::from_chars(text->data(), text->data() + text->size(), seconds).ec != std::errc()) return {};
    return seconds;
}

// A failed command does not stop the script: the later lines still run, and the failure is only
// remembered for the exit code.
bool runScript(std::istream& script) {
    bool allOk = true;
    for (std::string line; std::getline(script, line);) {
        if (!isCommand(line)) continue;
        const driver::Json answer = driver::run(line);
        allOk &= answer["ok"].get<bool>();
        // An indent of -1 keeps the answer on one line, and bytes that are not valid UTF-8 are
        // replaced, where dump would otherwise throw. The flush lets a program at the other end of
        // a pipe read each answer before it writes its next command.
        std::cout << answer.dump(-1, ' ', false, driver::Json::error_handler_t::replace) << '\n' << std::flush;
    }
    return allOk;
}

// Answers every command with why none can run, so that a script learns it as it would any other failure.
int refuseScript(std::istream& script, const std::string& why) {
    std::fprintf(stderr, "puffmere-drive: %s\n", why.c_str());
    const std::string answer =
        driver::Json{{"ok", false}, {"error", why}}.dump(-1, ' ', false, driver::Json::error_handler_t::replace);
    // Skips the same lines as runScript, so a reader that pairs answers with commands stays in
    // step.
    for (std::string line; std::getline(script, line);)
        if (isCommand(line)) std::cout << answer << '\n' << std::flush;
    return EXIT_FAILURE;
}

}  // namespace
}  // namespace puffmere

// The try covers the whole body of main. By the time its handler runs, the locals are already
// destroyed, the temporary folder's object among them, so the handler can use none of them.
int main(int argc, char** argv) try {
    using namespace puffmere;
    std::string dataDir;
    std::uint64_t seed = 1;
    std::pair<int, int> size{640, 960};
    // The start when nothing better is known. A given --now wins; otherwise a kept data folder's
    // saved clock does, and a temporary folder or one without a saved clock starts here.
    double now = Time::wall();
    bool offline = false;
    bool verbose = false;
    std::string versionName;
    std::string cloudDir;
    std::string overlay;
    std::string levelServer;
    std::int64_t killAfter = 0;
    std::chrono::microseconds threadLag{0}, frameLag{0};

    CLI::App app("Plays Puffmere without a window: one command a line in, one line of JSON out.");
    app.add_option("--data-dir", dataDir, "The player's data; a fresh temporary folder by default");
    app.add_option("--seed", seed, "The seed of all chance");
    app.add_option("--size", size, "The window, as WIDTHxHEIGHT")->delimiter('x')->check(CLI::PositiveNumber);
    // The option is kept because now holds a value either way; only its count tells whether the
    // user gave one.
    const CLI::Option* nowGiven = app.add_option(
        "--now", now, "The wall clock at the start, in seconds since 1970; else where the last run ended");
    // This and --machine write straight into the local device while parsing. --offline goes
    // through a bool, since the device stores the opposite, reachable.
    app.add_option("--system-language", DevicePort::local().systemLanguage, "The device's language, such as German");
    app.add_flag("--offline", offline, "The device has no network");
    app.add_option("--machine", DevicePort::local().machineName,
                   "The computer that the data folder is on; another name is another computer");
    app.add_flag("--verbose", verbose, "Log in detail");
    app.add_option("--version-name", versionName, "Run as this version of the game, such as 1.4.2");
    app.add_option("--cloud-dir", cloudDir, "The embedded cloud; two drivers on one are two devices of one cloud");
    app.add_option("--content-overlay", overlay, "Files read in place of the shipped content's of the same path")
        ->check(CLI::ExistingDirectory);
    app.add_option("--level-server", levelServer, "A folder that a level server on this machine serves to the editor");
    app.add_option("--kill-after-frame", killAfter,
                   "Die by SIGKILL once this many frames have run, as a power cut there would stop the game")
        ->check(CLI::PositiveNumber);
    // Without the options, the environment gives the lags, read as the test program reads them.
    const engine::EnvironmentLags lagsGiven = engine::lagsFromEnvironment();
    // Checked before the command line is parsed, so a bad value in the environment ends the run
    // with 2 even if an option would have replaced it.
    if (lagsGiven.refused) {
        std::fprintf(stderr, "%s\n", lagsGiven.refused->c_str());
        return 2;
    }
    const auto lagOption = [&](const char* name, std::chrono::microseconds& lag, std::chrono::microseconds given,
                               const char* what) {
        // The environment's lag is stored first and stays unless the option is given. The callback
        // runs during parsing, after this lambda has returned, so it keeps a pointer to the
        // variable in main that lag refers to. The validator runs before the callback, so the
        // dereferenced result of lagOf is one that was already accepted.
        lag = given;
        app.add_option_function<std::string>(
               name, [taken = &lag](const std::string& milliseconds) { *taken = *engine::lagOf(milliseconds); }, what)
            ->check(CLI::Validator(
                [](const std::string& milliseconds) {
                    return engine::lagOf(milliseconds) ? std::string()
                                                       : "not a number of milliseconds: " + milliseconds;
                },
                ""))
            ->type_name("MS");
    };
    lagOption("--thread-lag", threadLag, lagsGiven.threads,
              "Milliseconds that each job of the game's threads waits before it begins, as on a busy machine");
    lagOption("--frame-lag", frameLag, lagsGiven.frames,
              "Milliseconds that each frame waits before it begins, as on a busy machine");
    // Returns from main by itself on a parsing error or after --help, so nothing below has been
    // set up in those cases.
    CLI11_PARSE(app, argc, argv);

    // Filled only when no --data-dir is given, and from then on also the sign of a throwaway run:
    // it turns file syncing off, ignores the saved clock, puts the cloud inside the folder and
    // leaves no clock behind. It must live until the end of main because the game's data is in it.
    std::optional<TemporaryFolder> temporary;
    if (const auto fault = setDataFolder(dataDir.empty() ? temporary.emplace().path() : std::filesystem::path(dataDir)))
        return refuseScript(std::cin, fmt::format("cannot use {}: {}", dataDir, *fault));
    setFileSyncing(!temporary);
    setLogLevel(verbose ? LogLevel::Debug : LogLevel::Info);
    if (!overlay.empty() && !setContentOverlay(overlay)) return 2;
    bot::seedGameAndBot(seed);
    // A kept data folder goes on from where its last run ended, which a game played ahead of the real clock needs.
    Time::setWall(nowGiven->count() > 0 || temporary ? now : lastClock().value_or(now));
    Screen::setWindowSize(Vec2(size.first, size.second));
    DevicePort::local().reachable = !offline;
    if (!versionName.empty()) setAppVersion(versionName);
    // A fresh data folder gets a fresh cloud of its own, unless one is chosen.
    setCloudFolder(!cloudDir.empty() ? std::filesystem::path(cloudDir)
                   : temporary       ? temporary->path() / "cloud"
                                     : cloudFolder());
    const CloudSettings cloud = readCloudSettings();
    // The frames answer after the remote cloud's requests as after the embedded cloud's commits.
    awaitAnswersInUnpacedFrames(true);
    // Has to come before serveLevelsFrom, which compares the installed port with the local one to
    // decide where requests for other servers go. Installed afterwards, this port would take the
    // level road's place, and awaitLevelServer would return at once.
    if (cloud.remote) HttpPort::install(makeCurlHttp());
    logInfo("the cloud: {}", installCloud(cloud));
    logInfo("the social network: {}", installSocialService(GraphSettings::fromEnvironment(),
                                                           [](const std::string& url) { return openPage(url); }));
    if (!levelServer.empty()) driver::serveLevelsFrom(levelServer);
    // Zero means that the option was not given, as its check accepts only positive numbers.
    if (killAfter > 0) killAfterFrame(killAfter);
    engine::setThreadLag(threadLag);
    if (frameLag.count() > 0)
        Application::waitBeforeUnpacedFrames([frameLag] { std::this_thread::sleep_for(frameLag); });

    const bool allOk = runScript(std::cin);
    Application::shutDown();
    // Written with three decimals, so a clock at 1700000000.25 is kept as 1700000000.250 and
    // lastClock reads the same number back. A failure only logs a warning, as the script itself
    // has already run.
    if (!temporary && !replaceFile(clockFile(), fmt::format("{:.3f}", Time::wall())))
        logWarning("the clock's end is not kept for the next run");
    // Success needs both: every command answered ok, and no error counted along the way, even one
    // that no answer mentioned.
    return allOk && errorCount() == 0 ? 0 : 1;
} catch (...) {
    return pack::reportEscape("puffmere-drive");
}
