// Hands a finished level to the result screens.
#pragma once

#include "board/record.h"
#include "core/level_results.h"

namespace puffmere {

class LevelResult : public Record {
public:
    // Freezes the board and reports the win or the loss, once until a rescue. Before either, it does nothing.
    void CallLevelResult();

    // The level as it stands, for whoever ends it as a loss.
    LevelFailedData failure() const;

private:
    void reportWin() const;
    Routine reportLoss();
};

inline LevelResult& levelResult() { return record<LevelResult>(); }

}  // namespace puffmere
