// What every file of the game starts from: the engine's core, with its names in reach. It is precompiled.
#pragma once

#include "engine/engine.h"

namespace puffmere {
using namespace engine;
}
