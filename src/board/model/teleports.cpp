/*
 * Carries pieces through teleports: the model hands a piece to its new cell at once, while a
 * routine shows the fall in legs, into an entry's mouth and out of its exit's. Ends are kept in
 * pairs, an entry at an even index and its exit right after it, and the queries rest on that
 * order. The masks at the mouths are switched separately, shown after a delay but hidden at once.
 */
#include "board/model/teleports.h"

#include "board/creatures/creature_looks.h"
#include "board/matching/specials.h"
#include "board/model/block_manager.h"
#include "board/model/movement.h"

namespace puffmere {
namespace {

// From a teleport cell's centre to where a piece is out of sight in its mouth.
constexpr Vec2 mouthOffset{0, ObjectBaseScale};

// One stretch of a fall between two teleports.
struct Leg {
    Vec2 from;
    Vec2 to;
    float time = 0;
};

std::size_t indexIn(const CellList& cells, BlockManager* cell) {
    return static_cast<std::size_t>(std::ranges::find(cells, cell) - cells.begin());
}

// The time is shared out by the number of cells in each leg.
std::vector<Leg> planLegs(Vec2 start, const TeleportRoute& chain, std::size_t from, std::size_t to, float time) {
    // The end must lie further along the path than the start, or this divides by zero.
    const float timePerCell = (time - arrivalLead) / static_cast<float>(to - from);
    std::vector<Leg> legs{{start, {}, timePerCell}};
    for (std::size_t position = from + 1; position <= to; ++position) {
        BlockManager* cell = chain.path[position];
        // An exit closes the current leg at the cell before it in the path, which has to be its
        // entry, and opens the next leg at its own mouth. With an entry at position 1 and its exit
        // at 2, a fall from 0 to 3 has two legs: from the start into the mouth of 1, then from the
        // mouth of 2 to cell 3.
        if (chain.isExit(cell)) {
            legs.back().to = chain.path[position - 1]->position() - mouthOffset;
            legs.push_back({cell->position() + mouthOffset, {}, 0});
        }
        legs.back().time += timePerCell;
    }
    legs.back().to = chain.path[to]->position();

    // A new piece made above another column has no way to the first mouth, and waits inside it.
    Leg& first = legs.front();
    if (std::abs(first.from.x - first.to.x) > ObjectBaseScale / 2) first.from = first.to;
    return legs;
}

Routine TeleportCandyAnim(Ref<Piece> piece, std::vector<Leg> legs) {
    piece->hideInPortals(true);
    for (const Leg& leg : legs) {
        // The tween of the leg before must not pull the piece back once it has jumped to the next
        // mouth.
        stopTweens(piece, Piece::travel);
        piece->object().position = {leg.from, 0};
        moveTo(piece, leg.to, leg.time).named(Piece::travel);
        co_await seconds(leg.time);
    }
    piece->hideInPortals(false);
}

void sendThrough(Ref<Piece> piece, const TeleportRoute& chain, std::size_t from, BlockManager* target, float time) {
    if (piece->kind == PieceKind::Ingredient) creatureLooks().StartVerticleMoveAnimation(piece);
    piece->stopMoving();
    auto legs = planLegs(piece->object().position, chain, from, indexIn(chain.path, target), time);
    piece->start(TeleportCandyAnim(piece, std::move(legs)), Piece::travel);
    specials().watchForPlus(piece, target);
}

}  // namespace

// The contains test is needed: for a missing cell indexIn gives the size of the list, which is
// even for paired ends and would pass for an entry.
bool TeleportRoute::isEntry(BlockManager* cell) const { return ends.contains(cell) && indexIn(ends, cell) % 2 == 0; }

bool TeleportRoute::isExit(BlockManager* cell) const { return ends.contains(cell) && indexIn(ends, cell) % 2 == 1; }

bool TeleportRoute::passesExit(std::size_t from, std::size_t to) const {
    // Covers the positions after the start up to and including the end: 3, 4 and 5 for a fall from
    // 2 to 5. A piece that starts in an exit has already come out of it.
    return std::ranges::any_of(std::span(path).subspan(from + 1, to - from),
                               [this](BlockManager* cell) { return isExit(cell); });
}

// The pointer holds only until the next addChain, which may move the vector's contents.
const TeleportRoute* Teleports::chainThrough(BlockManager* cell) const {
    const auto found = std::ranges::find_if(chains_, [cell](const auto& chain) { return chain.path.contains(cell); });
    return found == chains_.end() ? nullptr : &*found;
}

bool Teleports::isEntry(BlockManager* cell) const {
    return std::ranges::any_of(chains_, [cell](const TeleportRoute& chain) { return chain.isEntry(cell); });
}

BlockManager* Teleports::partnerOf(BlockManager* cell) const {
    for (const TeleportRoute& chain : chains_) {
        if (!chain.ends.contains(cell)) continue;
        const std::size_t index = indexIn(chain.ends, cell);
        // Index 0 pairs with 1, and 2 with 3.
        return chain.ends.at(index % 2 == 0 ? index + 1 : index - 1);
    }
    return nullptr;
}

void Teleports::MoveCandyToPositionThroughTeleport(BlockManager* StartBlock, BlockManager* EndBlock,
                                                   const TeleportRoute& chain, float time) {
    // Must come before the release, which takes the piece out of StartBlock.
    sendThrough(StartBlock->_Candy, chain, indexIn(chain.path, StartBlock), EndBlock, time);
    EndBlock->receive(StartBlock->release());
}

void Teleports::AddCandyToPositionThroughTeleport(Ref<Piece> StartCandy, BlockManager* EndBlock,
                                                  const TeleportRoute& chain, float time) {
    // A new piece has no cell in the path yet, so its fall is counted from the top, position 0.
    sendThrough(StartCandy, chain, 0, EndBlock, time);
    EndBlock->receive(StartCandy);
}

void Teleports::teleportMaskVisibility(bool makeVisible) {
    if (makeVisible) {
        after(BlockMoveTime, [this] { showMasks(true); });
    } else {
        // A delayed showing that still waits would otherwise bring the masks back after they are
        // hidden.
        cancelAllCalls();
        showMasks(false);
    }
}

void Teleports::showMasks(bool visible) const {
    for (const TeleportRoute& chain : chains_) {
        for (const BlockManager* cell : chain.ends) {
            if (const Ref<Object> mask = cell->_Block->find("teleport/mask")) mask->setActive(visible);
        }
    }
}

}  // namespace puffmere
