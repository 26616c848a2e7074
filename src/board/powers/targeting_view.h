// How the level looks while a power waits for its target: dark but for the pieces, of which the targets wobble, with
// a panel that explains the power.
#pragma once

#include "board/record.h"
#include "core/powers.h"

namespace puffmere {

class TargetingView : public Record {
public:
    void startTapToGeneratePowerAnim(GameRewardType power);
    void endTapToGeneratePowerAnim();
    // For a power that moves or takes pieces before the view closes.
    void stopWobbling();

private:
    void wobble(Ref<Piece> piece, bool holdStill);

    Ref<Object> PowerInfo;
    Ref<Object> BlackBgDynamic;
    PieceList wobbling_;
};

inline TargetingView& targetingView() { return record<TargetingView>(); }

// Fades a dark veil in behind the pieces, and out again.
Object& lowerVeil();
void liftVeil(Ref<Object> veil);

}  // namespace puffmere
