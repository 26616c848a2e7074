/*
 * Turns the .sounds files of a folder into one map from sound name to recipe. Each file is first
 * cut into statements, each statement is then repeated for its sets of variables, and only the
 * filled-in text is parsed into a name, options and layers. The parsing functions don't say where
 * in the files they failed; readSoundRecipes runs them through `at` with the statement's place.
 */
#include "pack/sound_recipe.h"

#include <span>

#include "pack/text.h"
#include "pack/variants.h"

namespace pack {
namespace {

// General MIDI programs, counted from 0.
const std::map<std::string, int> instruments = {
    {"piano", 0},       {"celesta", 8},     {"glockenspiel", 9}, {"musicbox", 10},  {"vibraphone", 11},
    {"marimba", 12},    {"xylophone", 13},  {"bells", 14},       {"guitar", 24},    {"bass", 32},
    {"pizzicato", 45},  {"harp", 46},       {"timpani", 47},     {"strings", 48},   {"choir", 52},
    {"voice", 53},      {"trumpet", 56},    {"trombone", 57},    {"tuba", 58},      {"muted", 59},
    {"brass", 61},      {"oboe", 68},       {"bassoon", 70},     {"clarinet", 71},  {"flute", 73},
    {"whistle", 78},    {"ocarina", 79},    {"square", 80},      {"kalimba", 108},  {"tinkle", 112},
    {"steeldrum", 114}, {"woodblock", 115}, {"birds", 123},      {"applause", 126},
};

// Wraps the notes in a complete ABC tune whose unit length is an eighth. `harp 120 c e g` becomes
// Q:1/4=120, `%%MIDI program 46` and the line `c e g`. Drums keep channel 10, General MIDI's
// percussion channel.
std::string scoreOf(std::span<const std::string> arguments) {
    if (arguments.size() < 3) fail("'notes' needs an instrument, a tempo and notes");
    const std::string& instrument = arguments[0];
    std::string voice = "channel 10";
    if (instruments.contains(instrument)) {
        voice = fmt::format("program {}", instruments.at(instrument));
    } else if (instrument != "drums") {
        if (!toNumber(instrument)) fail("unknown instrument '{}'", instrument);
        voice = "program " + instrument;
    }
    return fmt::format("X:1\nM:none\nL:1/8\nQ:1/4={}\nK:C\n%%MIDI {}\n%%MIDI nobeataccents\n%%MIDI chordattack 0\n{}\n",
                       number(arguments[1]), voice, fmt::join(arguments.subspan(2), " "));
}

// A synth layer keeps its first word, which is itself the Sox effect to run; the other kinds drop
// theirs. The check for two words comes first because source[1] is read below.
Layer parseLayer(std::string_view text) {
    const auto halves = split(text, "|");
    const auto source = words(halves[0]);
    if (source.size() < 2 || halves.size() > 2) fail("cannot read the layer '{}'", text);
    const std::string effects = halves.size() == 2 ? halves[1] : "";
    if (source[0] == "synth") return {Layer::Kind::Synth, halves[0], effects};
    if (source[0] == "notes") return {Layer::Kind::Notes, scoreOf(std::span(source).subspan(1)), effects};
    if (source[0] == "like") return {Layer::Kind::Like, source[1], effects};
    fail("a layer begins with synth, notes or like, not '{}'", source[0]);
}

void addRecipe(SoundRecipes& recipes, const std::string& place, std::string_view head, std::string_view body) {
    const auto nameAndOptions = words(head);
    if (nameAndOptions.empty()) fail("the name is missing");
    SoundRecipe recipe;
    recipe.place = place;
    for (const std::string& option : std::span(nameAndOptions).subspan(1)) {
        if (option == "loop") {
            recipe.loops = true;
        } else if (option.ends_with("dB")) {
            // `-3dB` loses its last two characters and is read as -3.
            recipe.decibels = number(option.substr(0, option.size() - 2));
        } else {
            fail("unknown option '{}'", option);
        }
    }
    // The spaces belong to the separator, so the plus sign in `+3` does not start a new layer.
    for (const std::string& layer : split(body, " + ")) recipe.layers.push_back(parseLayer(layer));
    // emplace leaves an earlier recipe of the same name as it was, so `known` then leads to the
    // place of the first one.
    const auto [known, isNew] = recipes.emplace(nameAndOptions[0], std::move(recipe));
    if (!isNew) fail("the sound '{}' is also at {}", known->first, known->second.place);
}

struct Statement {
    std::string place;
    std::string text;
};

std::vector<Statement> statementsOf(const fs::path& file) {
    std::vector<Statement> statements;
    const std::string contents = readFile(file);
    int lineNumber = 0;
    for (std::string_view rest = contents; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        // The last line may have no newline to skip: with 5 characters left, 5 + 1 is cut back to
        // 5.
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        ++lineNumber;
        const std::string_view text = trimmed(line);
        if (text.empty() || text.starts_with('#')) continue;
        // An indented line carries on the statement before it. Blank lines and comments were
        // skipped above, so they do not end a statement.
        const bool continues = text.begin() != line.begin() && !statements.empty();
        if (!continues) statements.push_back({fmt::format("{}:{}", file.string(), lineNumber), ""});
        statements.back().text.append(" ").append(text);
    }
    return statements;
}

void addRecipes(SoundRecipes& recipes, const Statement& statement) {
    const size_t colon = statement.text.find(':');
    if (colon == std::string::npos) fail("':' is missing after the name");
    const auto head = split(statement.text.substr(0, colon), " for ");
    // Names are filled in too, so each set of variables must lead to a different name, or
    // addRecipe rejects the second as a duplicate.
    for (const Variables& variables : combinations(head.size() > 1 ? head[1] : "")) {
        addRecipe(recipes, statement.place, substitute(head[0], variables),
                  substitute(statement.text.substr(colon + 1), variables));
    }
}

}  // namespace

SoundRecipes readSoundRecipes(const fs::path& soundFolder) {
    SoundRecipes recipes;
    for (const fs::path& file : filesUnder(soundFolder, ".sounds")) {
        for (const Statement& statement : statementsOf(file)) {
            at(statement.place, [&] { addRecipes(recipes, statement); });
        }
    }
    return recipes;
}

}  // namespace pack
