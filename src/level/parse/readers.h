// The parser's readers, one for each subject of a level. `root` is the document's root element.
#pragma once

#include "level/level_document.h"
#include "level/parse/element.h"

namespace puffmere::parse {

// The size only: rings and birds must be known before the cells can be read.
BoardLayout readBoardSize(const Element& root);
CageSettings readCages(const Element& root, const BoardLayout& board, bool hasBirds, bool hasBoss);
void readGrids(const Element& root, const CageSettings& cages, BoardLayout& board);
void readFixtures(const Element& root, BoardLayout& board);
void readExits(const Element& root, const CreatureSettings& creatures, BoardLayout& board);

GeneralSettings readGeneral(const Element& root);
ObjectiveFlags readObjectiveFlags(const Element& root);
BossSettings readBoss(const Element& root, const ObjectiveFlags& objectives);
ObjectiveSettings readGoals(const Element& root, const ObjectiveFlags& objectives, const BoardLayout& board);
PartySettings readParty(const Element& root);

FromTopSettings readFromTop(const Element& root);
ConveyorSettings readConveyors(const Element& root, const BoardLayout& board);
CreatureSettings readCreatures(const Element& root, const BoardLayout& board, const FromTopSettings& fromTop);

PieceValues readPieceValues(const Element& root, const BoardLayout& board);
SurpriseSettings readSurprises(const Element& root);
ColourSettings readColours(const Element& root, const BoardLayout& board, const FromTopSettings& fromTop);

}  // namespace puffmere::parse
