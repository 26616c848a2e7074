// The bottles that spray their colour when they are hit.
#pragma once

#include "board/record.h"
#include "level/colour.h"

namespace puffmere {

class ColourGenerators : public Record {
public:
    // Those that were hit act one after the other. The balloons that they change are listed for the cascade.
    Routine checkForColorGenerator();

    CellList affectedColorGenerator;

private:
    Routine spray(BlockManager* b);
    Routine recolour(Colour candyNo, int convertCount);

    CellList doneChanging;  // one generator does not paint over another's work
};

inline ColourGenerators& colourGenerators() { return record<ColourGenerators>(); }

}  // namespace puffmere
