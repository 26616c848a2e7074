#include "drive/commands.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/boot.h"
#include "drive/board_report.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "platform/embedded_cloud.h"
#include "platform/local_social_service.h"

namespace puffmere::driver {
namespace {

constexpr std::string_view spaces = " \t\r";

std::map<std::string_view, Command, std::less<>>& table() {
    static std::map<std::string_view, Command, std::less<>> commands;
    return commands;
}

}  // namespace

Arguments::Arguments(std::string_view text)
    : verbatim_(text), text_(text.substr(0, text.find_last_not_of(spaces) + 1)) {
    for (size_t at = text_.find_first_not_of(spaces); at != text_.npos;
         at = text_.find_first_not_of(spaces, text_.find_first_of(spaces, at)))
        starts_.push_back(at);
}

std::string Arguments::rest(size_t index) const {
    if (index >= count()) fail("argument {} is missing", index + 1);
    return text_.substr(starts_[index]);
}

std::string Arguments::word(size_t index) const {
    const std::string tail = rest(index);
    return tail.substr(0, tail.find_first_of(spaces));
}

int Arguments::integer(size_t index) const {
    int value = 0;
    if (!parseValue(word(index), value)) fail("{} is not a whole number", word(index));
    return value;
}

double Arguments::preciseNumber(size_t index) const {
    const std::string text = word(index);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !(std::abs(value) <= std::numeric_limits<float>::max())) fail("{} is not a number", text);
    return value;
}

Commands::Commands(std::initializer_list<Command> commands) {
    for (const Command& command : commands) table().emplace(command.name, command);
}

Json rectAnswer(const Rect& rect) {
    return {std::lround(rect.min.x), std::lround(rect.min.y), std::lround(rect.size().x), std::lround(rect.size().y)};
}

void bootOnce() {
    static PerRun<bool> booted;
    if (std::exchange(*booted, true) || !currentScene().empty()) return;
    boot();
    Application::step();
}

namespace {

Json runCommand(std::string_view line) {
    try {
        const Arguments words(line);
        const auto command = table().find(words.word(0));
        if (command == table().end()) fail("unknown command {}", words.word(0));
        if (command->second.needsGame) bootOnce();
        // The words after the one space that ends the name; a line that came from a file may end in a return.
        std::string_view after = line.substr(line.find(command->first) + command->first.size());
        if (!after.empty()) after.remove_prefix(1);
        if (after.ends_with('\r')) after.remove_suffix(1);
        Json answer{{"ok", true}};
        command->second.run(Arguments(after), answer);
        return answer;
    } catch (const std::exception& exception) {
        return {{"ok", false}, {"error", exception.what()}};
    }
}

}  // namespace

Json run(std::string_view line) {
    const int savesBefore = engine::diskWrites().handed;
    Json answer = runCommand(line);
    // What an answer shows is on the disk, so that a kill after it loses none of it; and what the command asked of
    // the cloud and the local social service is in their files, so that a kill there, or another device's command
    // after it, finds them as they would be on any machine.
    engine::finishWrites();
    LocalSocialService::finishWrites();
    EmbeddedCloud::finishCommits();
    // What the command saved and the disk refused is kept and saved again, but a kill now would lose it.
    if (answer["ok"] && engine::diskWrites().handed != savesBefore && !engine::allSaved()) {
        answer["ok"] = false;
        answer["error"] = fmt::format("the disk refused to save it in {}", engine::dataFolder().string());
    }
    return answer;
}

}  // namespace puffmere::driver
