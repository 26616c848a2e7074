/*
 * Joins the four families into one list, built on the first call and not changed afterwards.
 * Recipes are made of pointers into that list, so it must never grow or be sorted again, and two
 * mechanics are the same when their addresses are.
 */
#include "levels/mechanics.h"

#include <algorithm>

#include "levels/draft.h"
#include "pack/text.h"

namespace puffmere::levels {

const std::vector<Mechanic>& mechanics() {
    static const std::vector<Mechanic> all = [] {
        std::vector<Mechanic> list;
        for (const auto family : {ruleMechanics(), cellMechanics(), pieceMechanics(), creatureMechanics()})
            list.insert(list.end(), family.begin(), family.end());
        // Equal debuts keep the order of the families above.
        std::ranges::stable_sort(list, {}, &Mechanic::debut);
        return list;
    }();
    return all;
}

const Mechanic& mechanic(std::string_view name) {
    const auto found = std::ranges::find(mechanics(), name, &Mechanic::name);
    if (found == mechanics().end()) throw std::runtime_error(fmt::format("there is no mechanic \"{}\"", name));
    return *found;
}

bool knows(const Draft& draft, std::string_view name) { return draft.progress >= mechanic(name).debut; }

// The order of the names matters, since the generator takes the first as the lead.
Recipe parseRecipe(std::string_view text) {
    Recipe recipe;
    for (const std::string& name : pack::split(text, "+")) recipe.push_back(&mechanic(name));
    return recipe;
}

}  // namespace puffmere::levels
