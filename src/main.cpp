// The game in a desktop window.

#include <CLI/CLI.hpp>
#include <random>

#include "app/boot.h"
#include "core/constants.h"
#include "core/messages.h"
#include "engine/core/paths.h"
#include "engine/core/text.h"
#include "engine/sdl/message_box.h"
#include "engine/sdl/mixer.h"
#include "engine/sdl/window.h"
#include "engine/storage/folder_lock.h"
#include "platform/cloud_settings.h"
#include "platform/curl_http.h"
#include "platform/desktop_device.h"
#include "platform/embedded_cloud.h"
#include "platform/graph_social_client.h"
#include "platform/local_device.h"
#include "platform/local_http.h"
#include "prelude/prelude.h"
#include "shop/store/in_app_data_manager.h"

namespace puffmere {
namespace {

// Each side at least 1 and at most this; the window keeps within the display in any case.
constexpr int largestSide = 16384;

// Splits at the first x: "640x960" gives 640 by 960, while "640", "0x960" and "20000x960" give
// nothing.
std::optional<Vec2> sizeOf(std::string_view text) {
    const size_t cross = text.find('x');
    if (cross == text.npos) return std::nullopt;
    const auto width = parseNumber<int>(text.substr(0, cross)), height = parseNumber<int>(text.substr(cross + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > largestSide || *height > largestSide)
        return std::nullopt;
    return Vec2(*width, *height);
}

// CLI11 names the option before the answer.
std::string checkSize(std::string& text) {
    // An empty answer is how a CLI11 validator accepts a value; anything else is the error text.
    return sizeOf(text) ? "" : fmt::format("\"{}\" is no size: give WIDTHxHEIGHT, such as 640x960", text);
}

void play(std::optional<Vec2> size) {
    // Taken before anything else and, being the first local, released last, after the sound device
    // and the window have gone.
    const FolderLock lock(dataFolder());
    Window window(gameWindow(size));
    const auto soundDevice = openSoundDevice();
    // The device, network, cloud and social services are all installed before boot() runs.
    DevicePort::install(std::make_unique<DesktopDevice>());
    InAppDataManager::skipsStore = Constants::isDebugBuild;
    HttpPort::install(makeCurlHttp());
    logInfo("the cloud: {}", installCloud(readCloudSettings()));
    logInfo("the social network: {}", installSocialService(GraphSettings::fromEnvironment(),
                                                           [](const std::string& url) { return openPage(url); }));
    seedRandom(std::random_device{}());
    boot();
    window.run();
    // Runs while the window, the sound device and the folder lock still exist, since they are
    // destroyed only when this function returns.
    Application::shutDown();
}

}  // namespace
}  // namespace puffmere

// Whatever escapes, even while the options are read, ends the game with a message rather than an abort.
int main(int argc, char** argv) try {
    CLI::App app{"Puffmere, a balloon match-3 game. Play with the mouse; Escape goes back.", "puffmere"};
    app.set_version_flag("--version", "Puffmere " PUFFMERE_VERSION);
    std::string dataFolder;
    std::string size;
    std::string cloudFolder;
    app.add_option("--data-dir", dataFolder, "Where progress is kept (default: ~/.local/share/puffmere)")
        ->type_name("DIR");
    app.add_option("--cloud-dir", cloudFolder, "Where the embedded cloud is kept (default: beside the data folder)")
        ->type_name("DIR");
    app.add_option("--size", size, "The window's first size, within the display (default: 640x960, or less)")
        ->type_name("WxH")
        ->check(CLI::Validator(puffmere::checkSize, "WxH"));
    try {
        // CLI11 also throws for --help and --version, so the handler below serves ordinary endings
        // as well as mistakes.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Prints the help or the version, or the fault with a hint on the terminal.
        const int status = app.exit(error);
        // Help and version end with status 0 and get no box; a mistyped option does.
        if (status != 0) {
            engine::showErrorBox("Puffmere",
                                 fmt::format("{}\n\nRun puffmere --help to see the options.", error.what()));
        }
        return status;
    }

    // From here on a failure is also shown in a box. The outer handlers take what escapes outside
    // this block or from its own handler.
    try {
        const std::filesystem::path data =
            dataFolder.empty() ? engine::dataFolder() : std::filesystem::path(dataFolder);
        // The folder has to be set before play(), which begins by locking it. A returned value is
        // the description of what went wrong.
        if (const auto fault = engine::setDataFolder(data))
            throw std::runtime_error(fmt::format("cannot use {}: {}", data.string(), *fault));
        if (!cloudFolder.empty()) puffmere::setCloudFolder(cloudFolder);
        // The validator has already accepted a size that was given, so an empty optional here
        // means that none was, and gameWindow chooses.
        puffmere::play(size.empty() ? std::nullopt : puffmere::sizeOf(size));
    } catch (const std::exception& error) {
        // Started from the desktop's menu, the player sees no terminal.
        fmt::print(stderr, "puffmere: {}\n", error.what());
        engine::showErrorBox("Puffmere", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    // Uses plain C output, which does not throw, because an exception leaving this last handler
    // would abort the program.
    std::fprintf(stderr, "puffmere: %s\n", error.what());
    return EXIT_FAILURE;
} catch (...) {
    // Reached by thrown values that do not derive from std::exception.
    std::fputs("puffmere: an unknown error\n", stderr);
    return EXIT_FAILURE;
}
