/*
 * Turns a designer's level name into file names and server addresses, and writes a draft to disk
 * only once it has passed a chain of checks. A save runs from the name through normalise and toXml
 * to the colour check, then through the game's own parser, and only then replaces the file. The
 * exact text that was parsed is the text written. After a successful write the star thresholds are
 * carried into variant files that already exist beside the level. Problems come back as messages
 * in the outcome instead of as exceptions of the level parser.
 */
#include "editor/level_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

#include "editor/level_writer.h"
#include "engine/storage/safe_file.h"
#include "level/colour_bag.h"
#include "level/level_error.h"
#include "level/level_parser.h"
#include "platform/http.h"
#include "prelude/parse.h"

namespace puffmere::editor {
namespace {

constexpr std::array starVariants{"_1", "_SP", "_SPL"};

// Empty parts are dropped, so "a//b/" gives "a" and "b". The views point into `path`, whose text
// must outlive them.
std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Sets the thresholds of one variant; a variant that cannot take them is reported and left as it is.
std::optional<std::string> copyStars(const std::filesystem::path& file, const std::string& stars) {
    // Read, changed and written back as a document, so what else the variant holds stays its own;
    // only the text of its first Star element is replaced.
    const std::optional<std::string> text = engine::readFile(file);
    if (!text) return "it cannot be read";
    pugi::xml_document document;
    if (!engine::loadXml(document, *text, levelXmlBounds)) return "it is not XML";
    pugi::xml_node star = document.document_element().child("Star");
    if (!star) return "it has no Star";
    star.text().set(stars.c_str());
    std::ostringstream out;
    document.save(out, "    ");
    if (!engine::replaceFile(file, out.str())) return "it cannot be written";
    return std::nullopt;
}

// The first window of the colours by move that lets too few colours fall, as the ByMove window numbers its rows,
// counting the colours that the board and the pieces from the top bring into every window, as the game counts them.
std::optional<std::string> tooFewColoursFall(const LevelDraft& written, const std::string& text,
                                             std::string_view name) {
    // Clamped to the number of windows that exist, because it bounds the indexing of windowEnds
    // and windows below. A count that is no number becomes 0 and ends the check.
    const auto count = static_cast<std::size_t>(
        std::clamp(parseInt(written.windowCount).value_or(0), 0, static_cast<int>(colourWindows)));
    if (!written.byMove || count == 0) return std::nullopt;
    pugi::xml_document document;
    if (!engine::loadXml(document, text, levelXmlBounds)) return std::nullopt;
    // The colours by move are taken out before parsing, so this parse yields only the colours
    // brought in by the rest of the level. The windows themselves are filled in from the draft
    // further down.
    document.document_element().remove_child("ColorToDisplay");
    std::ostringstream rest;
    document.save(rest);
    ColourSettings colours{.usedNewProbablityLogic = !keepsShortColourForm(written)};
    try {
        colours.otherColours = parseLevel(rest.str(), name).colours.otherColours;
    } catch (const LevelError&) {
        return std::nullopt;  // the game's reader says what else is wrong
    }
    for (std::size_t index = 0; index < count; ++index) {
        ColourWindow& window = colours.windows.emplace_back();
        // Texts that are no numbers count as 0 here, so such a weight adds nothing to its window.
        window.endMove = parseInt(written.windowEnds[index]).value_or(0);
        for (std::size_t colour = 0; colour < allColours.size(); ++colour)
            window.weights[allColours[colour]] = parseInt(written.windows[index].weights[colour]).value_or(0);
    }
    const std::optional<ColourShortfall> shortfall = windowOfTooFewColours(colours);
    if (!shortfall) return std::nullopt;
    // The shortfall's index starts at 0 and the message's at 1: index 2 is reported as window 3,
    // with the end move typed in that same row.
    return fmt::format("in ByMove, window {} (to move {}) {}: give more colours a weight", shortfall->window + 1,
                       written.windowEnds[shortfall->window], tooFewColoursText(*shortfall));
}

}  // namespace

std::optional<std::string> levelNameProblem(std::string_view levelName) {
    if (levelName.empty()) return "The level needs a name.";
    if (levelName.find_first_of("/\\:") != levelName.npos || levelName.find("..") != levelName.npos)
        return fmt::format("\"{}\" cannot name a file: leave out /, \\, : and \"..\".", levelName);
    return std::nullopt;
}

std::string levelFileName(std::string_view levelName) { return fmt::format("Level-{}.xml", levelName); }

std::string serverFileUrl(std::string_view base, std::string_view folder, std::string_view fileName) {
    std::string url(base);
    while (!url.empty() && url.back() == '/') url.pop_back();
    // Encoded part by part, so the slashes between folders stay separators while special letters
    // within a part are escaped.
    for (const std::string_view part : segments(folder)) url += "/" + percentEncode(part);
    return url + "/" + percentEncode(fileName);
}

std::string levelServerUrl(std::string_view base, std::string_view folder, std::string_view levelName) {
    // Folder "Other" and level "12" add /Other/Levels/Level-12.xml to the base. An empty folder
    // adds just /Levels and the file name, since segments drops the empty part.
    return serverFileUrl(base, std::string(folder) + "/Levels", levelFileName(levelName));
}

SaveOutcome saveLevel(const std::filesystem::path& folder, std::string_view levelName, LevelDraft& draft) {
    SaveOutcome outcome;
    if (const std::optional<std::string> problem = levelNameProblem(levelName)) {
        outcome.messages.push_back(*problem);
        return outcome;
    }
    if (levelName == "0") {
        outcome.messages.emplace_back("There is no level 0: give the level its number.");
        return outcome;
    }
    // Normalising gives two drafts: `kept` goes back to the editor, `written` goes into the file.
    // The checks below must use `written`, or they would judge something other than what is saved.
    Normalised normalised = normalise(draft);
    if (normalised.refusal) {
        outcome.messages.push_back(fmt::format("Not saved: {}.", *normalised.refusal));
        return outcome;
    }
    // From here on the caller's draft has the corrections, even if a later check refuses the save.
    // A refusal above leaves before this assignment.
    draft = std::move(normalised.kept);
    outcome.messages = std::move(normalised.warnings);
    const std::string name = levelFileName(levelName);
    const std::string text = toXml(normalised.written);
    if (const std::optional<std::string> problem = tooFewColoursFall(normalised.written, text, name)) {
        outcome.messages.push_back(fmt::format("Not saved: {}.", *problem));
        return outcome;
    }
    try {
        // The result is thrown away: the call is made for its LevelError, which stops a level that
        // the game's reader rejects from replacing a good file.
        parseLevel(text, name);
    } catch (const LevelError& error) {
        outcome.messages.push_back(fmt::format("Not saved, since the game could not play it: {}", error.what()));
        return outcome;
    }
    if (!engine::replaceFile(folder / name, text)) {
        outcome.messages.push_back(fmt::format("{} could not be written; the old file is as it was.", name));
        return outcome;
    }
    outcome.saved = true;
    // A name with an underscore is taken as a variant itself, so saving "12_SP" touches no other
    // file, while saving "12" goes on to Level-12_1.xml, Level-12_SP.xml and Level-12_SPL.xml.
    if (levelName.find('_') != levelName.npos) return outcome;
    const std::string stars = fmt::format("{},{},{}", draft.stars[0], draft.stars[1], draft.stars[2]);
    for (const char* suffix : starVariants) {
        const std::filesystem::path variant = folder / levelFileName(fmt::format("{}{}", levelName, suffix));
        if (!engine::fileExists(variant)) continue;
        // A variant that fails only adds a message. The level is already written, so `saved` stays
        // true and the next variant is still tried.
        if (const std::optional<std::string> problem = copyStars(variant, stars))
            outcome.messages.push_back(
                fmt::format("The stars of {} are unchanged: {}.", variant.filename().string(), *problem));
    }
    return outcome;
}

}  // namespace puffmere::editor
