// Weighted lists and per-colour values, which the surprises and the bosses write in the same way.
#pragma once

#include "level/colour.h"
#include "level/parse/element.h"
#include "level/weighted_list.h"

namespace puffmere::parse {

// Every -1 becomes an equal share of what the other percentages leave of 100.
void applyShareRule(std::vector<float>& percents);

// Empty when `idList` is absent. Percentages without an id are ignored; an id without one has none.
template <class Id>
WeightedList<Id> readWeightedList(const Element& idList, const Element& percentList) {
    if (!idList) return {};
    const std::vector<int> ids = idList.integers();
    std::vector<float> percents = percentList.decimals();
    percents.resize(ids.size());
    applyShareRule(percents);

    WeightedList<Id> list;
    for (std::size_t i = 0; i < ids.size(); ++i) list.entries.push_back({static_cast<Id>(ids[i]), percents[i]});
    return list;
}

// The eight elements "normal" + `family` to "pink" + `family`. A -1, or anything that is no number, gives no value.
PerColour<std::optional<int>> readColourValues(const Element& root, std::string_view family);
PerColour<std::optional<int>> readLockCounts(const Element& root, std::string_view family);

// A lock's look is worked out from the part of its count that is left.
void checkLockCount(const Element& source, int count);

}  // namespace puffmere::parse
