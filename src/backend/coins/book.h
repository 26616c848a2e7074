// What the files of the coins' book share: the balance's book (coins.cpp) and the purchases on their way to the log
// (purchases_to_log.cpp).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "backend/coins/coin_rules.h"
#include "engine/storage/preferences.h"
#include "platform/table_store.h"

namespace puffmere::coins {

// A value kept under its key; none where it is none (an empty text, or 0).
template <typename Pref, typename Value>
void keep(const Pref& key, const Value& value) {
    if (value == Value{})
        key.erase();
    else
        key.set(value);
}

// A text attribute of a row; empty where it holds none.
std::string textIn(const Item& item, std::string_view name);

// The coins of `uniqueId`'s purchases that the log has not taken yet, by order id.
CoinCredits unlogged(std::string_view uniqueId);
// The purchases on their way to the log go with `preferences` to the next player, named as `uniqueId`'s where they
// name no buyer.
void leaveLogBehind(std::string_view uniqueId,
                    std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences);

}  // namespace puffmere::coins
