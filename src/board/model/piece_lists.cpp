/*
 * Treats the separate lists as one, so that a piece can be taken off the board's books without
 * knowing its kind.
 */
#include "board/model/piece_lists.h"

namespace puffmere {

// A new list has to be entered here too, or forget would leave pieces in it. A spider can stand in
// two lists, so forget goes through them all.
std::vector<PieceList*> PieceLists::lists() {
    return {&colorBlastContainer,
            &surprisePowerCandyContainer,
            &TNTContainer,
            &allBombCounter,
            &LockContainer,
            &PowerChargerContainer,
            &DartContainer,
            &rainbowList,
            &bugContainer,
            &spiderContainer,
            &eggContainer,
            &bubbleFishContainer,
            &FrogObjects,
            &ingList,
            &objAList,
            &candyBagList,
            &movingUpObjectList,
            &movingDownObjectList,
            &StarObjects,
            &shellGenerators};
}

void PieceLists::forget(const Ref<Piece>& piece) {
    for (PieceList* list : lists()) list->remove(piece);
}

PieceList PieceLists::everyListed() {
    PieceList all;
    for (const PieceList* list : lists()) all.addAll(*list);
    return all;
}

}  // namespace puffmere
