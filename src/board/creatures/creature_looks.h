// Keeps the board's creatures moving while they wait, and shows their reactions. It never changes the board.
#pragma once

#include "board/record.h"

namespace puffmere {

class CreatureLooks : public Record {
public:
    // A piece has just been made and listed: its components and idle loops start here.
    void bringToLife(Ref<Piece> piece);
    // An ingredient is about to fall.
    void StartVerticleMoveAnimation(Ref<Piece> fish) const;
    // A copy of an ingredient's look jumps on the cell's trampoline.
    void bounceOnTrampoline(Ref<Object> fish, BlockManager* b) const;

    // A spider, a bubble fish or an egg has survived a hit. The stage of the last two shows it already.
    void spiderHitAnim(Ref<Piece> spider) const;
    void hitEvent(Ref<Piece> fish) const;
    void CallBugAnimation(Ref<Piece> egg) const;

    // One frog pulls a face, however many have jumped.
    Routine StartFaceAnimation_Frog();

    void onBoardBuilt() override;

private:
    Routine CallFishAnimation();
    static Routine CallFrogAnimation();
    static Routine CallEggAniamation();

    RoutineHandle fishLoop_;
    RoutineHandle frogLoop_;
    bool IsEggAnimationCalled = false;
    bool frogfaceanimationcalled = true;  // false while a face is on its way
    int soundnumber = 0;                  // of the last song that a fish sang
};

inline CreatureLooks& creatureLooks() { return record<CreatureLooks>(); }

}  // namespace puffmere
