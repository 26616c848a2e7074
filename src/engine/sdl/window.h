// The desktop window: it turns mouse and keys into the game's input, runs frames at the display's pace and shows them.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Window {
public:
    struct Options {
        std::string title;
        std::filesystem::path icon;
        std::optional<Vec2> size;                 // else the design size; less in either case if the display is smaller
        std::vector<std::string> firstAtlases{};  // loaded in this order, before the rest
    };

    // Opens the window and sets the screen's size. Throws, with a line for the player, if it cannot.
    explicit Window(const Options& options);
    ~Window();

    // Until the window is closed or the game asks to quit.
    void run();
    // For a program that runs the frames itself, one at a time: takes the events that wait, shows the frame as it
    // stands, and naps until the display's next picture is due, unless the frame took longer.
    void show();

private:
    class Native;
    std::unique_ptr<Native> native_;
    std::chrono::steady_clock::time_point nextPicture_{};
};

}  // namespace engine
