#include "editor/level_editor.h"

#include <fmt/format.h>

#include <numbers>
#include <random>

#include "app/core/game_editor.h"
#include "app/core/parse.h"
#include "app/core/profile.h"
#include "app/core/settings.h"
#include "editor/board_edits.h"
#include "editor/level_files.h"
#include "editor/level_loader.h"
#include "editor/palette.h"
#include "editor/pictures.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/cipher.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "level/bird_shapes.h"
#include "level/level_pack.h"
#include "locale/orientation_detector.h"
#include "platform/http.h"

namespace puffmere::editor {
namespace {

using gui::Area;

constexpr Vec2 canvasSize{480, 320};
constexpr Area boardArea{24, 100, 206, 180};  // the row numbers stand to its left
constexpr std::array levelTypes{"_SPL", "_1", "_M", "_MP", "_H"};

// The board view: cells as squares, in rows going down.
float cellSide(const CodeGrid& grid, Area view = boardArea) {
    return std::min(view.width / float(grid.columns), view.height / float(grid.rows));
}

Area cellArea(const CodeGrid& grid, CellPos cell, Area view = boardArea) {
    const float side = cellSide(grid, view);
    return {view.x + side * float(cell.column), view.y + side * float(cell.row), side, side};
}

// The numbers of the rows down the left of a board view, or of the columns along its top.
void addNumbers(std::vector<gui::Box>& boxes, const CodeGrid& grid, Area view, Axis axis) {
    constexpr float strip = 14;
    const float side = cellSide(grid, view);
    const int count = axis == Axis::Row ? grid.rows : grid.columns;
    for (int at = 0; at < count; ++at) {
        const Area cell = cellArea(grid, axis == Axis::Row ? CellPos{at, 0} : CellPos{0, at}, view);
        boxes.push_back(
            {axis == Axis::Row ? Area{view.x - strip, cell.y, strip, side} : Area{cell.x, view.y - strip, side, strip},
             0, std::to_string(at), 0xffffffff});
    }
}

std::string pieceText(int code) { return code == 0 ? "" : std::to_string(code); }

std::vector<std::string> names(const std::vector<PaletteEntry>& palette) {
    std::vector<std::string> items;
    items.reserve(palette.size());
    for (const PaletteEntry& entry : palette) items.push_back(entry.name);
    return items;
}

std::vector<std::string> pictures(const std::vector<PaletteEntry>& palette, std::string (*pictureOf)(int)) {
    std::vector<std::string> sprites;
    sprites.reserve(palette.size());
    for (const PaletteEntry& entry : palette) sprites.push_back(pictureOf(entry.code));
    return sprites;
}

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
    const auto found = code ? std::ranges::find(palette, *code, &PaletteEntry::code) : palette.end();
    return found == palette.end() ? -1 : int(found - palette.begin());
}

// The skin of the editor's windows.
constexpr std::string_view editorSkin = "EditorSkin";

std::string levelServer() { return settings().host("serverPath"); }

// The level number before a variant, as "12" of "12_SPL".
std::optional<int> levelNumber(std::string_view name) { return parseInt(name.substr(0, name.find('_'))); }

// The choices that outlive the editor's scene start over with the process.
const engine::StartsOver editorChoicesStartOver{[] {
                                                    LevelEditor::levelName = "1";
                                                    LevelEditor::source = LevelSource::Local;
                                                    LevelEditor::serverFolder = "Other";
                                                    LevelEditor::doSavePassword = false;
                                                },
                                                engine::Reach::Process};

}  // namespace

void LevelEditor::onStart() {
    current_ = this;
    // The editor's windows are laid out in landscape, whatever the shape of the window.
    orientation().IsAutoRotationActivated = false;
    orientation().DeviceDefaultOrientation = Orientation::LandscapeLeft;
    orientation().CheckDefaultOrientation();
    gui::show(this, [this] {
        if (live()) draw();
    });
    load();
}

void LevelEditor::onDestroy() { orientation().DeviceDefaultOrientation = Orientation::Portrait; }

void LevelEditor::load() {
    messages_.clear();
    if (const std::optional<std::string> problem = levelNameProblem(levelName)) {
        tell(*problem);
        loadFailed_ = true;
        draft_ = newLevel();
        return;
    }
    const std::string file = levelFileName(levelName);
    switch (source) {
        case LevelSource::Local: {
            const std::filesystem::path path = engine::dataFolder() / file;
            if (std::filesystem::exists(path)) return loadText(engine::readFile(path), file);
            return loadText(engine::readFile(defaultLevelFile()), defaultLevelFile().filename().string());
        }
        case LevelSource::Resource: return loadText(LoadNormalLevel("Level-" + levelName), "the game's " + file);
        case LevelSource::Server: {
            const std::string url = levelServerUrl(levelServer(), serverFolder, levelName);
            loading_ = true;
            draft_ = newLevel();
            http().send({url}, [self = Ref<LevelEditor>(this), url](const HttpResponse& response) {
                if (!self) return;
                self->loading_ = false;
                if (!response.ok()) {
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

void LevelEditor::loadText(const std::optional<std::string>& text, const std::string& from) {
    if (!text) {
        loadFailed_ = true;
        draft_ = newLevel();
        tell(fmt::format("There is no {}.", from));
        return;
    }
    LoadedDraft loaded = loadDraft(*text);
    draft_ = std::move(loaded.draft);
    if (draft_.cells.rows < 1) draft_ = newLevel();
    colourWindowsOpened_ = draft_.byMove;
    if (loaded.error) {
        loadFailed_ = true;
        tell(fmt::format("{} was read only in part: {}. Saving asks first.", from, *loaded.error));
    }
}

void LevelEditor::draw() {
    gui::useCanvas(canvasSize);
    if (!creatorUpdated_) return updateGate();
    if (saveDialog_) saveDialog();
    if (!messages_.empty() && !saveDialog_) messageWindow();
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
    const Screen shown = shownScreen();
    if (shown == Screen::Block || shown == Screen::Candy || shown == Screen::Sticks) drawBoard();
}

LevelEditor::Screen LevelEditor::shownScreen() const {
    // These come before the colour windows in the order of the windows.
    constexpr std::array before{Screen::Block, Screen::Candy, Screen::Swipes, Screen::Objectives};
    return colourWindowsOpened_ && std::ranges::count(before, screen_) == 0 ? Screen::ColourWindows : screen_;
}

void LevelEditor::drawBoard() {
    if (loading_) {
        gui::label({boardArea.x, boardArea.y, 200, 20}, "Loading ...");
        return;
    }
    const float side = cellSide(draft_.cells);
    std::vector<gui::Box> boxes = boardBoxes(boardArea);
    addNumbers(boxes, draft_.cells, boardArea, Axis::Row);
    if (const std::optional<Vec2> at = gui::board(boardArea, boxes)) {
        const CellPos cell{int(at->y / side), int(at->x / side)};
        if (draft_.cells.contains(cell.row, cell.column)) touch(cell);
    }
}

// Everything is drawn from the draft as it stands, so a moved, removed or reset placement shows at once.
std::vector<gui::Box> LevelEditor::boardBoxes(Area view) const {
    const CodeGrid& cells = draft_.cells;
    std::vector<gui::Box> boxes;
    const float side = cellSide(cells, view);
    for (int row = 0; row < cells.rows; ++row) {
        for (int column = 0; column < cells.columns; ++column) {
            const Area area = cellArea(cells, {row, column}, view);
            // A code that has a picture shows it; the others show their number.
            const int code = cells.at(row, column);
            const std::string cellSprite = cellPicture(code);
            boxes.push_back({.area = {area.x + 0.5f, area.y + 0.5f, area.width - 1, area.height - 1},
                             .colour = cellColour(code),
                             .text = cellSprite.empty() ? std::to_string(code) : "",
                             .textColour = 0x40404080,
                             .sprite = cellSprite});
            const int piece = draft_.pieces.at(row, column);
            const std::string pieceSprite = piecePicture(piece);
            const std::uint32_t shade = pieceSprite.empty() ? pieceColour(piece) : 0;
            const float inset = pieceSprite.empty() ? side / 4 : side / 8;
            boxes.push_back({.area = {area.x + inset, area.y + inset, side - 2 * inset, side - 2 * inset},
                             .colour = shade,
                             .text = pieceSprite.empty() ? pieceText(piece) : "",
                             .textColour = shade ? 0xffffffffu : 0x000000ffu,
                             .sprite = pieceSprite});
            if (const int teleport = teleportNumber(draft_, {row, column})) {
                boxes.push_back({{area.x + 1, area.y + 1, side / 2.5f, side / 2.5f},
                                 0x6040c0ff,
                                 std::to_string(teleport),
                                 0xffffffff});
            }
            for (const Axis axis : {Axis::Row, Axis::Column}) {
                const Stick* stick = stickAt(draft_, {row, column}, axis);
                if (!stick) continue;
                const std::uint32_t colour = stick->breakable ? 0xe08020ff : 0x603010ff;
                boxes.push_back({axis == Axis::Row ? Area{area.x, area.y + side - 2, side, 4}
                                                   : Area{area.x + side - 2, area.y, 4, side},
                                 colour, ""});
            }
        }
    }
    // The gummies and positive areas as they stand in their lists; what cannot be placed is not drawn.
    const auto mark = [&](const PlacementRow& place, int rows, int columns, std::uint32_t colour) {
        const std::optional<int> row = parseInt(place[0]), column = parseInt(place[1]);
        if (!row || !column || rows < 1 || columns < 1 || !cells.contains(*row, *column)) return;
        const int lastRow = std::min(*row + rows, cells.rows), lastColumn = std::min(*column + columns, cells.columns);
        const Area first = cellArea(cells, {*row, *column}, view);
        boxes.push_back(
            {{first.x, first.y, side * float(lastColumn - *column), side * float(lastRow - *row)}, colour, ""});
    };
    for (const PlacementRow& gummy : draft_.gummies.rows) {
        const int shape = parseInt(gummy[2]).value_or(0);
        if (shape >= 1 && shape <= 3) mark(gummy, shape == 1 ? 2 : 3, shape == 3 ? 3 : 2, 0x40c04060);
    }
    for (const PlacementRow& area : draft_.areas.rows)
        mark(area, parseInt(area[3]).value_or(0), parseInt(area[2]).value_or(0), 0xe0c02050);
    // A ring shows its balloons round the cells that it covers, as many as the game's ring of that number holds.
    if (draft_.ringsUsed) {
        constexpr std::array ringBalloons{6, 11, 9};
        for (const Cage& ring : draft_.rings) {
            const std::vector<CellPos> covered = ringCells(draft_, ring);
            const int number = parseInt(ring.sizeRows).value_or(0);
            if (covered.empty() || number < 1 || number > int(ringBalloons.size())) continue;
            CellPos low = covered.front(), high = covered.front();
            for (const CellPos cell : covered) {
                boxes.push_back({cellArea(cells, cell, view), 0x2080e040, ""});
                low = {std::min(low.row, cell.row), std::min(low.column, cell.column)};
                high = {std::max(high.row, cell.row), std::max(high.column, cell.column)};
            }
            const Area first = cellArea(cells, low, view);
            const Vec2 size{side * float(high.column - low.column + 1), side * float(high.row - low.row + 1)};
            const Vec2 centre = Vec2(first.x, first.y) + size / 2.f;
            const float balloon = std::min(size.x, size.y) * 0.28f;
            const int count = ringBalloons[std::size_t(number - 1)];
            for (int each = 0; each < count; ++each) {
                const float turn = 2 * std::numbers::pi_v<float> * float(each) / float(count);
                const Vec2 at = centre + 0.36f * size * Vec2(std::sin(turn), -std::cos(turn)) - balloon / 2;
                boxes.push_back(
                    {.area = {at.x, at.y, balloon, balloon}, .sprite = each % 2 == 0 ? "bunch-pink" : "bunch-sky"});
            }
        }
    }
    if (draft_.objective(Objective::Birds)) {
        for (const Cage& bird : draft_.birds) {
            // The bird's picture is cut into the cells of its box, an outline's or a plain size's; a size that names
            // no bird shows its piece numbers.
            const std::optional<int> shape = parseInt(bird.sizeRows), columns = parseInt(bird.sizeColumns);
            const std::optional<int> top = parseInt(bird.row), left = parseInt(bird.column);
            const bool pictured = shape && columns && isBirdShape(*shape) && top && left;
            CellPos box{1, 1};
            if (pictured && bird.custom) {
                for (const BirdShape::Cell& cell : birdShape(*shape).cells)
                    box = {std::max(box.row, cell.offset.row + 1), std::max(box.column, cell.offset.column + 1)};
            } else if (pictured) {
                box = {std::max(*shape, 1), std::max(*columns, 1)};
            }
            for (const CagePiece& piece : birdPieces(draft_, bird)) {
                const Area area = cellArea(cells, piece.cell, view);
                gui::Box shown{.area = {area.x + 2, area.y + 2, area.width - 4, area.height - 4},
                               .colour = 0xf0d04090,
                               .text = fmt::format("{}{}", piece.mirrored ? "<" : "", piece.piece),
                               .textColour = 0x402000ff};
                if (pictured) {
                    const float row = float(piece.cell.row - *top), column = float(piece.cell.column - *left);
                    const float from = piece.mirrored ? float(box.column) - column - 1 : column;
                    shown.text.clear();
                    shown.sprite = fmt::format("princess{}", *shape);
                    shown.mirrored = piece.mirrored;
                    shown.part = {from / float(box.column), row / float(box.row), (from + 1) / float(box.column),
                                  (row + 1) / float(box.row)};
                }
                boxes.push_back(std::move(shown));
            }
        }
    }
    return boxes;
}

void LevelEditor::innerGrid(Area view) const {
    if (draft_.cells.rows < 1 || draft_.cells.columns < 1) return;
    std::vector<gui::Box> boxes = boardBoxes(view);
    addNumbers(boxes, draft_.cells, view, Axis::Column);
    addNumbers(boxes, draft_.cells, view, Axis::Row);
    gui::board(view, boxes);  // the copy takes no presses
}

void LevelEditor::touch(CellPos cell) {
    if (saveDialog_ || loading_) return;
    switch (shownScreen()) {
        case Screen::Block:
            if (!cellCode_) break;
            if (*cellCode_ == teleportTool)
                toggleTeleport(draft_, cell);
            else
                draft_.cells.at(cell.row, cell.column) = *cellCode_;
            break;
        case Screen::Candy:
            if (pieceCode_) draft_.pieces.at(cell.row, cell.column) = *pieceCode_;
            break;
        case Screen::Sticks: {
            const int count = std::clamp(parseInt(stickCount_).value_or(1), 1, 2);
            if (auto refused = toggleStick(draft_, cell, stickAxis_, stickBreakable_, count)) tell(*refused);
            break;
        }
        default: break;
    }
}

void LevelEditor::chooseCode(int code) { (screen_ == Screen::Candy ? pieceCode_ : cellCode_) = code; }

void LevelEditor::chooseStickMode(Axis axis, bool breakable) {
    stickAxis_ = axis;
    stickBreakable_ = breakable;
}

void LevelEditor::blockWindow() {
    const auto button = [this](Area area, const char* caption) {
        if (gui::button(area, caption)) press(caption);
    };
    button({10, 0, 60, 20}, "Pre");
    gui::label({85, 2, 40, 20}, "Level:");
    gui::textField({120, 2, 30, 20}, levelName, 20);
    button({160, 2, 60, 20}, "Next");
    button({235, 2, 60, 20}, "Person");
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
    bool moves = draft_.moves, time = !draft_.moves;
    if (gui::toggle({235, 75, 60, 20}, "Moves", moves) && moves) draft_.moves = true;
    if (gui::toggle({235, 100, 60, 20}, "Time", time) && time) draft_.moves = false;
    gui::label({235, 125, 100, 20}, draft_.moves ? "No of Moves : " : "Total Time : ");
    gui::textField({325, 125, 35, 20}, draft_.movesOrTime, 4);
    for (std::size_t star = 0; star < 3; ++star) {
        const float y = 248 + 25 * float(star);
        gui::label({363, y, 40, 20}, fmt::format("{} Star", star + 1).c_str());
        gui::textField({405, y, 70, 20}, draft_.stars[star], 10);
    }
    button({240, 185, 100, 20}, "Objectives");
    button({240, 210, 100, 20}, "Candy");
    button({240, 235, 100, 20}, "CounterObject");
    button({240, 260, 100, 20}, "BugMode");
    button({240, 285, 100, 20}, "Extra");
    // "In Use" offers the codes that the board holds, the one chosen and the teleport tool; "Extra" every code.
    bool inUse = paletteInUse_, extra = !paletteInUse_;
    if (gui::toggle({400, 180, 60, 20}, "In Use", inUse) && inUse) paletteInUse_ = true;
    if (gui::toggle({400, 210, 60, 20}, "Extra", extra) && extra) paletteInUse_ = false;
    const std::vector<PaletteEntry> offered = paletteInUse_ ? codesInUse(draft_.cells, cellCode_) : cellPalette();
    int chosen = indexOf(offered, cellCode_);
    if (gui::list({360, 50, 115, 125}, names(offered), chosen, pictures(offered, cellPicture)))
        cellCode_ = offered[std::size_t(chosen)].code;
}

void LevelEditor::candyWindow() {
    struct Counter {
        const char* label;
        std::string LevelDraft::* field;
        std::size_t longest;
        const char* element;
    };
    static constexpr Counter counters[]{
        {"Rocket Dir", &LevelDraft::rocketDir, 20, "RocketDir"},
        {"Extra Move:", &LevelDraft::extraMove, 2, "MoveAddValue"},
        {"Extra Time:", &LevelDraft::extraTime, 2, "TimeAddValue"},
        {"Rock Move:", &LevelDraft::rockMove, 2, "RockCounter"},
        {"Gift", &LevelDraft::surprisePowerCount, 100, "MultiMatch"},
        {"HonCom", &LevelDraft::colorBlastCount, 100, "ColorBlast"},
        {"Lock :", &LevelDraft::lockCounter, 100, "LockCounter"},
        {"Dart :", &LevelDraft::dartCounter, 100, "DartCounter"},
        {"CntObj", &LevelDraft::counterObjCount, 100, "CounterObject"},
    };
    static constexpr float labelsAt[]{2, 135, 255}, fieldsAt[]{90, 210, 325};
    for (std::size_t i = 0; i < std::size(counters); ++i) {
        const Counter& counter = counters[i];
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
    int chosen = indexOf(piecePalette(), pieceCode_);
    static const std::vector<std::string> piecePictures = pictures(piecePalette(), piecePicture);
    if (gui::list({370, 50, 105, 230}, names(piecePalette()), chosen, piecePictures))
        pieceCode_ = piecePalette()[std::size_t(chosen)].code;
    if (gui::button({350, 285, 80, 20}, "Reset")) resetCandyLayer(draft_);
    if (gui::button({250, 285, 80, 20}, "Menu")) press("Menu");
}

std::vector<SourceEntry> sourceEntries() {
    std::vector<SourceEntry> entries;
    const std::vector<LevelDesigner>& designers = settings().levelDesigners;
    for (std::size_t index = 0; index < designers.size(); ++index) {
        const Area area{5, 30 + 20 * float(index), index == 2 ? 140.f : 100.f, 20};
        entries.push_back({designers[index].label, area, LevelSource::Server, designers[index].folder});
    }
    entries.push_back({"Other", {5, 190, 100, 20}, LevelSource::Server, "Other"});
    entries.push_back({"Resource", {5, 210, 100, 20}, LevelSource::Resource, ""});
    entries.push_back({"Local", {5, 230, 100, 20}, LevelSource::Local, ""});
    return entries;
}

bool LevelEditor::isChosen(const SourceEntry& entry) {
    return source == entry.kind && (entry.kind != LevelSource::Server || serverFolder == entry.folder);
}

void LevelEditor::choose(const SourceEntry& entry) { chooseSource(entry.kind, entry.folder); }

void LevelEditor::chooseSource(LevelSource kind, const std::string& folder) {
    source = kind;
    if (kind == LevelSource::Server) serverFolder = folder;
    GameEditor::localPath = kind == LevelSource::Local;
    // The game's own level loading, which "Play" leads to, reads the same choice.
    session().currentUser = kind == LevelSource::Local ? "Local" : kind == LevelSource::Resource ? "Res" : serverFolder;
}

void LevelEditor::personWindow() {
    gui::label({5, 5, 100, 20}, "Path Of Levels : ");
    for (const SourceEntry& entry : sourceEntries()) {
        bool isOn = isChosen(entry);
        if (gui::toggle(entry.area, entry.caption.c_str(), isOn) && isOn) choose(entry);
    }
    if (gui::button({150, 285, 80, 20}, "Reset")) chooseSource(LevelSource::Local);
    if (gui::button({250, 285, 80, 20}, "Menu")) press("Menu");
}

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
        if (gui::toggle(mode.area, mode.caption, isOn) && isOn) chooseStickMode(mode.axis, mode.breakable);
        if (isOn && mode.breakable) gui::textField({120, mode.area.y, 20, 20}, stickCount_, 2);
    }
    if (gui::button({150, 285, 80, 20}, "Reset")) draft_.sticks.clear();
    if (gui::button({250, 285, 80, 20}, "Menu")) press("Extra");
}

void LevelEditor::saveDialog() {
    Area area{80, 100, 320, 140};
    gui::window("\n Save To Local", area, [this] {
        if (gui::button({20, 65, 110, 50}, "Save")) press("Save To Local");
        if (gui::button({230, 65, 60, 50}, "Cancel")) press("Cancel");
    });
}

void LevelEditor::messageWindow() {
    Area area{80, 60, 320, 200};
    gui::window("Messages", area, [this] {
        float y = 20;
        for (const std::string& message : messages_) {
            gui::label({8, y, 304, 14}, message.c_str());
            y += 14;
        }
        if (gui::button({250, 175, 60, 20}, "Ok")) press("Ok");
    });
}

void LevelEditor::updateGate() {
    Area area{80, 100, 320, 140};
    gui::window("Old Level Editor Detected !  \n Please update level editor to latest version. :)", area, [this] {
        gui::label({10, 40, 300, 20}, "Still want to use editor? Enter unlock code to use it!");
        gui::passwordField({60, 65, 100, 22}, enteredUnlockCode_, 10);
        if (enteredUnlockCode_ == settings().editorUnlockCode)
            gui::toggle({170, 65, 120, 30}, " Remember Me!", doSavePassword);
        if (gui::button({55, 100, 100, 20}, "Ok, Thanks.")) press("Ok, Thanks.");
        if (gui::button({170, 100, 100, 20}, "Continue")) press("Continue");
    });
}

void LevelEditor::unlock() {
    if (enteredUnlockCode_ != settings().editorUnlockCode) return;
    creatorUpdated_ = true;
    load();
    if (!doSavePassword) return engine::preferences().erase(passwordKey);
    // Only a salted one-way digest is kept, never the code itself.
    const std::string salt = engine::cipher::toHex(engine::cipher::sha256(fmt::format("{}", std::random_device()())));
    const std::string digest = engine::cipher::toHex(engine::cipher::sha256(salt + enteredUnlockCode_));
    engine::preferences().set(passwordKey, salt + ":" + digest);
}

void LevelEditor::press(std::string_view caption) {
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
        if (const auto problem = levelNameProblem(levelName)) return tell(*problem);
        return loadScene("GameEditor");
    }
    if (caption == "Ok") return messages_.clear();
    if (caption == "Reset") {
        resetLevel(draft_);
        cellCode_ = pieceCode_ = std::nullopt;
        colourWindowsOpened_ = false;
        chooseSource(LevelSource::Local);
        return;
    }
    // "Play" plays the level as the chosen source holds it: edits that were not saved are left behind.
    if (caption == "Play") return play();
    if (caption == "Save") {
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
    using enum Screen;
    const std::pair<std::string_view, Screen> screens[]{{"Person", Person},
                                                        {"Candy", Candy},
                                                        {"Extra", Extra},
                                                        {"Sticks", Sticks},
                                                        {"Menu", Block},
                                                        {"Objectives", Objectives},
                                                        {"Boss", Boss},
                                                        {"Boss2", Boss2},
                                                        {"Back", Objectives},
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
    for (const auto& [name, screen] : screens) {
        if (caption != name) continue;
        screen_ = screen;
        // Every way out of a window closes the colour windows that a load opened.
        colourWindowsOpened_ = false;
    }
    if (caption == "Candy") cellCode_ = pieceCode_ = std::nullopt;
    // Opening the bird window, and its "check", draw the cages as the game will show them.
    if (caption == "Bird" || caption == "check") settleBirdFlips(draft_);
    // At the largest board "Add Row" and "Add Col" do nothing, and say nothing.
    if (caption == "Add Row" && draft_.cells.rows < largestBoardSide) addRow(draft_);
    if (caption == "Add Col" && draft_.cells.columns < largestBoardSide) addColumn(draft_);
    const std::pair<std::string_view, std::optional<std::string> (*)(LevelDraft&)> edits[]{{"Del Row", removeRow},
                                                                                           {"Del Col", removeColumn}};
    for (const auto& [name, edit] : edits) {
        if (caption != name) continue;
        if (const std::optional<std::string> refused = edit(draft_)) tell(*refused);
    }
}

// "Pre" stays on a level below 2, name and all.
void LevelEditor::goToLevel(int step) {
    const std::optional<int> number = levelNumber(levelName);
    if (!number) return tell(fmt::format("\"{}\" is no level number.", levelName));
    if (*number + step >= 1) levelName = std::to_string(*number + step);
    loadScene("GameEditor");
}

void LevelEditor::save() {
    const SaveOutcome outcome = saveLevel(engine::dataFolder(), levelName, draft_);
    messages_ = outcome.messages;
    if (outcome.saved) loadFailed_ = false;
}

// The creator build's level loading reads the file just saved.
void LevelEditor::play() {
    const std::string_view name = levelName;
    const std::optional<int> number = levelNumber(name);
    if (!number) return tell(fmt::format("\"{}\" is no level number.", levelName));
    const std::size_t variant = name.find('_');
    session().levelName = session().LevelNo = *number;
    const std::string_view type = variant == name.npos ? "" : name.substr(variant);
    session().LevelType = std::ranges::count(levelTypes, type) > 0 ? std::string(type) : "Reguler";
    loadScene("LoadingScreen");
}

REGISTER_COMPONENT(LevelEditor);

}  // namespace puffmere::editor
