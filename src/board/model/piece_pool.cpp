/*
 * Moves pieces between the board and a store of hidden spares, `_GarbageList`. GetNewCandy and
 * GetNewStaticCandy bring a piece out under the board's root, and RecycleThisCandy starts a
 * routine that strips it and puts it back. While that routine waits, the piece is in `leaving_`
 * and not yet among the spares, so it cannot be handed out too early.
 */
#include "board/model/piece_pool.h"

#include "board/game_process.h"
#include "board/model/block_manager.h"
#include "board/model/piece_lists.h"
#include "board/model/stages.h"
#include "board/setup/level_colours.h"
#include "engine/render/sprite.h"

namespace puffmere {
namespace {

constexpr float lingerTime = 0.2f;
constexpr std::size_t staticRowLength = 9;

void bringOut(Piece& piece) {
    piece.object().setParent(gameProcess()._CandyRoot, Keep::Local);
    piece.object().show();
}

void strip(Piece& piece) {
    Object& object = piece.object();
    stopTweens(object);
    piece.become(PieceKind::Plain);
    for (const Ref<Object>& attached : object.children()) discard(*attached);
    object.hide();
    object.setParent(gameProcess()._GarbaseRoot, Keep::Local);
    // Resets just the Placement part of the object, not the object itself.
    static_cast<Placement&>(object) = {};
    object.get<Sprite>().tint = {};
}

}  // namespace

Ref<Piece> PiecePool::make(Colour colour, Ref<Object> parent) const {
    Object& object = Object::create({}, parent);
    object.add<Sprite>();
    Piece& piece = object.add<Piece>();
    piece.setColour(colour);
    object.setActive(parent != gameProcess()._GarbaseRoot);
    return piece;
}

Ref<Piece> PiecePool::GenerateCandy(BlockManager* cell, Colour colour) {
    cell->receive(make(colour, gameProcess()._CandyRoot));
    cell->_Candy->object().setXY(cell->position());
    return cell->_Candy;
}

void PiecePool::GenerateGarbaseCandy(Colour colour) {
    _GarbageList.push_back(make(colour, gameProcess()._GarbaseRoot));
}

void PiecePool::GenerateStaticCandy(Colour colour) { _StaticList.push_back(make(colour, gameProcess()._GarbaseRoot)); }

Ref<Piece> PiecePool::takeSpare() {
    std::erase(_GarbageList, nullptr);
    // Makes a spare when none is left, so the caller gets a piece even from an empty pool.
    if (_GarbageList.empty()) GenerateGarbaseCandy(levelColours().randomColour());
    // A spare is in the list once.
    const auto picked = _GarbageList.begin() + rng().range(0, static_cast<int>(_GarbageList.size()));
    const Ref<Piece> piece = *picked;
    _GarbageList.erase(picked);
    return piece;
}

Ref<Piece> PiecePool::GetNewCandy() {
    const Ref<Piece> piece = takeSpare();
    changeCandyColor(piece, levelColours().GetRandomCandyNo(), true);
    bringOut(*piece);
    return piece;
}

Ref<Piece> PiecePool::GetNewStaticCandy(Vec2 position, int columnId) {
    const auto column = static_cast<std::size_t>(columnId);
    // Each row of the sequence has one piece for each of nine columns. The third call for column 2
    // finds row 2, so the index is 2 * 9 + 2 = 20.
    const std::size_t index = nextStaticRow_[columnId]++ * staticRowLength + column;
    // The sequence's very last piece is never handed out.
    const bool inSequence = column < staticRowLength && index + 1 < _StaticList.size();
    const Ref<Piece> piece = inSequence ? _StaticList[index] : takeSpare();
    bringOut(*piece);
    piece->object().setXY(position);
    return piece;
}

void PiecePool::RecycleThisCandy(Ref<Piece> piece, float delay) {
    // Null, a piece already in the pool and one on its way there are ignored. Entered twice, a
    // piece could be handed to two cells.
    if (piece && !_GarbageList.contains(piece) && leaving_.add(piece)) start(recycle(piece, delay));
}

Routine PiecePool::recycle(Ref<Piece> piece, float delay) {
    if (delay > 0) co_await seconds(delay);
    // Sets the kind alone and leaves become to strip, since the piece is still in sight.
    piece->kind = PieceKind::Plain;
    piece->family = Family::Balloon;
    piece->stopMoving();
    stopTweens(piece);

    co_await seconds(lingerTime);
    strip(*piece);
    pieceLists().forget(piece);
    leaving_.remove(piece);
    _GarbageList.push_back(piece);
}

void PiecePool::changeCandyColor(Ref<Piece> piece, Colour colour, bool forGarbage) {
    if (!piece || !kinds::recolourable.contains(piece->kind)) return;
    const Colour old = piece->colour;
    piece->family = Family::Balloon;
    piece->setColour(colour);
    if (!forGarbage) exchangeSpare(colour, old);
}

void PiecePool::exchangeSpare(Colour colour, Colour old) {
    // If a piece turns from red to blue, the first blue spare turns red. With no blue spare
    // nothing is exchanged.
    const auto spare = std::ranges::find_if(_GarbageList, [colour](const auto& p) { return p && p->colour == colour; });
    if (spare != _GarbageList.end()) (*spare)->setColour(old);
}

void PiecePool::resetGarbage() {
    // With 20 spares each colour gets 20 / 7 = 2, so the first 14 are recoloured and the last 6
    // stay as they are. With 5 spares the minimum of 1 gives five different colours.
    const std::size_t each = std::max<std::size_t>(_GarbageList.size() / allColours.size(), 1);
    for (std::size_t index = 0; index < std::min(_GarbageList.size(), each * allColours.size()); ++index) {
        changeCandyColor(_GarbageList[index], allColours[index / each], true);
    }
}

}  // namespace puffmere
