#include "board/model/top_schedule.h"

#include "board/matching/runs.h"
#include "board/model/block_manager.h"
#include "board/model/grid.h"
#include "board/model/piece_factory.h"
#include "board/model/piece_lists.h"
#include "board/model/refill.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/work_lists.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

bool isCandyBag(FromTopId id) { return pieceOf(id).kind == PieceKind::CandyBag; }

// Whether a special reaches the cell as it fires: a stripe along its line, a wrapper over its square of five, and any
// other anywhere.
bool reaches(const BlockManager* special, const BlockManager* cell) {
    const CellPos from = special->pos();
    const CellPos to = cell->pos();
    switch (special->_Candy->kind) {
        case PieceKind::StripeVertical: return from.column == to.column;
        case PieceKind::StripeHorizontal: return from.row == to.row;
        case PieceKind::Plus: return from.row == to.row || from.column == to.column;
        case PieceKind::Wrapper: return std::abs(from.row - to.row) <= 2 && std::abs(from.column - to.column) <= 2;
        default: return true;
    }
}

bool isTopOfColumn(const BlockManager* cell) {
    for (const BlockManager* above = cell->_UpAdjacentBlock; above; above = above->_UpAdjacentBlock) {
        if (!isGap(above->_BlockType)) return false;
    }
    return true;
}

}  // namespace

void TopSchedule::setUp(const LevelDocument& document) {
    entries_ = document.fromTop.entries;
    topCounter = document.fromTop.counters;
}

void TopSchedule::onActionClosed() {
    arrivals_.clear();
    shellsAdded_.clear();
    generateBunchCandyNo.clear();
    doneFromTopForMove.clear();
}

std::optional<std::size_t> TopSchedule::entryOf(FromTopId id) const {
    const auto found = std::ranges::find(entries_, id, &FromTopEntry::id);
    return found == entries_.end() ? std::nullopt : std::optional<std::size_t>(found - entries_.begin());
}

NumberSeries* TopSchedule::counterOf(FromTopId id) {
    const auto found = std::ranges::find(topCounter, id, &FromTopCounter::id);
    return found == topCounter.end() ? nullptr : &found->values;
}

void TopSchedule::putFirst(std::size_t entry) { fromTopIdToFall.insert(fromTopIdToFall.begin(), entry); }

void TopSchedule::queueDueEntries() {
    const int newCandyCounter = moves().made() + 1;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        FromTopEntry& entry = entries_[index];
        if (entry.count == 0 || isShell(entry.id) || !entry.interval.isDueAt(newCandyCounter)) continue;
        if (fromTopIdToFall.add(index)) entry.interval.advance();
    }
}

void TopSchedule::queueCandyBags() {
    if (!candyBagToBringForceFully.empty()) {
        for (const FromTopId id : std::exchange(candyBagToBringForceFully, {})) putFirst(entryOf(id).value());
        return;
    }
    if (!pieceLists().candyBagList.empty()) return;
    std::vector<std::size_t> waiting;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const FromTopEntry& entry = entries_[index];
        if (isCandyBag(entry.id) && entry.count > 0 && !fromTopIdToFall.contains(index)) waiting.push_back(index);
    }
    if (!waiting.empty()) putFirst(rng().pick(waiting));
}

void TopSchedule::returnCandyBag(Colour colour) {
    const auto id = static_cast<FromTopId>(static_cast<int>(FromTopId::FirstCandyBag) + number(colour) - 1);
    if (const auto index = entryOf(id)) {
        ++entries_[*index].count;
    } else {
        entries_.push_back({.id = id, .count = 1, .interval = {{1}}});
    }
    candyBagToBringForceFully.push_back(id);
}

void TopSchedule::queueShells(int continuesMatches) {
    for (const FromTopId id : {FromTopId::Shell, FromTopId::LayeredShell}) {
        // Of several entries of one kind, the last one's interval serves for all.
        const auto last = std::find_if(entries_.rbegin(), entries_.rend(), [id](const auto& e) { return e.id == id; });
        const NumberSeries* counter = counterOf(id);
        if (last == entries_.rend() || last->interval.current() != continuesMatches || !counter) continue;

        shellsAdded_.add(id);
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            if (entries_[index].id != id || fromTopIdToFall.contains(index)) continue;
            const int copies = std::max(0, std::min(counter->current().value_or(1), entries_[index].count));
            fromTopIdToFall.insert(fromTopIdToFall.end(), static_cast<std::size_t>(copies), index);
        }
    }
}

void TopSchedule::pieceEntered(BlockManager* cell) { entering_.add(cell->_Candy); }

void TopSchedule::landArrivals() {
    const PieceList entered = entering_;
    // A piece that has left the board may come back from the pool as a new one.
    std::erase_if(arrivals_, [&](const Ref<Piece>& arrival) {
        return arrival->kind == PieceKind::Plain || entered.contains(arrival) || !grid().GetBlockFromCandy(arrival);
    });
    if (!entered.empty()) findBursting();
    for (const Ref<Piece>& piece : entered) {
        if (BlockManager* cell = grid().GetBlockFromCandy(piece)) FromTopCandySelection(cell);
    }
    // What arrived earlier in the action may have fallen further, or pieces may have fallen beside it.
    for (const Ref<Piece>& arrival : arrivals_) {
        BlockManager* cell = grid().GetBlockFromCandy(arrival);
        if (cell && arrival->kind != PieceKind::Plain) keepOutOfLines(cell, entered.contains(arrival));
    }
    entering_.clear();
}

void TopSchedule::findBursting() {
    bursting_.clear();
    for (BlockManager* cell : grid().cells()) {
        for (const CellList& run : GetAllMatchedAdjacentCandys(cell)) {
            bursting_.add(cell);
            bursting_.addAll(run);
        }
    }
    // The specials in those lines fire, and so does every special that one of them reaches.
    firing_.clear();
    for (BlockManager* cell : bursting_) {
        if (cell->holds(kinds::firesWhenDestroyed)) firing_.add(cell);
    }
    for (std::size_t index = 0; index < firing_.size(); ++index) {
        for (BlockManager* cell : grid().cells()) {
            if (cell->holds(kinds::firesWhenDestroyed) && reaches(firing_[index], cell)) firing_.add(cell);
        }
    }
}

void TopSchedule::FromTopCandySelection(BlockManager* cell) {
    const bool ingredientMayEnter = favourIngredient(cell->_ColumnID);
    if (!generateBunchCandyNo.empty()) {
        pieceFactory().Generate(cell, {.colour = generateBunchCandyNo.back()});
        generateBunchCandyNo.pop_back();
        entering_.remove(cell->_Candy);
        return;
    }
    for (auto queued = fromTopIdToFall.begin(); queued != fromTopIdToFall.end();) {
        FromTopEntry& entry = entries_[*queued];
        if (entry.count < 1) {
            queued = fromTopIdToFall.erase(queued);
        } else if (doneFromTopForMove.contains(entry.id) || !mayEnter(entry.id, cell, ingredientMayEnter) ||
                   !deliver(entry, cell)) {
            ++queued;
        } else {
            fromTopIdToFall.erase(queued);
            return;
        }
    }
}

// A level that asks for ingredients is never left without one. Says whether one may enter this column.
bool TopSchedule::favourIngredient(int column) {
    const std::optional<std::size_t> entry = entryOf(FromTopId::Ingredient);
    if (!entry) return false;
    const bool needed = objectives().isPending(Objective::Ingredients) && pieceLists().ingList.empty();
    if (needed && !fromTopIdToFall.contains(*entry)) putFirst(*entry);
    if (needed && !work().columnWithUpdate.contains(column)) return true;

    if (std::ranges::count(level().board.ingEntryColumns, column) == 0) return false;
    if (generateBunchCandyNo.empty() && fromTopIdToFall.remove(*entry)) putFirst(*entry);
    return true;
}

bool TopSchedule::mayEnter(FromTopId id, const BlockManager* cell, bool ingredientMayEnter) const {
    if (id == FromTopId::Ingredient) return ingredientMayEnter;
    if (isShell(id)) return shellsAdded_.contains(id);
    return !isCandyBag(id) || isTopOfColumn(cell);
}

// Says whether the entry has been delivered: a piece that the level sends is to be seen, not to burst in the cascade
// that brings it, so it waits for another piece where it would.
bool TopSchedule::deliver(FromTopEntry& entry, BlockManager* cell) {
    const PieceSpec spec = pieceOf(entry.id);
    const bool sendsPiece = spec.kind != PieceKind::Plain;
    if (sendsPiece && threatened(spec.kind, cell)) return false;
    NumberSeries* counter = counterOf(entry.id);
    const std::optional<int> value = counter ? counter->current() : std::nullopt;
    const Ref<Piece> piece = cell->_Candy;
    const Colour drawn = piece->colour;
    pieceFactory().Generate(cell, spec, {.value = value, .fromTop = true});
    if (sendsPiece && !keepOutOfLines(cell, true)) {
        pieceFactory().makePlain(cell, drawn);
        return false;
    }
    entering_.remove(piece);
    if (sendsPiece) arrivals_.add(piece);

    if (counter && !isShell(entry.id)) counter->advance();
    if (isBunch(entry.id) && value > 1) generateBunchCandyNo.assign(static_cast<std::size_t>(*value - 1), spec.colour);
    const bool comesInNumbers = entry.id == FromTopId::Shell && value > 1;
    if (!comesInNumbers) doneFromTopForMove.add(entry.id);
    --entry.count;
    return true;
}

// Whether the lines that this step completes would take a piece of the kind in the cell as they burst: one that feels
// a match beside it when it stands beside them, and one that a blast takes where a special that they fire reaches.
bool TopSchedule::threatened(PieceKind kind, const BlockManager* cell) const {
    if (kinds::takenByBlast.contains(kind) &&
        std::ranges::any_of(firing_, [&](const BlockManager* special) { return reaches(special, cell); }))
        return true;
    return kinds::feelsMatchBeside.contains(kind) &&
           std::ranges::any_of(cell->_AdjacentBlocks, [&](BlockManager* beside) { return bursting_.contains(beside); });
}

// Says whether the arrival in the cell completes no line, once the pieces that entered in this step beside it, and it
// itself where its colour is the pool's, have taken colours that complete none. One that has been seen at rest keeps
// its colour while new pieces can change theirs.
bool TopSchedule::keepOutOfLines(BlockManager* cell, bool enteredThisStep) {
    if (enteredThisStep) takeColourOutOfLines(cell);
    for (const CellList& run : GetAllMatchedAdjacentCandys(cell)) {
        for (BlockManager* partner : run) {
            if (entering_.contains(partner->_Candy)) takeColourOutOfLines(partner);
        }
    }
    if (!enteredThisStep) takeColourOutOfLines(cell);
    return GetAllMatchedAdjacentCandys(cell).empty();
}

}  // namespace puffmere
