// The demonstrations that a stage can play.
#pragma once

#include "tutorials/demos/demo_stage.h"

namespace puffmere::demos {

// One move each, in a loop of four seconds.
Demo jelly();
Demo wire();
Demo slime();

// Two moves beside a bug, the second of which sends it off.
Demo goodBug();
Demo badBug();

}  // namespace puffmere::demos
