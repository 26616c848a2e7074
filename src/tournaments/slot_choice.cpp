/*
 * Works out which level-tournament slot to play, for a new run and for one already held. Slots
 * travel as text such as "3_7", band 3 and slot 7, which entry() builds and the public functions
 * take apart again. GetNewLevelSlotId picks a band by progress, then goes by the stored history
 * through replay, first run, normal rotation and reshuffled rotation, in that order; slotToPlay
 * checks a held slot against the table. Neither keeps state or writes the history: the next choice
 * moves on once the returned rotation key and value have been stored.
 */
#include "tournaments/slot_choice.h"

#include <algorithm>
#include <numeric>

#include "prelude/parse.h"

namespace puffmere {

namespace {

std::string entry(int band, int slot) { return std::to_string(band) + "_" + std::to_string(slot); }

// The slot ids of a rotation key's entries, "3_4:3_7" giving 4 and 7.
std::vector<int> usedSlots(std::string_view value) {
    std::vector<int> used;
    for (const std::string_view part : split(value, ':')) {
        const auto underscore = part.find('_');
        // A part without "_" counts as slot 0 instead of being dropped, so it still adds to the
        // number of used slots that the rotation compares with the band's size.
        used.push_back(underscore == std::string_view::npos ? 0 : TryParseInt(part.substr(underscore + 1)));
    }
    return used;
}

// Needs a table that is not empty, since the top band is dereferenced; both callers return earlier
// on an empty one. Ranges include both ends and the first match in table order wins. A level that
// fits no band, in a gap or past totalLevels, gets the band with the highest seqId.
const TournamentLevelSlots* chooseBand(std::span<const TournamentLevelSlots> table, int lastUnlockedLevel,
                                       int totalLevels) {
    const auto top = std::ranges::max_element(table, std::less{}, &TournamentLevelSlots::seqId);
    for (const TournamentLevelSlots& band : table) {
        // The top band serves every player beyond the table.
        const int max = &band == &*top ? totalLevels : band.userProgress_Max;
        if (band.userProgress_Min <= lastUnlockedLevel && lastUnlockedLevel <= max) return &band;
    }
    return &*top;
}

// The difficulty of each of the levels 1 to `count`: the first entry that names a level decides, Medium otherwise.
std::vector<LevelDifficulty> difficulties(const LevelSlotsDetails& slot, int count) {
    // One element more than the levels, so that a level number is its own index; element 0 stands
    // for no level.
    std::vector<LevelDifficulty> known(static_cast<size_t>(count) + 1, LevelDifficulty::NotDefined);
    for (const LevelDifficultiesData& group : slot.lstLevelDifficulties)
        for (const std::string_view piece : split(group.Levels, ',')) {
            const int level = TryParseInt(trim(piece));
            // The range test keeps a level number from the table inside the vector. With "1,2"
            // listed as Easy and then "2,3" as Hard, level 2 stays Easy.
            if (level >= 1 && level <= count && known[static_cast<size_t>(level)] == LevelDifficulty::NotDefined)
                known[static_cast<size_t>(level)] = group.levelDifficulty;
        }
    for (LevelDifficulty& difficulty : known)
        if (difficulty == LevelDifficulty::NotDefined) difficulty = LevelDifficulty::Medium;
    return known;
}

// A new order of the slot's levels, with an easy one first where the slot has one.
bool holdsSlot(std::span<const TournamentLevelSlots> table, TournamentTypes kind, int band, int slot) {
    // Band, kind and slot id must all match: a slot with the right id but of the other kind does
    // not count as held.
    return std::ranges::any_of(table, [&](const TournamentLevelSlots& each) {
        return each.seqId == band && std::ranges::any_of(each.lstSlotDetails, [&](const LevelSlotsDetails& details) {
                   return details.tournamentType == kind && details.slotId == slot;
               });
    });
}

void randomOrder(const LevelSlotsDetails& slot, int count, const SlotDraw& draw, SlotChoice& choice) {
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 1);
    ShuffleGenericList(order, draw);

    const auto known = difficulties(slot, count);
    std::vector<int> easy;
    for (int level = 1; level <= count; ++level)
        if (known[static_cast<size_t>(level)] == LevelDifficulty::EasyMedium) easy.push_back(level);
    // Swapping the chosen level with the front one keeps each level in the order exactly once.
    // With 4 2 5 1 3, levels 2 and 5 EasyMedium and a draw of 1, level 5 is chosen and the order
    // becomes 5 2 4 1 3.
    if (known[static_cast<size_t>(order.front())] != LevelDifficulty::EasyMedium && !easy.empty()) {
        const int chosen = easy[static_cast<size_t>(draw(0, static_cast<int>(easy.size())))];
        std::iter_swap(order.begin(), std::ranges::find(order, chosen));
    }

    // Here entry() joins event level and slot level, not band and slot: the order 5 2 4 1 3 is
    // written "1_5 : 2_2 : 3_4 : 4_1 : 5_3".
    for (int i = 1; i <= count; ++i) {
        const int level = order[static_cast<size_t>(i) - 1];
        choice.RandomlevelDetails[i] = level;
        if (i > 1) choice.randomLevelsText += " : ";
        choice.randomLevelsText += entry(i, level);
    }
}

}  // namespace

std::string slotToPlay(std::span<const TournamentLevelSlots> table, TournamentTypes kind, const std::string& held,
                       int lastUnlockedLevel, int totalLevels) {
    if (table.empty()) return held;
    const auto underscore = held.find('_');
    const int band = TryParseInt(std::string_view(held).substr(0, underscore));
    const int slot = underscore == std::string::npos ? 0 : TryParseInt(std::string_view(held).substr(underscore + 1));
    if (holdsSlot(table, kind, band, slot)) return held;
    const auto firstOfKind = [kind](const TournamentLevelSlots& each) -> const LevelSlotsDetails* {
        const auto found = std::ranges::find(each.lstSlotDetails, kind, &LevelSlotsDetails::tournamentType);
        return found == each.lstSlotDetails.end() ? nullptr : &*found;
    };
    const auto same = std::ranges::find(table, band, &TournamentLevelSlots::seqId);
    // If band 3 has slots 4 and 5 of the kind, a held "3_7" becomes "3_4". A band that exists but
    // has no slot of the kind falls through to the band of the player's progress, and if that has
    // none either, the held text is returned unchanged.
    if (same != table.end())
        if (const LevelSlotsDetails* first = firstOfKind(*same)) return entry(band, first->slotId);
    const TournamentLevelSlots& byProgress = *chooseBand(table, lastUnlockedLevel, totalLevels);
    if (const LevelSlotsDetails* first = firstOfKind(byProgress)) return entry(byProgress.seqId, first->slotId);
    return held;
}

std::optional<SlotChoice> GetNewLevelSlotId(std::span<const TournamentLevelSlots> table, TournamentTypes kind,
                                            int lastUnlockedLevel, int totalLevels, const SlotHistory& stored,
                                            const SlotDraw& draw) {
    if (kind != TournamentTypes::Level_5 && kind != TournamentTypes::Level_10) return SlotChoice{.slot = "1_1"};
    if (table.empty()) return std::nullopt;

    const std::string name(tournamentName(kind));
    // A null result means that the key is absent. Otherwise it points into the stored history, so
    // nothing is copied.
    const auto find = [&](const std::string& key) -> const std::string* {
        const auto found = stored.find(key);
        return found == stored.end() ? nullptr : &found->second;
    };

    const TournamentLevelSlots& band = *chooseBand(table, lastUnlockedLevel, totalLevels);
    std::vector<const LevelSlotsDetails*> slots;
    for (const LevelSlotsDetails& slot : band.lstSlotDetails)
        if (slot.tournamentType == kind) slots.push_back(&slot);

    // An unfinished tournament's slot is offered again, while the table still has it: one stored by another version
    // of the game, or brought from another device, may name documents that this one does not ship.
    if (const std::string* last = find("lastplayed_" + name)) {
        const auto underscore = last->find('_');
        const int lastBand = TryParseInt(std::string_view(*last).substr(0, underscore));
        const int lastSlot =
            underscore == std::string::npos ? 0 : TryParseInt(std::string_view(*last).substr(underscore + 1));
        if (lastBand != 0 && holdsSlot(table, kind, lastBand, lastSlot))
            return SlotChoice{.slot = *last, .replay = true};
    }

    SlotChoice choice;
    const std::string rotation = "Slot_" + name + "_" + std::to_string(band.seqId);
    // The first run is entered under band 1 whatever band the progress gave: band 1 later goes on
    // past slot 1, while another band begins at its own first slot.
    if (!find("firstTimeUser_" + name)) {
        choice.firstTime = true;
        choice.slot = "1_1";
        choice.rotationKey = "Slot_" + name + "_1";
        choice.rotationValue = choice.slot;
        return choice;
    }
    if (slots.empty()) return std::nullopt;

    const std::string* taken = find(rotation);
    if (!taken) {
        choice.slot = entry(band.seqId, slots.front()->slotId);
        choice.rotationKey = rotation;
        choice.rotationValue = choice.slot;
        return choice;
    }

    const auto firstUnused = [&](const std::vector<int>& used) {
        // Compares slot ids alone, as the rotation key already names the band. The first free slot
        // in table order is taken.
        const auto free = std::ranges::find_if(
            slots, [&](const LevelSlotsDetails* slot) { return std::ranges::find(used, slot->slotId) == used.end(); });
        return free == slots.end() ? nullptr : *free;
    };

    const std::vector<int> used = usedSlots(*taken);
    // With slots 4, 7 and 9 and "3_4:3_7" stored, slot 9 is next and the value grows to
    // "3_4:3_7:3_9". A band with a single slot skips this step and is reshuffled from its second
    // run on.
    if (slots.size() >= 2 && used.size() < slots.size()) {
        const LevelSlotsDetails* next = firstUnused(used);
        choice.slot = entry(band.seqId, (next ? next : slots.front())->slotId);
        choice.rotationKey = rotation;
        choice.rotationValue = next ? *taken + ":" + choice.slot : choice.slot;
        return choice;
    }

    // Every slot of the band has been played: the same slots again, each with its levels in a new order.
    choice.rotationKey = "usedSlots_" + name + "_" + std::to_string(band.seqId);
    const std::string* usedRandomly = find(choice.rotationKey);
    const LevelSlotsDetails* next = usedRandomly ? firstUnused(usedSlots(*usedRandomly)) : nullptr;
    // Reshuffled runs have their own list, and the full normal one stays as it is, which keeps
    // later choices in this phase. When this list is missing or used up, it starts again from the
    // first slot with that entry alone: for slots 4 and 7, "3_4", then "3_4:3_7", then "3_4"
    // again.
    const LevelSlotsDetails& slot = next ? *next : *slots.front();
    choice.slot = entry(band.seqId, slot.slotId);
    choice.rotationValue = next ? *usedRandomly + ":" + choice.slot : choice.slot;
    randomOrder(slot, kind == TournamentTypes::Level_5 ? 5 : 10, draw, choice);
    return choice;
}

}  // namespace puffmere
