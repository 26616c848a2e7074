// The driver's commands: how a line is run, and how a file adds commands of its own.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "prelude/prelude.h"

namespace puffmere::driver {

using Json = nlohmann::json;

// The words after a command's name. Asking for one that is missing or of the wrong form fails the command.
class Arguments {
public:
    explicit Arguments(std::string_view text);

    size_t count() const { return starts_.size(); }
    std::string word(size_t index) const;
    // From that word to the end of the line, so that names and values may hold spaces.
    std::string rest(size_t index) const;
    // All the words as they were given, with the spaces at either end.
    const std::string& verbatim() const { return verbatim_; }
    int integer(size_t index) const;
    double preciseNumber(size_t index) const;
    float number(size_t index) const { return static_cast<float>(preciseNumber(index)); }
    Vec2 point(size_t index) const { return {number(index), number(index + 1)}; }

private:
    std::string verbatim_;
    std::string text_;
    std::vector<size_t> starts_;
};

template <class... Args>
[[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) {
    throw std::runtime_error(fmt::vformat(format, fmt::make_format_args(args...)));
}

struct Command {
    std::string_view name;
    // Adds its members to the answer, or fails.
    void (*run)(const Arguments& arguments, Json& answer);
    bool needsGame = true;
};

// A constant of this type at namespace scope adds its commands to the driver.
struct Commands {
    Commands(std::initializer_list<Command> commands);
};

// A rectangle of the screen as the answers give it: [x, y, width, height], in whole pixels.
Json rectAnswer(const Rect& rect);

// Gives {"ok": true, ...} or {"ok": false, "error": ...}.
Json run(std::string_view line);

// Boots the game and runs its first frame, unless it is up already.
void bootOnce();

}  // namespace puffmere::driver
