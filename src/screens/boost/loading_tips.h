// The tip that is shown while a level opens.
#pragma once

#include <set>

#include "prelude/prelude.h"

namespace puffmere {

inline constexpr int tipCount = 49;

class LoadingTipController {
public:
    // Rows of "level,tip". One that cannot be read, or names no tip, is passed over.
    explicit LoadingTipController(std::string_view csv);

    // For the current level. It may use up the request for the tip on butterflies.
    int chooseTip() const;

private:
    void GetDataFromCSV(std::string_view csv);
    void SetLoadingTipsFromCSV(int LevelNumber, int TipsIDs);
    std::optional<int> SetTipIdForDragonBar() const;
    std::optional<int> GetLoadingTipId() const;
    bool lists(int tip, int level) const { return hints_.contains({level, tip}); }

    // Pairs of a level and a tip.
    std::set<std::pair<int, int>> hints_;
};

// With the table in data/loading_tips.csv.
const LoadingTipController& loadingTips();

std::string_view tipTextId(int tip);

// Puts a tip's picture and text into a "Screens/LoadingPanel".
void SetLoadingTip(const Object& panel, int tip);

}  // namespace puffmere
