// The walls between neighbouring cells.
#pragma once

#include "board/record.h"

namespace puffmere {

struct WallSetup;

struct StickManager {
    Ref<Object> _Stick;
    BlockManager* _FirstBlock = nullptr;
    BlockManager* _SecondBlock = nullptr;
    bool _Breakable = false;
    int _BreakCount = 1;  // hits left
    bool upright = true;  // its cells stand side by side

    bool joins(const BlockManager* a, const BlockManager* b) const {
        return (_FirstBlock == a && _SecondBlock == b) || (_FirstBlock == b && _SecondBlock == a);
    }
    void refreshLook() const;
};

class Walls : public Record {
public:
    void setUp(const LevelDocument& document) override;

    bool StickInbetween(const BlockManager* firstBlock, const BlockManager* secondBlock) const;
    // A level may set the same wall twice, and then it counts twice.
    int wallsBetween(const BlockManager* firstBlock, const BlockManager* secondBlock) const;
    bool hasWallBelow(const BlockManager* cell) const;
    // Whether the walls close the diagonal way into `emptyBlock` from its upper-left or upper-right neighbour.
    bool checkForStickBlock(const BlockManager* emptyBlock, const BlockManager* fillingBlock) const;

    // A wall that breaks is erased from it.
    std::vector<StickManager> groupOfStick;

private:
    void GenerateStick(const WallSetup& setup);
};

inline Walls& walls() { return record<Walls>(); }

}  // namespace puffmere
