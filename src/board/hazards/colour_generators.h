// The bottles that spray their colour when they are hit.
#pragma once

#include "board/record.h"

namespace puffmere {

class ColourGenerators : public Record {
public:
    Routine checkForColorGenerator();

    WorkList<BlockManager*> affectedColorGenerator;
};

inline ColourGenerators& colourGenerators() { return record<ColourGenerators>(); }

}  // namespace puffmere
