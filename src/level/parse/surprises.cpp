// What bugs, spiders, mysteries, counter objects, gifts, boxes and positive areas produce.
#include <fmt/format.h>

#include "level/parse/chances.h"
#include "level/parse/readers.h"

namespace puffmere::parse {
namespace {

// Id is deduced from the field being filled, so the field's type decides which ids the numbers are
// read as.
template <class Id>
void readList(WeightedList<Id>& list, const Element& root, const char* ids, const char* percents) {
    list = readWeightedList<Id>(root[ids], root[percents]);
}

WeightedList<PowerType> readSpecials(const Element& typeList, const Element& percentList) {
    WeightedList<PowerType> specials = readWeightedList<PowerType>(typeList, percentList);
    for (const auto& special : specials.entries) {
        // PowerType has a gap: 7 and 8 lie between ArrowPower (6) and Rainbow (9) and name no
        // special, so a plain lower and upper bound would not do.
        if (!isPowerType(special.id)) typeList.fail(fmt::format("{} is not a special", static_cast<int>(special.id)));
    }
    return specials;
}

// A side without a surprise list gets 0 whatever its text says, as does a text that yields no
// number. balanceMysterySplit then gives the whole 100 to the other side, unless that is 0 too.
float readMysteryChance(const Element& chance, bool hasList) {
    return hasList ? parseFloat(chance.text()).value_or(0) : 0;
}

// Brings the two chances to a sum of 100. A -1 takes what the other one leaves.
void balanceMysterySplit(float& positive, float& negative) {
    constexpr float share = -1;
    constexpr float whole = 100;
    if (positive == 0 && negative == 0) return;
    // A 0 puts its side out of the split, so the other takes everything: 0 and 30 become 0 and
    // 100, and so do 0 and -1.
    if (positive == 0 || negative == 0) {
        (positive == 0 ? negative : positive) = whole;
        return;
    }

    // A -1 counts as nothing taken yet, so -1 and 30 leave 70 for the first side.
    const float left = whole - (positive == share ? 0 : positive) - (negative == share ? 0 : negative);
    if (left == 0) return;
    // Two -1 values leave the full 100 and get 50 each. Tested after the single -1 cases, this
    // pair would give the positive side all of it.
    if (left == whole) {
        positive = negative = whole / 2;
    } else if (positive == share) {
        positive = left;
    } else if (negative == share) {
        negative = left;
    } else {
        // The difference from 100 is split evenly and may be negative: 30 and 50 become 40 and 60,
        // while 80 and 60 become 60 and 40.
        positive += left / 2;
        negative += left / 2;
    }
}

WeightedList<PlaneSetup> readPlanes(const Element& group) {
    const Element colourList = group["ColorNoDC"];
    const Element percentList = group["ColorProbDC"];
    const Element countList = group["ColorCountDC"];
    const std::vector<int> colours = colourList.integers();
    // Both lists are asked for one item per colour, because the loops below index them by the
    // colour's position.
    const std::vector<std::string> percentItems = percentList.items(colours.size());
    const std::vector<std::string> counts = countList.items(colours.size());

    std::vector<float> percents;
    percents.reserve(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
        percents.push_back(static_cast<float>(percentList.integerFrom(percentItems[i])));
    // The rule works on the whole list, so the percents are gathered in a pass of their own before
    // any entry is built.
    applyShareRule(percents);

    WeightedList<PlaneSetup> planes;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (!isColourNumber(colours[i])) colourList.fail(fmt::format("{} is not a colour", colours[i]));
        planes.entries.push_back({{static_cast<Colour>(colours[i]), countList.integerFrom(counts[i])}, percents[i]});
    }
    return planes;
}

// A family of values only counts in a level that has a list which uses it.
void readColourFamilies(const Element& root, SurpriseSettings& surprises) {
    // The spider list is not tested here or below, so on its own it brings in no family.
    if (!surprises.posMysterySurprise.empty() || !surprises.posBugSurprise.empty()) {
        surprises.moveCount = readColourValues(root, "MoveCount");
        surprises.hcCount = readColourValues(root, "HcCount");
        surprises.giftCount = readColourValues(root, "GiftCount");
        surprises.timeCount = readColourValues(root, "TimeCount");
    }
    if (!surprises.negMysterySurprise.empty() || !surprises.negBugSurprise.empty()) {
        surprises.lockCount = readLockCounts(root, "LockCount");
    }
    if (!surprises.counterSurprise.empty()) surprises.lockCountCounter = readLockCounts(root, "LockCountCounter");
}

}  // namespace

SurpriseSettings readSurprises(const Element& root) {
    SurpriseSettings surprises;
    surprises.posAreaPowers = readSpecials(root["PosAreaPowerList"], root["PosAreaPowerProb"]);
    surprises.surprisePowers = readSpecials(root["SurprisePowerList"], root["SurprisePowerProb"]);
    readList(surprises.posMysterySurprise, root, "posMysterySurprise", "posMysterySurpriseProb");
    readList(surprises.posBugSurprise, root, "PosBugSurprise", "PosBugSurpriseProb");
    readList(surprises.spiderSurprise, root, "spiderSurprise", "spiderSurpriseProb");
    readList(surprises.negMysterySurprise, root, "negMysterySurprise", "negMysterySurpriseProb");
    readList(surprises.negBugSurprise, root, "NegBugSurprise", "NegBugSurpriseProb");
    readList(surprises.counterSurprise, root, "CounterSurprise", "CounterSurpriseProb");
    // Has to follow the list reads above, since empty lists decide which families are skipped.
    readColourFamilies(root, surprises);

    surprises.posMysteryProb = readMysteryChance(root["PosMysteryProb"], !surprises.posMysterySurprise.empty());
    surprises.negMysteryProb = readMysteryChance(root["NegMysteryProb"], !surprises.negMysterySurprise.empty());
    // Both chances must be in place by now, as each can change the other.
    balanceMysterySplit(surprises.posMysteryProb, surprises.negMysteryProb);

    if (const Element planes = root["ColorToDisplayDC"]) surprises.planes = readPlanes(planes);
    return surprises;
}

}  // namespace puffmere::parse
