// The core of the engine in one include. Drawing, sound, widgets and storage have headers of their own.
#pragma once

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/run_state.h"
#include "engine/core/standard.h"
#include "engine/core/time.h"
#include "engine/routine/routine.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/templates.h"
#include "engine/tween/tween.h"
