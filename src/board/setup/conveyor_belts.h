// The look of the conveyors: a belt under their cells, a bar of lights at their start, and a glow that runs along them.
#pragma once

#include "board/record.h"

namespace puffmere {

struct ConveyorSetup;

class ConveyorBelts : public Record {
public:
    void onBoardBuilt() override;

    // Of the level's n-th conveyor; null if its line has only gaps.
    Ref<Object> lights(std::size_t conveyor) const { return belts_.at(conveyor).lights; }

private:
    struct Belt {
        float rotation = 0;
        std::vector<Ref<Object>> grounds;  // in the direction of travel; null at a gap
        Ref<Object> lights;
    };

    static Belt layBelt(const ConveyorSetup& conveyor);
    static void light(const Belt& belt, std::ptrdiff_t position, std::string_view sprite);
    Routine movingRowAnimation();
    static Routine animateThisLine(Belt belt);

    std::vector<Belt> belts_;
};

inline ConveyorBelts& conveyorBelts() { return record<ConveyorBelts>(); }

}  // namespace puffmere
