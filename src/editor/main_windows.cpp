// The level editor's main windows: the cell and piece palettes, the level's sources and the extras.
#include "editor/level_editor.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <ranges>
#include <string_view>

#include "core/game_editor.h"
#include "core/settings.h"
#include "editor/board_edits.h"
#include "editor/level_writer.h"
#include "editor/palette.h"
#include "editor/pictures.h"
#include "prelude/parse.h"

namespace puffmere::editor {
namespace {

using gui::Area;

// Captions come out in palette order, so a row number in a list drawn from them is also an index
// into the same palette.
std::vector<std::string> names(const std::vector<PaletteEntry>& palette) {
    std::vector<std::string> items;
    items.reserve(palette.size());
    for (const PaletteEntry& entry : palette) items.push_back(entry.name);
    return items;
}

// Keeps the order and length of the palette, as names() does, so that caption and picture meet on
// the same row. The function passed in decides which picture stands for a code: cellPicture for
// cells, piecePicture for pieces.
std::vector<std::string> pictures(const std::vector<PaletteEntry>& palette, std::string (*pictureOf)(int)) {
    std::vector<std::string> sprites;
    sprites.reserve(palette.size());
    for (const PaletteEntry& entry : palette) sprites.push_back(pictureOf(entry.code));
    return sprites;
}

// Walks the palette and not the board, so a code is offered once however many cells hold it, and
// in palette order. With 46, 3 and 46 on the board and 15 chosen, the result is 3, 15, 46 and the
// teleport tool. The chosen code is kept even when no cell holds it, or its mark would vanish from
// the list. An empty `chosen` equals no code.
std::vector<PaletteEntry> codesInUse(const CodeGrid& cells, std::optional<int> chosen) {
    std::vector<PaletteEntry> entries;
    for (const PaletteEntry& entry : cellPalette()) {
        if (entry.code == chosen || entry.code == teleportTool || std::ranges::count(cells.codes, entry.code) > 0)
            entries.push_back(entry);
    }
    return entries;
}

// No line is marked while nothing is chosen.
int indexOf(const std::vector<PaletteEntry>& palette, std::optional<int> code) {
    // An empty choice is sent to end() without a search, so "nothing chosen" and "chosen but not
    // offered" both come out as -1.
    const auto found = code ? std::ranges::find(palette, *code, &PaletteEntry::code) : palette.end();
    return found == palette.end() ? -1 : int(found - palette.begin());
}

}  // namespace

// Draws the main window and applies its edits in the same call: fields write straight into draft_,
// while buttons hand their caption to press(). Later parts therefore already see what earlier ones
// changed, as the notes on unreadable numbers do with the text typed above them.
void LevelEditor::blockWindow() {
    // The caption is both the text shown and the command given to press(), so rewording a button
    // here also changes the command.
    const auto button = [this](Area area, const char* caption) {
        if (gui::button(area, caption)) press(caption);
    };
    button({10, 0, 60, 20}, "Pre");
    gui::label({85, 2, 40, 20}, "Level:");
    gui::textField({120, 2, 30, 20}, levelName, 20);
    button({160, 2, 60, 20}, "Next");
    button({235, 2, 60, 20}, "Person");
    // Beside "Person", over a second line when a server's folder makes it long.
    const std::vector<std::string> played = wrapped(fmt::format("Play: {}", playedDocument()), 32);
    // A text of one line sits level with the buttons at y 2. Two lines go to y 1 and 12, each 12
    // high, to fit about the same height.
    for (std::size_t line = 0; line < played.size(); ++line) {
        const gui::Area area = played.size() == 1 ? Area{300, 2, 178, 20} : Area{300, 1 + 11 * float(line), 178, 12};
        gui::label(area, played[line].c_str());
    }
    button({10, 25, 60, 20}, "Reset");
    gui::label({85, 25, 60, 20}, "Colors : ");
    gui::textField({130, 25, 20, 20}, draft_.colours, 3);
    gui::textField({160, 25, 50, 20}, draft_.author, 10);
    button({235, 25, 40, 20}, "Load");
    button({280, 25, 43, 20}, "Save");
    button({325, 25, 40, 20}, "Play");
    button({10, 50, 70, 20}, "Add Row");
    button({85, 50, 70, 20}, "Add Col");
    button({10, 75, 70, 20}, "Del Row");
    button({85, 75, 70, 20}, "Del Col");
    gui::label({235, 50, 60, 20}, "Mode");
    // Two toggles act as one choice. They work on copies, and a copy changes the draft only when
    // it ends up on, so clicking the mode that is already on cannot leave the level with neither.
    // The copies are taken afresh from draft_.moves at the next draw.
    bool moves = draft_.moves, time = !draft_.moves;
    if (gui::toggle({235, 75, 60, 20}, "Moves", moves) && moves) draft_.moves = true;
    if (gui::toggle({235, 100, 60, 20}, "Time", time) && time) draft_.moves = false;
    gui::label({235, 125, 100, 20}, draft_.moves ? "No of Moves : " : "Total Time : ");
    // One text serves both modes: switching between "Moves" and "Time" keeps what was typed and
    // gives it the other meaning.
    gui::textField({325, 125, 35, 20}, draft_.movesOrTime, 4);
    for (std::size_t star = 0; star < 3; ++star) {
        const float y = 248 + 25 * float(star);
        gui::label({363, y, 40, 20}, fmt::format("{} Star", star + 1).c_str());
        gui::textField({405, y, 70, 20}, draft_.stars[star], 10);
    }
    // Near the fields of whole numbers that hold something else.
    const auto unread = [](const std::string& text) { return !text.empty() && !isWholeNumber(text); };
    // Bad input is pointed out but stays in the draft as typed. An empty field brings no note.
    if (unread(draft_.movesOrTime))
        gui::label({235, 147, 125, 14}, draft_.moves ? "Moves: no number" : "Time: no number");
    if (unread(draft_.colours)) {
        gui::label({158, 50, 75, 12}, "Colors:");
        gui::label({158, 62, 75, 12}, "no number");
    }
    // Gathered first so that one label can name them all: with the first and third unreadable it
    // says "Star 1,3: no number".
    std::vector<std::string> stars;
    for (std::size_t star = 0; star < 3; ++star) {
        if (unread(draft_.stars[star])) stars.push_back(std::to_string(star + 1));
    }
    if (!stars.empty())
        gui::label({363, 232, 115, 14}, fmt::format("Star {}: no number", fmt::join(stars, ",")).c_str());
    button({240, 185, 100, 20}, "Objectives");
    button({240, 210, 100, 20}, "Candy");
    button({240, 235, 100, 20}, "CounterObject");
    button({240, 260, 100, 20}, "BugMode");
    button({240, 285, 100, 20}, "Extra");
    // "In Use" offers the codes that the board holds, the one chosen and the teleport tool; "Extra" every code.
    bool inUse = paletteInUse_, extra = !paletteInUse_;
    // The same pair of copies as for the mode. It runs before the list is put together, so a
    // switch shows in the list at once.
    if (gui::toggle({400, 180, 60, 20}, "In Use", inUse) && inUse) paletteInUse_ = true;
    if (gui::toggle({400, 210, 60, 20}, "Extra", extra) && extra) paletteInUse_ = false;
    // Under the board, each sentence from a line of its own, over as many as it takes beside the buttons.
    float line = 284;
    // Splitting drops the ". " between sentences, so only a full stop at the very end of the text
    // is still shown. `line` runs on across sentences, which stacks them without a gap.
    for (const auto sentence : std::views::split(std::string_view(whereFound_), std::string_view(". "))) {
        for (const std::string& words : wrapped(std::string_view(sentence.begin(), sentence.end()), 38)) {
            gui::label({10, line, 225, 12}, words.c_str());
            line += 10;
        }
    }
    // Rebuilt at every draw, because painting the board changes which codes are in use. The
    // captions, the pictures and the marked row must all come from this same vector: a row number
    // in the short list means another code in the full palette.
    const std::vector<PaletteEntry> offered = paletteInUse_ ? codesInUse(draft_.cells, cellCode_) : cellPalette();
    int chosen = indexOf(offered, cellCode_);
    if (gui::list({360, 50, 115, 125}, names(offered), chosen, pictures(offered, cellPicture)))
        cellCode_ = offered[std::size_t(chosen)].code;
}

// Draws the candy counters from a table, with the piece list beside them. A counter carries the
// draft member that its field edits, so a new table entry needs no code of its own here, only room
// in the layout.
void LevelEditor::candyWindow() {
    const std::span<const CandyCounter> counters = candyCounters();
    static constexpr float labelsAt[]{2, 135, 255}, fieldsAt[]{90, 210, 325};
    for (std::size_t i = 0; i < counters.size(); ++i) {
        const CandyCounter& counter = counters[i];
        // Counters fill rows of three from left to right. Counter 4 lands in row 1, column 1: y is
        // 27, its label stands at 135 and its field at 210.
        const std::size_t row = i / 3;
        const float y = 2 + 25 * float(row);
        gui::label({labelsAt[i % 3], y, 100, 20}, counter.label);
        // A counter that the level lacked goes into the file once the designer gives it a value.
        if (gui::textField({fieldsAt[i % 3], y, 30, 20}, draft_.*counter.field, counter.longest))
            draft_.absentCounters.erase(counter.element);
    }
    surprisePowerList();
    // The pieces that the counters of the second and third rows belong to.
    const std::tuple<float, float, const char*> icons[]{{70, 27, "SpecialRock"},       {70, 52, "Candy_6_lock"},
                                                        {190, 27, "Candy_6_Selected"}, {305, 27, "Candy_6_Blast"},
                                                        {305, 52, "counterObject"},    {190, 52, "dart-doubble"}};
    for (const auto& [x, y, icon] : icons) gui::picture({x, y, 20, 20}, creatorPicture(icon));
    fromTopList();
    // Unlike the cell list, this one offers the whole palette, so the row chosen indexes
    // piecePalette() directly.
    int chosen = indexOf(piecePalette(), pieceCode_);
    // The palette does not change while the editor runs, so the pictures are looked up once, at
    // the first draw, and kept.
    static const std::vector<std::string> piecePictures = pictures(piecePalette(), piecePicture);
    if (gui::list({370, 50, 105, 230}, names(piecePalette()), chosen, piecePictures))
        pieceCode_ = piecePalette()[std::size_t(chosen)].code;
    if (gui::button({350, 285, 80, 20}, "Reset")) resetCandyLayer(draft_);
    if (gui::button({250, 285, 80, 20}, "Menu")) press("Menu");
}

// Puts the entries together anew at each call: the designers from the settings first, in their
// order, then the three fixed ones. The result holds copies of labels and folders and does not
// depend on the settings afterwards.
std::vector<SourceEntry> sourceEntries() {
    std::vector<SourceEntry> entries;
    const std::vector<LevelDesigner>& designers = settings().levelDesigners;
    for (std::size_t index = 0; index < designers.size(); ++index) {
        // A label longer than the entry's width widens it, over the window's empty right, so that it reads whole.
        const float width =
            std::clamp(28 + 6 * float(designers[index].label.size()), index == 2 ? 140.f : 100.f, 300.f);
        // Width is 28 plus 6 per character within limits: 10 characters give 88, raised to 100; 20
        // give 148; 50 give 328, cut to 300. The third entry is at least 140 wide. Rows start at y
        // 30 and are 20 apart, so eight of them fit above "Other" at 190.
        const Area area{5, 30 + 20 * float(index), width, 20};
        entries.push_back({designers[index].label, area, LevelSource::Server, designers[index].folder});
    }
    entries.push_back({"Other", {5, 190, 100, 20}, LevelSource::Server, "Other"});
    entries.push_back({"Resource", {5, 210, 100, 20}, LevelSource::Resource, ""});
    entries.push_back({"Local", {5, 230, 100, 20}, LevelSource::Local, ""});
    return entries;
}

// The folder counts for server entries alone. serverFolder keeps its value while "Local" or
// "Resource" is chosen, and without the test of the kind a server entry would then look chosen as
// well.
bool LevelEditor::isChosen(const SourceEntry& entry) {
    return source == entry.kind && (entry.kind != LevelSource::Server || serverFolder == entry.folder);
}

void LevelEditor::choose(const SourceEntry& entry) { chooseSource(entry.kind, entry.folder); }

// Sets the editor's own choice and the game's statics together. Change the source through here,
// since writing `source` alone would leave the game loading from the old place.
void LevelEditor::chooseSource(LevelSource kind, const std::string& folder) {
    source = kind;
    // Must come before currentUser is worked out below, which reads serverFolder for a server. For
    // the other kinds the last folder is kept.
    if (kind == LevelSource::Server) serverFolder = folder;
    GameEditor::localPath = kind == LevelSource::Local;
    // The game's own level loading, which "Play" leads to, reads the same choice.
    GameEditor::currentUser = kind == LevelSource::Local      ? "Local"
                              : kind == LevelSource::Resource ? "Res"
                                                              : serverFolder;
}

void LevelEditor::personWindow() {
    gui::label({5, 5, 100, 20}, "Path Of Levels : ");
    // The state is asked for again at each entry, so once one is chosen the entries after it are
    // already drawn with the new choice, those before it at the next draw. Switching off the
    // chosen entry does nothing, which keeps a source chosen.
    for (const SourceEntry& entry : sourceEntries()) {
        bool isOn = isChosen(entry);
        if (gui::toggle(entry.area, entry.caption.c_str(), isOn) && isOn) choose(entry);
    }
    // Goes back to the local levels; there is no state without a source.
    if (gui::button({150, 285, 80, 20}, "Reset")) chooseSource(LevelSource::Local);
    if (gui::button({250, 285, 80, 20}, "Menu")) press("Menu");
}

// A menu of further windows, where each button passes its caption to press(). The stick,
// moving-object and mystery windows come back here with "Extra", while this one leads on to
// "Menu".
void LevelEditor::extraWindow() {
    if (gui::button({5, 5, 80, 20}, "Sticks")) press("Sticks");
    if (gui::button({5, 30, 100, 20}, "MysteryObj")) press("MysteryObj");
    if (gui::button({185, 55, 80, 20}, "Gummy")) press("Gummy");
    if (gui::button({275, 55, 110, 20}, "ShellGenerate")) press("ShellGenerate");
    if (gui::button({270, 30, 80, 20}, "PosArea")) press("PosArea");
    const std::pair<Area, const char*> others[]{
        {{5, 55, 80, 20}, "Beetle"},         {{95, 55, 80, 20}, "DblCounter"}, {{360, 30, 110, 20}, "ColorGenerator"},
        {{185, 5, 80, 20}, "ColorSuck"},     {{95, 5, 80, 20}, "MoveCandy"},   {{275, 5, 80, 20}, "BubbleFish"},
        {{115, 30, 110, 20}, "PowerCharger"}};
    for (const auto& [area, caption] : others) {
        if (gui::button(area, caption)) press(caption);
    }
    if (gui::button({365, 5, 80, 20}, "MovingObj")) press("MovingObj");
    if (gui::button({250, 285, 80, 20}, "Menu")) press("Menu");
}

// Shows two members, the axis and whether sticks break, as four toggles of which at most one is
// on. A new mode needs a pair of its own in the table, or two rows would light up together.
void LevelEditor::stickWindow() {
    struct Mode {
        const char* caption;
        Area area;
        Axis axis;
        bool breakable;
    };
    static constexpr Mode modes[]{
        {"Breakable V", {0, 5, 100, 20}, Axis::Column, true},
        {"Breakable H", {0, 20, 100, 20}, Axis::Row, true},
        {"NonBreakable V", {0, 35, 110, 20}, Axis::Column, false},
        {"NonBreakable H", {0, 50, 110, 20}, Axis::Row, false},
    };
    for (const Mode& mode : modes) {
        bool isOn = stickAxis_ == mode.axis && stickBreakable_ == mode.breakable;
        // Acts only on switching on, so clicking the current mode changes nothing. isOn is then
        // already true, and a breakable mode shows its count field in the same draw.
        if (gui::toggle(mode.area, mode.caption, isOn) && isOn) chooseStickMode(mode.axis, mode.breakable);
        if (!isOn || !mode.breakable) continue;
        // The typed text is left as it is, and stickHits() says what is used. The two are compared
        // as text, so "02" brings up the note even where 2 hits are taken.
        gui::textField({120, mode.area.y, 20, 20}, stickCount_, 2);
        // What the sticks placed now take, where it is not what the field holds.
        if (const int hits = stickHits(); stickCount_ != std::to_string(hits))
            gui::label({145, mode.area.y, 240, 20},
                       fmt::format("taken as {}: a stick takes 1 or 2 hits", hits).c_str());
    }
    // Removes the sticks already placed; the mode and the count typed stay for the next ones.
    if (gui::button({150, 285, 80, 20}, "Reset")) draft_.sticks.clear();
    if (gui::button({250, 285, 80, 20}, "Menu")) press("Extra");
}

}  // namespace puffmere::editor
