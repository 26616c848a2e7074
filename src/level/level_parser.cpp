/*
 * Turns the XML text of a level into a LevelDocument. parseLevel loads the text within the bounds,
 * hands the root to read, and puts the file name in front of any LevelError from there. The
 * section readers run in an order set by what they take from earlier ones. levelProblem runs the
 * same parse and keeps only the message.
 */
#include "level/level_parser.h"

#include <fmt/format.h>

#include "level/parse/readers.h"

namespace puffmere {
namespace {

LevelDocument read(const parse::Element& root) {
    LevelDocument level;
    level.board = parse::readBoardSize(root);
    level.general = parse::readGeneral(root);

    ObjectiveFlags objectives = parse::readObjectiveFlags(root);
    level.boss = parse::readBoss(root, objectives);
    level.cages = parse::readCages(root, level.board, objectives[Objective::Birds], level.boss.mode != BossMode::None);
    // Birds can stand on the board without being a goal. Their flag must be off before readGoals
    // gets the flags; the birds themselves stay in `level.cages`.
    if (!level.cages.isPrincessObjective) objectives[Objective::Birds] = false;

    parse::readGrids(root, level.cages, level.board);
    parse::readFixtures(root, level.board);
    level.goals = parse::readGoals(root, objectives, level.board);

    level.fromTop = parse::readFromTop(root);
    level.conveyors = parse::readConveyors(root, level.board);
    level.creatures = parse::readCreatures(root, level.board, level.fromTop);
    parse::readExits(root, level.creatures, level.board);

    level.pieceValues = parse::readPieceValues(root, level.board);
    level.surprises = parse::readSurprises(root);
    // This looks through the pieces of the board and of the from-top schedule, so both must be
    // complete by now.
    level.colours = parse::readColours(root, level.board, level.fromTop);
    level.party = parse::readParty(root);
    return level;
}

}  // namespace

LevelDocument parseLevel(std::string_view xml, std::string_view fileName) {
    pugi::xml_document document;
    if (const engine::XmlRead result = engine::loadXml(document, xml, levelXmlBounds); !result)
        throw LevelError(fmt::format("{}: not XML: {} at byte {}", fileName, result.error, result.offset));
    try {
        return read({document.document_element(), ""});
    } catch (const LevelError& error) {
        throw LevelError(fmt::format("{}: {}", fileName, error.what()));
    }
}

std::optional<std::string> levelProblem(std::string_view xml, std::string_view fileName) {
    try {
        parseLevel(xml, fileName);
        return std::nullopt;
    } catch (const std::exception& error) {
        // Wider than LevelError, so other standard exceptions, such as a failed allocation, also
        // come back as a problem.
        return error.what();
    }
}

}  // namespace puffmere
