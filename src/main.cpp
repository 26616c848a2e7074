// The game in a desktop window.

#include <CLI/CLI.hpp>
#include <random>

#include "app/core/constants.h"
#include "app/core/prelude.h"
#include "app/screens/boot.h"
#include "engine/core/paths.h"
#include "engine/sdl/mixer.h"
#include "engine/sdl/window.h"
#include "engine/storage/folder_lock.h"
#include "platform/cloud_settings.h"
#include "platform/curl_http.h"
#include "platform/desktop_device.h"
#include "platform/embedded_cloud.h"
#include "platform/local_device.h"
#include "platform/local_http.h"
#include "shop/store/in_app_data_manager.h"

namespace puffmere {
namespace {

void play(std::optional<Vec2> size) {
    const FolderLock lock(dataFolder());
    // In the order in which a new player meets them.
    const std::vector<std::string> firstAtlases{"backdrop", "title", "kit",     "screens",    "scenery", "cells",
                                                "pieces",   "guide", "effects", "objectives", "powers",  "map"};
    Window window({"Puffmere", contentFolder() / "atlases/icon.png", size, firstAtlases});
    const auto soundDevice = openSoundDevice();
    DevicePort::install(std::make_unique<DesktopDevice>());
    InAppDataManager::skipsStore = Constants::isDebugBuild;
    HttpPort::install(makeCurlHttp());
    logInfo("the cloud: {}", installCloud(readCloudSettings()));
    seedRandom(std::random_device{}());
    boot();
    window.run();
    Application::shutDown();
}

}  // namespace
}  // namespace puffmere

// Whatever escapes, even while the options are read, ends the game with a message rather than an abort.
int main(int argc, char** argv) try {
    CLI::App app{"Puffmere, a balloon match-3 game. Play with the mouse; Escape goes back.", "puffmere"};
    app.set_version_flag("--version", "Puffmere " PUFFMERE_VERSION);
    std::string dataFolder;
    std::pair<int, int> size{};
    std::string cloudFolder;
    app.add_option("--data-dir", dataFolder, "Where progress is kept (default: ~/.local/share/puffmere)")
        ->type_name("DIR");
    app.add_option("--cloud-dir", cloudFolder, "Where the embedded cloud is kept (default: beside the data folder)")
        ->type_name("DIR");
    app.add_option("--size", size, "The window's first size (default: 640x960, or less on a small display)")
        ->type_name("WxH")
        ->delimiter('x')
        ->check(CLI::Range(1, 16384).description(""));
    CLI11_PARSE(app, argc, argv);

    try {
        if (!dataFolder.empty()) engine::setDataFolder(dataFolder);
        if (!cloudFolder.empty()) puffmere::setCloudFolder(cloudFolder);
        puffmere::play(app.count("--size") ? std::optional(engine::Vec2(size.first, size.second)) : std::nullopt);
    } catch (const std::exception& error) {
        fmt::print(stderr, "puffmere: {}\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::fprintf(stderr, "puffmere: %s\n", error.what());
    return EXIT_FAILURE;
} catch (...) {
    std::fputs("puffmere: an unknown error\n", stderr);
    return EXIT_FAILURE;
}
