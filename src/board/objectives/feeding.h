// The pieces that collect on the board itself: colour blasts and chargers take balloons, and locks take keys. Their
// counters fall when a copy sets out, and their labels when it lands.
#pragma once

#include "board/record.h"
#include "level/colour.h"

namespace puffmere {

// A plane is worth its number, and any other piece one.
int unitsOf(const Piece& piece);

// 0 while a lock is whole, and one more for each quarter of its keys.
constexpr int lockCracks(int total, int left) {
    return total < 1 ? 0 : static_cast<int>(std::clamp<std::int64_t>((std::int64_t{total} - left) * 4 / total, 0, 3));
}

class Feeding : public Record {
public:
    // Each of the piece's units goes to the fullest colour blast and to the fullest charger of its colour, once a step.
    void feedFrom(Ref<Piece> piece);
    // A key has reached the lock.
    void destroyCandiesForLock(Ref<Piece> lock);

    void beforeStep() override;

private:
    void feedColourBlast(const Piece& food, Ref<Piece> blast, bool visible);
    void feedCharger(const Piece& food, Ref<Piece> charger, bool visible);
    void destroyCandiesForColorBlast(Ref<Piece> blast, Colour colour, Vec3 place);

    PieceList fed_;
    int chargerFlights_ = 0;
    bool splashDone = false;
};

inline Feeding& feeding() { return record<Feeding>(); }

}  // namespace puffmere
