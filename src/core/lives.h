// The player's lives, and the periods in which they are infinite. The refill countdown is the shop's.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

class Lives {
public:
    static constexpr int Full_Energy = 5;
    // What one play costs.
    static constexpr int EnergyDecuctionSlot = 1;

    Event<> OnEnergyUpdated;
    // The first life of a full set is about to be used: the refill countdown starts from here.
    Event<> OnRefillDue;

    int Energy() const;
    // Stores the count at once, so that a crash neither takes nor returns a life. Raises nothing.
    void setEnergy(int count);

    void DeductEnergy();
    // Both keep the count within a full set, and announce it.
    void EnergyPlus(int count);
    void UpdateEnergy() { EnergyPlus(0); }
    // Tells the map, shortly, that lives were refilled.
    void callEnergyRefilledPopUp();

    bool CheckForInfiniteEnergy();
    // Seconds left; 0 without a period, and negative from the call that finds it over.
    int GetInfinteEnergyEndTime();
    // Starts a period, or adds to the one that is running.
    void SetInfiteLife(float seconds);
    // Marks a first period as started, without giving it an end.
    void SetInfiniteEnergyTime();
};

Lives& lives();

}  // namespace puffmere
