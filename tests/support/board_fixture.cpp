/*
 * Turns a drawn board into a level document, opens it in the running game, and reads the board
 * back in nearly the same notation. boardText translates the picture, and enterLevel puts the
 * document in a level's place and waits until the board is built. From there openLevel lets the
 * board settle, while buildLevel stops it before it plays. The helpers work on the game's shared
 * objects, so a new level replaces the one before, and a level must be open before cells are
 * swiped, cleared or drawn.
 */
#include "support/board_fixture.h"

#include <sstream>

#include "board/game_play.h"
#include "board/game_process.h"
#include "board/input/board_input.h"
#include "board/input_gate.h"
#include "board/matching/swaps.h"
#include "board/model/board_check.h"
#include "board/model/piece_pool.h"
#include "board/model/shuffle.h"
#include "board/move_state.h"
#include "board/outcome.h"
#include "board/setup/document_choice.h"
#include "board/work_lists.h"
#include "core/constants.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "support/game.h"

namespace puffmere {
namespace {

constexpr float longestMove = 180;
// The input has to stay open for longer than this, without a break, before settle takes the board
// to be at rest.
constexpr float landingTime = 0.6f;

// Each sign stands for a whole cell without a piece. codesOf reads the table by sign, and wordOf
// searches it by code.
const std::map<std::string, CellCode> cellSigns{
    {"_", CellCode::Empty}, {"~", CellCode::OpenGap}, {"#", CellCode::ClosedGap}, {"X", CellCode::EmptyStone4}};
// In the order of their piece codes.
constexpr std::string_view specialSigns = "-|*";
// Entry for entry in the order of specialSigns, because wordOf uses an index found here to pick
// the sign there.
constexpr std::array specialKinds{PieceKind::StripeHorizontal, PieceKind::StripeVertical, PieceKind::Wrapper};
constexpr int firstSpecialCode = 55;

struct Codes {
    int piece = 0;
    int cell = number(CellCode::Plain);
};

// Splits a word at its colon: "4:43" gives piece 4 in cell 43, and "4" alone keeps the plain cell.
// For "." or a cell sign the piece stays 0.
Codes codesOf(const std::string& word) {
    if (cellSigns.contains(word)) return {.cell = number(cellSigns.at(word))};
    Codes codes;
    const std::size_t colon = word.find(':');
    if (colon != std::string::npos) codes.cell = std::stoi(word.substr(colon + 1));
    const std::string piece = word.substr(0, colon);
    if (piece != ".") codes.piece = std::stoi(piece);
    // std::stoi stops at the first character that is no digit, so "3|" has given colour 3 by now.
    // An empty piece, as in ":43", has already thrown there, so back() has a character to read.
    if (const std::size_t sign = specialSigns.find(piece.back()); sign != std::string_view::npos) {
        // Each colour takes three codes in a row, one for each sign. "3|" becomes 55 + (3 - 1) * 3
        // + 1 = 62, and "1-" is 55 itself.
        codes.piece =
            firstSpecialCode + (codes.piece - 1) * static_cast<int>(specialSigns.size()) + static_cast<int>(sign);
    }
    return codes;
}

std::string wordOf(const BlockManager& cell) {
    std::string word = ".";
    if (const Ref<Piece> piece = cell._Candy) {
        const auto special = std::ranges::find(specialKinds, piece->kind);
        word = std::to_string(number(piece->colour));
        if (special != specialKinds.end()) {
            word += specialSigns[static_cast<std::size_t>(special - specialKinds.begin())];
        } else if (piece->kind != PieceKind::Plain) {
            // Replaces the colour too, so codesOf cannot read such a word back.
            word = fmt::format("k{}", number(piece->kind));
        }
        if (cell._BlockType == CellCode::Plain) return word;
    } else {
        // Signs are for cells without a piece only; a coded cell that holds one shows both, as in
        // "4:43". A plain cell without a piece matches no sign and comes out as "." with its cell
        // code, which sets it apart from the "." that asks for any colour.
        for (const auto& [sign, code] : cellSigns) {
            if (code == cell._BlockType) return sign;
        }
    }
    return fmt::format("{}:{}", word, number(cell._BlockType));
}

void require(bool condition, std::string_view what) {
    if (!condition) throw std::runtime_error(std::string(what));
}

void enterLevel(std::string document, int levelNo) {
    parseLevel(document, "Test.xml");  // its complaint says more than a level that never opens
    // The game boots for the first level only; later ones find its screens up and reuse it.
    if (screens().names().empty()) {
        // The board's rules alone: no event that the cloud runs puts its boxes on the board.
        endShippedEvents();
        bootGame();
    }
    drive(fmt::format("progress {}", levelNo));
    // The combo power's tutorial would come up in any level.
    drive("pref HelpPowerComboNormal int 1\npref HelpPowerComboBoss int 1");
    screens().DespawnUIScreen(Object::findActive(screenNames::title));
    // The last level's board has to go first, or the wait at the end could be met by that board,
    // which is already built.
    if (GamePlay::instance) gamePlay().object().destroy();
    runFrames(1);

    // The document is moved away here, so parseLevel has to read it earlier. The substitution
    // comes before the level screen is spawned, so that the new board is built from it.
    substituteLevelDocument(levelNo, "Test.xml", std::move(document));
    session().LevelNo = session().levelName = levelNo;
    screens().PushScreen(screenNames::map);
    screens().PushScreen(screenNames::level);
    screens().SpawnUIScreen(screenNames::level);
    require(runUntil([] { return gamePlay().isBoardBuilt(); }), "the board was not built");
}

// A missing GamePlay counts as over, so settle does not wait for a board that is gone.
bool levelIsOver() { return !GamePlay::instance || outcome().levelResultCalled; }

bool takesInput() { return inputGate().canBeSwiped() && !boardShuffle().isShuffling(); }

}  // namespace

std::string boardText(std::string_view picture, std::string_view settings) {
    std::string lines(picture);
    std::ranges::replace(lines, '/', '\n');
    std::string cells;
    std::string pieces;
    for (const std::string& line : split(lines, '\n')) {
        std::istringstream words(line);
        // The row separator is written only with a line's first word, so blank lines add no row.
        // "1 2/3 #" gives the pieces "1,2/3,0", and the cells are divided in the same way.
        std::string_view separator = cells.empty() ? "" : "/";
        for (std::string word; words >> word; separator = ",") {
            const Codes codes = codesOf(word);
            cells += fmt::format("{}{}", separator, codes.cell);
            pieces += fmt::format("{}{}", separator, codes.piece);
        }
    }
    return levelText(settings, cells, pieces);
}

void openLevel(std::string document, int levelNo) {
    enterLevel(std::move(document), levelNo);
    settle();
}

void openBoard(std::string_view picture, std::string_view settings) { openLevel(boardText(picture, settings)); }

void buildLevel(std::string document, int levelNo) {
    enterLevel(std::move(document), levelNo);
    gameProcess().stopAllRoutines();
    boardInput().CalculateMinimumSwipe();
    moveState().boardGenerateMove = false;
    moveState().finishMoveCalled = true;
}

void buildBoard(std::string_view picture, std::string_view settings) { buildLevel(boardText(picture, settings)); }

void swipe(int row, int column, int toRow, int toColumn) {
    swaps().start(swaps().SwipeThisCandys(cellAt(row, column), cellAt(toRow, toColumn), true, true));
}

void settle() {
    int quietFrames = 0;
    const auto atRest = [&] {
        if (levelIsOver()) return true;
        // One frame without input starts the count again, so short openings of the gate do not add
        // up.
        quietFrames = takesInput() ? quietFrames + 1 : 0;
        return static_cast<float>(quietFrames) * Time::step > landingTime;
    };
    require(runUntil(atRest, longestMove), "the board never gave the input back");
    // A level that is over may have no GamePlay left, so its board is not checked.
    if (!levelIsOver()) expectSoundBoard();
}

void finish(Routine routine) {
    const RoutineHandle handle = gamePlay().start(std::move(routine));
    require(runUntil([&] { return !handle.running(); }, longestMove), "the routine never ended");
}

// With 0 hits the wall is marked unbreakable and its count is still 1; with 3 it is breakable and
// the count is 3.
std::string wall(CellPos a, CellPos b, int hits) {
    const auto at = [](const std::string& name, CellPos pos) {
        return tag(name + "Row", std::to_string(pos.row)) + tag(name + "Col", std::to_string(pos.column));
    };
    return tag("Stick", at("Block1", a) + at("Block2", b) + tag("IsBreakable", hits > 0 ? "True" : "False") +
                            tag("Count", std::to_string(std::max(hits, 1))));
}

void expectSoundBoard() { EXPECT_THAT(checkBoard(), testing::IsEmpty()) << boardPicture(); }

void clearCells(std::span<const CellPos> cells) {
    for (const CellPos pos : cells) {
        piecePool().RecycleThisCandy(grid().at(pos)->release());
        work().matchedBlock.add(grid().at(pos));
        work().affectedColumns.add(pos.column);
    }
    work().haveMatch = true;
}

std::string boardPicture() {
    std::string picture;
    for (const BlockManager* cell : grid().cells()) {
        // Relies on the cells coming row by row: column 0 opens a new row, and the very first cell
        // gets no separator.
        if (!picture.empty()) picture += cell->_ColumnID == 0 ? "/" : " ";
        picture += wordOf(*cell);
    }
    return picture;
}

}  // namespace puffmere
