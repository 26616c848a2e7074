#include "board/model/top_schedule.h"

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

void TopSchedule::beforeStep() { arrivals_.clear(); }

void TopSchedule::onActionClosed() {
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

void TopSchedule::FromTopCandySelection(BlockManager* cell) {
    const bool ingredientMayEnter = favourIngredient(cell->_ColumnID);
    if (!generateBunchCandyNo.empty()) {
        pieceFactory().Generate(cell, {.colour = generateBunchCandyNo.back()});
        generateBunchCandyNo.pop_back();
        return;
    }
    for (auto queued = fromTopIdToFall.begin(); queued != fromTopIdToFall.end();) {
        FromTopEntry& entry = entries_[*queued];
        if (entry.count < 1) {
            queued = fromTopIdToFall.erase(queued);
        } else if (doneFromTopForMove.contains(entry.id) || !mayEnter(entry.id, cell, ingredientMayEnter)) {
            ++queued;
        } else {
            fromTopIdToFall.erase(queued);
            return deliver(entry, cell);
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

void TopSchedule::deliver(FromTopEntry& entry, BlockManager* cell) {
    const PieceSpec spec = pieceOf(entry.id);
    NumberSeries* counter = counterOf(entry.id);
    std::optional<int> value;
    if (counter) value = isShell(entry.id) ? counter->current() : counter->take();

    if (isBunch(entry.id) && value > 1) generateBunchCandyNo.assign(static_cast<std::size_t>(*value - 1), spec.colour);
    const bool comesInNumbers = entry.id == FromTopId::Shell && value > 1;
    if (!comesInNumbers) doneFromTopForMove.add(entry.id);
    --entry.count;
    pieceFactory().Generate(cell, spec, {.value = value, .fromTop = true});
    // A piece that the level sends is to be seen, not to burst in the cascade that brings it. Where the level leaves
    // its colour to the pool, it takes one that completes no line where it lands.
    if (spec.colour == Colour::Any) {
        takeColourOutOfLines(cell);
        arrivals_.add(cell->_Candy);
    }
}

void TopSchedule::keepArrivalsInSight() {
    for (const Ref<Piece>& arrival : std::exchange(arrivals_, {})) {
        if (BlockManager* cell = grid().GetBlockFromCandy(arrival)) takeColourOutOfLines(cell);
    }
}

}  // namespace puffmere
