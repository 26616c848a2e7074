/*
 * Loads a level into a LevelDraft, lets the designer change it in windows and on the board, saves
 * it to the data folder and starts the game on it. The start of the scene sets up the drawing and
 * loads; each drawing pass then shows either the unlock gate or the current window. Buttons report
 * to press() by caption and touched cells go to touch(), and both work on the one draft. The level
 * name, source and server folder outlive the scene, so changing level means setting them and
 * loading the scene again. A failed or partial load is remembered until a save, so that saving
 * asks first.
 */
#include "editor/level_editor.h"

#include <fmt/format.h>

#include <random>

#include "core/back_routing.h"
#include "core/game_editor.h"
#include "core/profile.h"
#include "core/settings.h"
#include "core/touch_gate.h"
#include "editor/board_edits.h"
#include "editor/level_files.h"
#include "editor/level_loader.h"
#include "editor/palette.h"
#include "editor/pictures.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/cipher.h"
#include "engine/storage/content_pack.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "layout/orientation_detector.h"
#include "level/bird_shapes.h"
#include "level/level_pack.h"
#include "platform/http.h"
#include "prelude/parse.h"

namespace puffmere::editor {
namespace {

using gui::Area;

constexpr Vec2 canvasSize{480, 320};
// Each entry keeps its underscore, because playedVariant() compares it with everything from the
// first underscore of the name onwards.
constexpr std::array levelTypes{"_SPL", "_1", "_M", "_MP", "_H"};

// The skin of the editor's windows.
constexpr std::string_view editorSkin = "EditorSkin";

std::string levelServer() { return settings().host("serverPath"); }

// The level number before a variant, as "12" of "12_SPL".
std::optional<int> levelNumber(std::string_view name) { return parseInt(name.substr(0, name.find('_'))); }

// The variant of a level name that "Play" plays, as "_SPL" of "12_SPL": a variant that the game has no way to is none.
std::string_view playedVariant(std::string_view name) {
    // The whole rest of the name has to match: "12_SPL" gives "_SPL", while "12_SPL_2" gives
    // "_SPL_2", which is not in the list and so counts as none. The result is a view into the name
    // or of a literal, so the name must outlive it.
    const std::size_t at = name.find('_');
    const std::string_view variant = at == name.npos ? "" : name.substr(at);
    return std::ranges::count(levelTypes, variant) > 0 ? variant : "";
}

// The document of the data folder or of a server's folder that the game plays for the level name: its number and a
// variant that it knows, so "007" plays "Level-7.xml" and "12_X" plays "Level-12.xml".
std::optional<std::string> playedFileName(std::string_view name) {
    // The number is printed afresh and not copied from the name, which is how leading zeros drop
    // out. A name without a number before its underscore plays nothing.
    const std::optional<int> number = levelNumber(name);
    if (!number) return std::nullopt;
    return fmt::format("Level-{}{}.xml", *number, playedVariant(name));
}

// The choices that outlive the editor's scene start over with the process.
const engine::StartsOver editorChoicesStartOver{[] {
                                                    LevelEditor::levelName = "1";
                                                    LevelEditor::source = LevelSource::Local;
                                                    LevelEditor::serverFolder = "Other";
                                                    LevelEditor::doSavePassword = false;
                                                },
                                                engine::Reach::Process};

}  // namespace

// Fills each line with as many whole words as fit. With a width of 7, "one two three" gives "one
// two" (3 + 1 + 3 is just 7) and "three" (7 + 1 + 5 is too wide). An empty message still gives one
// empty line. Widths are counted in bytes.
std::vector<std::string> wrapped(std::string_view message, std::size_t widest) {
    std::vector<std::string> lines{""};
    while (!message.empty()) {
        const std::size_t space = message.find(' ');
        const std::string_view word = message.substr(0, space);
        // The 1 is the space that would join the word to the line. An empty line takes a word of
        // any length, so a word wider than the limit stands uncut on its own line instead of
        // leaving a blank one before it.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > widest) lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + std::string(word);
        message = space == message.npos ? "" : message.substr(space + 1);
    }
    return lines;
}

void LevelEditor::onStart() {
    current_ = this;
    // The editor's windows are laid out in landscape, whatever the shape of the window.
    orientation().IsAutoRotationActivated = false;
    orientation().DeviceDefaultOrientation = Orientation::LandscapeLeft;
    orientation().CheckDefaultOrientation();
    // The callback can be asked to draw when the editor is no longer live, so it checks that
    // first.
    gui::show(this, [this] {
        if (live()) draw();
    });
    // The editor's own buttons lead out of its windows: the back key, which would open the screen's popups behind
    // them, such as the title's question whether to quit, is taken here and does nothing.
    listenWhileLive(OnDeviceBackPressed, [] { touchGate().DisableTouchForDelay(); });
    // This load does not wait for the unlock gate; unlock() loads again once the code is accepted.
    load();
}

// Puts portrait back as the default in place of the landscape that onStart() chose for the
// editor's windows.
void LevelEditor::onDestroy() { orientation().DeviceDefaultOrientation = Orientation::Portrait; }

// Replaces the draft with the level that levelName and source point to, and sets whereFound_ to
// say where it came from. Local and Resource are read at once; a server level arrives later
// through a callback. Whatever goes wrong, the draft ends up as a usable new level or as the part
// that could be read.
void LevelEditor::load() {
    messages_.clear();
    whereFound_.clear();
    // The name becomes part of a file path and of a server address below, so a bad one stops here,
    // with a new level to draw and loadFailed_ set.
    if (const std::optional<std::string> problem = levelNameProblem(levelName)) {
        tell(*problem);
        loadFailed_ = true;
        draft_ = newLevel();
        return;
    }
    const std::string file = levelFileName(levelName);
    const std::filesystem::path localPath = engine::dataFolder() / file;
    // Looked up for every source, since the message for a level that is not in Resource also
    // mentions a Local one.
    const bool inLocal = engine::fileExists(localPath);
    switch (source) {
        case LevelSource::Local: {
            if (inLocal) {
                whereFound_ = file + " from Local";
                return loadText(engine::readFile(localPath), file);
            }
            // A level that is not in Local is no failure: the default level's document becomes the
            // new board, and Save writes it without asking. Only if that document is missing or
            // cannot be read in full does loadText() set loadFailed_.
            whereFound_ = fmt::format("{} is not in Local: a new board.{}", file,
                                      LoadNormalLevel("Level-" + levelName) ? " Resource has the game's." : "");
            return loadText(engine::readFile(defaultLevelFile()), defaultLevelFile().filename().string());
        }
        case LevelSource::Resource: {
            // A missing level stays an empty optional, which loadText() turns into a new level and
            // a message.
            std::optional<std::string> text = LoadNormalLevel("Level-" + levelName);
            whereFound_ = text ? file + " from Resource"
                               : fmt::format("{} is not in Resource.{}", file, inLocal ? " Local has one." : "");
            return loadText(text, "the game's " + file);
        }
        case LevelSource::Server: {
            whereFound_ = fmt::format("{} from {} on the level server", file, serverFolder);
            const std::string url = levelServerUrl(levelServer(), serverFolder, levelName);
            // Until the reply comes, touch() ignores the board, because loadText() will replace
            // the draft and any cell drawn meanwhile would be lost. The new level only gives the
            // windows something to show.
            loading_ = true;
            draft_ = newLevel();
            http().send({url}, [self = Ref<LevelEditor>(this), url](const HttpResponse& response) {
                // The editor's scene may have been left before the reply came; then there is
                // nothing to fill.
                if (!self) return;
                self->loading_ = false;
                if (!response.ok()) {
                    self->whereFound_ =
                        fmt::format("{} is not in {} on the level server.", levelFileName(levelName), serverFolder);
                    self->loadFailed_ = true;
                    self->tell(fmt::format("{} could not be fetched: {}", url, response.error));
                    return;
                }
                self->loadText(response.body, url);
            });
            return;
        }
    }
}

// Turns a document into the draft. `from` only names the document in messages. No text at all
// means a new level; text that breaks off with an error keeps what was read up to then.
void LevelEditor::loadText(const std::optional<std::string>& text, const std::string& from) {
    if (!text) {
        loadFailed_ = true;
        draft_ = newLevel();
        tell(fmt::format("There is no {}.", from));
        return;
    }
    LoadedDraft loaded = loadDraft(*text);
    draft_ = std::move(loaded.draft);
    // A document can be read without giving any board. The windows and the board edits need at
    // least one row, so a new level takes its place.
    if (draft_.cells.rows < 1) draft_ = newLevel();
    // A level that uses colour windows opens on them; see shownScreen().
    colourWindowsOpened_ = draft_.byMove;
    if (loaded.error) {
        // With this set, "Save" opens the dialog even for a Local level, so a half-read draft does
        // not silently replace the fuller file.
        loadFailed_ = true;
        tell(fmt::format("{} was read only in part: {}. Saving asks first.", from, *loaded.error));
    }
}

// While the gate is up nothing else is drawn. The save dialog takes precedence over the messages,
// which stay in messages_ and appear once it is closed.
void LevelEditor::draw() {
    gui::useCanvas(canvasSize);
    if (!creatorUpdated_) return updateGate();
    if (saveDialog_) saveDialog();
    if (!messages_.empty() && !saveDialog_) messageWindow();
    gui::panel(windowName(shownScreen()));
    switch (shownScreen()) {
        case Screen::Block: blockWindow(); break;
        case Screen::Candy: candyWindow(); break;
        case Screen::Person: personWindow(); break;
        case Screen::Extra: extraWindow(); break;
        case Screen::Sticks: stickWindow(); break;
        case Screen::Objectives: objectiveWindow(); break;
        case Screen::Boss: bossWindow(false); break;
        case Screen::Boss2: bossWindow(true); break;
        case Screen::Bugs: bugWindow(); break;
        case Screen::Mystery: mysteryWindow(); break;
        case Screen::CounterObjects: counterObjectWindow(); break;
        case Screen::ColourWindows: colourWindow(); break;
        case Screen::Gummies:
        case Screen::Areas:
        case Screen::Shells: placementWindow(); break;
        case Screen::BubbleFish:
        case Screen::ColourGenerator:
        case Screen::Beetle:
        case Screen::PowerCharger:
        case Screen::ColourSuck:
        case Screen::DoubleCounter: specialObjectWindow(); break;
        case Screen::Swipes: swipeWindow(); break;
        case Screen::Birds: birdWindow(); break;
        case Screen::Rings: ringWindow(); break;
        case Screen::MovingObjects: movingObjectWindow(); break;
    }
    // Asked again and not kept from before the switch, since a button pressed in a window goes
    // through press(), which can change the screen.
    const Screen shown = shownScreen();
    if (shown == Screen::Block || shown == Screen::Candy || shown == Screen::Sticks) drawBoard();
}

// Reads the table of windows() backwards, from screen to caption.
std::string_view LevelEditor::windowName(Screen screen) {
    for (const auto& [caption, opens] : windows()) {
        if (opens == screen) return caption;
    }
    return "Menu";
}

std::span<const std::pair<std::string_view, LevelEditor::Screen>> LevelEditor::windows() {
    using enum Screen;
    // Used in both directions: windowName() finds the caption of a screen, and press() finds the
    // screen of a caption. A changed caption therefore has to change in the button that sends it
    // too, and "Candy", "Bird" and "Ring" also in press(), which tests for them by name. The array
    // is static, so the returned span stays valid.
    static constexpr std::pair<std::string_view, Screen> all[]{{"Menu", Block},
                                                               {"Person", Person},
                                                               {"Candy", Candy},
                                                               {"Extra", Extra},
                                                               {"Sticks", Sticks},
                                                               {"Objectives", Objectives},
                                                               {"Boss", Boss},
                                                               {"Boss2", Boss2},
                                                               {"BugMode", Bugs},
                                                               {"MysteryObj", Mystery},
                                                               {"CounterObject", CounterObjects},
                                                               {"ByMove", ColourWindows},
                                                               {"Gummy", Gummies},
                                                               {"PosArea", Areas},
                                                               {"ShellGenerate", Shells},
                                                               {"BubbleFish", BubbleFish},
                                                               {"ColorGenerator", ColourGenerator},
                                                               {"Beetle", Beetle},
                                                               {"PowerCharger", PowerCharger},
                                                               {"ColorSuck", ColourSuck},
                                                               {"DblCounter", DoubleCounter},
                                                               {"MoveCandy", Swipes},
                                                               {"Bird", Birds},
                                                               {"Ring", Rings},
                                                               {"MovingObj", MovingObjects}};
    return all;
}

LevelEditor::Screen LevelEditor::shownScreen() const {
    // These come before the colour windows in the order of the windows.
    constexpr std::array before{Screen::Block, Screen::Candy, Screen::Swipes, Screen::Objectives};
    // While colourWindowsOpened_ is set, the colour windows stand in for any screen outside the
    // four above: with screen_ at Boss they are shown, with screen_ at Candy the candy window is.
    // screen_ itself does not change, so clearing the flag brings its window back.
    return colourWindowsOpened_ && std::ranges::count(before, screen_) == 0 ? Screen::ColourWindows : screen_;
}

// Applies the current tool of the shown window to one cell; in windows without a board tool it
// does nothing. The cell must lie on the board: on a board of 9 columns, row 0 and column 9 would
// reach index 9, which is the first cell of row 1.
void LevelEditor::touch(CellPos cell) {
    if (saveDialog_ || loading_) return;
    switch (shownScreen()) {
        case Screen::Block:
            if (!cellCode_) break;
            // The teleport tool is not a cell code. It changes the draft's list of entries and
            // exits, and must not be written into the cell.
            if (*cellCode_ == teleportTool)
                toggleTeleport(draft_, cell);
            else
                draft_.cells.at(cell.row, cell.column) = *cellCode_;
            break;
        case Screen::Candy:
            if (pieceCode_) draft_.pieces.at(cell.row, cell.column) = *pieceCode_;
            break;
        case Screen::Sticks: {
            // A stick that cannot be placed comes back as a message for the designer.
            if (auto refused = toggleStick(draft_, cell, stickAxis_, stickBreakable_, stickHits())) tell(*refused);
            break;
        }
        default: break;
    }
}

// The field holds free text: "2" gives 2, "5" is cut to 2, and "0", an empty field or letters give
// 1.
int LevelEditor::stickHits() const { return std::clamp(parseInt(stickCount_).value_or(1), 1, 2); }

// One palette handler serves both boards: the candy window sets the piece code, any other screen
// the cell code.
void LevelEditor::chooseCode(int code) { (screen_ == Screen::Candy ? pieceCode_ : cellCode_) = code; }

void LevelEditor::chooseStickMode(Axis axis, bool breakable) {
    stickAxis_ = axis;
    stickBreakable_ = breakable;
}

// The "Save" button here sends "Save To Local", not its own caption, because press("Save") would
// only open this dialog again.
void LevelEditor::saveDialog() {
    Area area{80, 100, 320, 140};
    gui::window("\n Save To Local", area, [this] {
        if (gui::button({20, 65, 110, 50}, "Save")) press("Save To Local");
        if (gui::button({230, 65, 60, 50}, "Cancel")) press("Cancel");
    });
}

void LevelEditor::messageWindow() {
    // As many letters of the window's font as its width takes.
    std::vector<std::string> lines;
    for (const std::string& message : messages_) std::ranges::move(wrapped(message, 54), std::back_inserter(lines));
    // The window grows over the canvas for a long list; what the canvas cannot take is cut at the foot.
    const float height = std::clamp(50 + 14 * float(lines.size()), 200.0f, canvasSize.y - 10);
    Area area{80, (canvasSize.y - height) / 2, 320, height};
    gui::window("Messages", area, [&] {
        float y = 20;
        for (const std::string& line : lines) {
            // The last 30 are kept for the "Ok" button. At the height of 310 the 18th line starts
            // at 258 and still fits; a 19th at 272 would run into the button.
            if (y + 14 > height - 30) break;
            gui::label({8, y, 304, 14}, line.c_str());
            y += 14;
        }
        if (gui::button({250, height - 25, 60, 20}, "Ok")) press("Ok");
    });
}

void LevelEditor::updateGate() {
    Area area{80, 100, 320, 140};
    gui::window("Old Level Editor Detected !  \n Please update level editor to latest version. :)", area, [this] {
        gui::label({10, 40, 300, 20}, "Still want to use editor? Enter unlock code to use it!");
        gui::passwordField({60, 65, 100, 22}, enteredUnlockCode_, 10);
        // The choice to be remembered appears only once the typed code is right. "Continue" is
        // there from the start, as unlock() checks the code itself.
        if (enteredUnlockCode_ == settings().editorUnlockCode)
            gui::toggle({170, 65, 120, 30}, " Remember Me!", doSavePassword);
        if (gui::button({55, 100, 100, 20}, "Ok, Thanks.")) press("Ok, Thanks.");
        if (gui::button({170, 100, 100, 20}, "Continue")) press("Continue");
    });
}

// A wrong code changes nothing and leaves the gate up.
void LevelEditor::unlock() {
    if (enteredUnlockCode_ != settings().editorUnlockCode) return;
    creatorUpdated_ = true;
    load();
    // Unlocking without "Remember Me!" also removes a digest that an earlier unlock stored.
    if (!doSavePassword) return engine::preferences().erase(passwordKey);
    // Only a salted one-way digest is kept, never the code itself.
    const std::string salt = engine::cipher::toHex(engine::cipher::sha256(fmt::format("{}", std::random_device()())));
    // The digest is taken over the salt's hex text followed by the code, and a check has to join
    // them in the same order. Neither hex text can contain the colon that separates them in the
    // stored value.
    const std::string digest = engine::cipher::toHex(engine::cipher::sha256(salt + enteredUnlockCode_));
    engine::preferences().set(passwordKey, salt + ":" + digest);
}

// Handles every button by its exact caption. The captions in the first part return at once; those
// from the window table onwards run through all the remaining steps, because one such as "Bird"
// both opens a window and prepares what it shows.
void LevelEditor::press(std::string_view caption) {
    // Until the gate is passed only its own two buttons count, whatever other caption arrives.
    if (!creatorUpdated_) {
        if (caption == "Ok, Thanks.") {
            saveDialog_ = false;
            loadScene("LoadingScreen");  // the build's first scene, which leaves the editor
        }
        if (caption == "Continue") unlock();
        return;
    }
    if (caption == "Pre") {
        engine::writeErrorLine(fmt::format("GUI.skin : {}", editorSkin));
        return goToLevel(-1);
    }
    if (caption == "Next") return goToLevel(1);
    if (caption == "Load") {
        // Checked before the scene is loaded again, so that a mistyped name costs a message and
        // not the draft.
        if (const auto problem = levelNameProblem(levelName)) return tell(*problem);
        return loadScene("GameEditor");
    }
    if (caption == "Ok") return messages_.clear();
    if (caption == "Reset") {
        resetLevel(draft_);
        // With no code chosen, a touch in the block or candy window leaves the reset board as it
        // is.
        cellCode_ = pieceCode_ = std::nullopt;
        colourWindowsOpened_ = false;
        chooseSource(LevelSource::Local);
        return;
    }
    // "Play" plays the level as the chosen source holds it: edits that were not saved are left behind.
    if (caption == "Play") return play();
    if (caption == "Save") {
        // Saving goes to Local in any case. It happens without a question only when the draft came
        // from there and was read in full; otherwise it might replace a Local file that the
        // designer has not seen.
        if (source == LevelSource::Local && !loadFailed_) return save();
        saveDialog_ = true;
        return;
    }
    if (caption == "Save To Local") {
        saveDialog_ = false;
        return save();
    }
    if (caption == "Cancel") {
        saveDialog_ = false;
        return;
    }
    // The captions of the buttons that open the windows, and "Back" to the objectives.
    std::vector<std::pair<std::string_view, Screen>> screens(windows().begin(), windows().end());
    screens.emplace_back("Back", Screen::Objectives);
    for (const auto& [name, screen] : screens) {
        if (caption != name) continue;
        screen_ = screen;
        // Every way out of a window closes the colour windows that a load opened, and the messages of what was done
        // in it, which would cover the next window's fields.
        colourWindowsOpened_ = false;
        messages_.clear();
    }
    // The candy window opens with no code chosen, so the first touch there changes nothing until
    // one is picked.
    if (caption == "Candy") cellCode_ = pieceCode_ = std::nullopt;
    // Opening the bird or the ring window draws both on the copy of the board; "check" draws those of its window,
    // the birds as the game will show them.
    const bool birds = caption == "Bird" || (caption == "check" && screen_ == Screen::Birds);
    const bool rings = caption == "Ring" || (caption == "check" && screen_ == Screen::Rings);
    // Comes before the copy below, so that the copy has the settled flips.
    if (birds) settleBirdFlips(draft_);
    // These are copies, so fields typed afterwards do not move what is drawn until the next
    // "check" or until one of the two windows is opened again.
    if (birds || caption == "Ring") checkedBirds_ = draft_.birds;
    if (rings || caption == "Bird") checkedRings_ = draft_.rings;
    // At the largest board "Add Row" and "Add Col" do nothing, and say nothing.
    if (caption == "Add Row" && draft_.cells.rows < largestBoardSide) addRow(draft_);
    if (caption == "Add Col" && draft_.cells.columns < largestBoardSide) addColumn(draft_);
    // Removing can be refused, unlike adding, so these edits return a message to show.
    const std::pair<std::string_view, std::optional<std::string> (*)(LevelDraft&)> edits[]{{"Del Row", removeRow},
                                                                                           {"Del Col", removeColumn}};
    for (const auto& [name, edit] : edits) {
        if (caption != name) continue;
        if (const std::optional<std::string> refused = edit(draft_)) tell(*refused);
    }
}

// "Pre" stays on a level below 2, name and all.
void LevelEditor::goToLevel(int step) {
    // Only the number counts, so a variant is lost on the way: "Next" on "12_SPL" goes to "13".
    const std::optional<int> number = levelNumber(levelName);
    if (!number) return tell(fmt::format("\"{}\" is no level number.", levelName));
    // "Pre" on level 1 would give 0, so the name stays and the same level is loaded again. In each
    // case the new scene loads from the source, and edits that were not saved are gone.
    if (*number + step >= 1) levelName = std::to_string(*number + step);
    loadScene("GameEditor");
}

// Writes the draft to the data folder, whichever source is chosen, and then says so when "Play"
// would start something other than the file just written.
void LevelEditor::save() {
    const SaveOutcome outcome = saveLevel(engine::dataFolder(), levelName, draft_);
    // Taken over before the test below, so that the reasons for a refused save are shown as well.
    messages_ = outcome.messages;
    if (!outcome.saved) return;
    // The file now holds the whole draft, so the next "Save" to Local need not ask.
    loadFailed_ = false;
    // What stands under the board said where the level came from, which no longer holds once it is saved.
    whereFound_ = levelFileName(levelName) + " saved to Local";
    if (source != LevelSource::Local)
        return tell(
            fmt::format("Saved to Local; Play plays {}, not this file, until Local is chosen.", playedDocument()));
    // The saved and the played name can differ, because the played one drops an unknown variant:
    // "12_X" plays "Level-12.xml".
    const std::string saved = levelFileName(levelName);
    if (!playedFileName(levelName))
        tell(fmt::format("Saved as {}, which Play cannot play: a level is named by its number, as 12 or 12_SPL.",
                         saved));
    else if (*playedFileName(levelName) != saved)
        tell(fmt::format("Saved as {}; Play plays {}, not this file.", saved, playedDocument()));
}

// As the creator build's level loading finds it: the game's levels by their number, with a second version first.
std::string LevelEditor::playedDocument() {
    const std::optional<std::string> file = playedFileName(levelName);
    if (!file) return "nothing (no level number)";
    switch (source) {
        case LevelSource::Local: return *file + " of Local";
        case LevelSource::Resource: {
            // The fallback 0 is never used, since playedFileName() has already found a number in
            // the same name. For Resource the variant in the name plays no part: "12_SPL" gives
            // "Level-12_1.xml" if the pack has it, else "Level-12.xml".
            const std::string number = std::to_string(levelNumber(levelName).value_or(0));
            const std::optional<engine::ContentPack> pack = engine::ContentPack::open("levels");
            const bool second = pack && pack->contains("Level-" + number + "_1.xml");
            return fmt::format("Level-{}{}.xml of Resource", number, second ? "_1" : "");
        }
        case LevelSource::Server: return fmt::format("{} of {} on the level server", *file, serverFolder);
    }
    // Each source returns above; this only gives the function a value on every path.
    return {};
}

// The creator build's level loading reads the file just saved.
void LevelEditor::play() {
    // Hands the level to the game through the session and GameEditor, then loads the first scene,
    // as a start of the build does. Nothing is saved here.
    const std::string_view name = levelName;
    const std::optional<int> number = levelNumber(name);
    if (!number) return tell(fmt::format("\"{}\" is no level number.", levelName));
    session().levelName = session().LevelNo = *number;
    const std::string_view variant = playedVariant(name);
    // A name without a variant and one with an unknown variant start alike: "12" and "12_X" both
    // give "Reguler", while "12_SPL" gives "_SPL".
    GameEditor::LevelType = variant.empty() ? "Reguler" : std::string(variant);
    loadScene("LoadingScreen");
}

REGISTER_COMPONENT(LevelEditor);

}  // namespace puffmere::editor
