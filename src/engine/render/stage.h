// The active objects as the eye meets them: placed, clipped and in drawing order. Painting and hit tests share it.
#pragma once

#include <vector>

#include "engine/render/grouping.h"

namespace engine {

struct Staged : Inherited {
    Object* object = nullptr;
};

// Every active object, in tree order.
std::vector<Staged> stageObjects();
// The same into a list that keeps its room from frame to frame.
void stageObjects(std::vector<Staged>& staged);

class Graphic;
// An enabled graphic or mask of a staged object, by the object's place in the list.
struct StagedPart {
    const Graphic* graphic;
    const Mask* mask;
    std::size_t object;
};
// The same, with the parts that painting needs, found while each object's components are at hand.
void stageObjects(std::vector<Staged>& staged, std::vector<StagedPart>& parts);

struct CanvasObject {
    Object* object;
    Transform toScreen;  // from the object's own space
    Rect clip;           // the part of the screen in which it can appear
    float opacity;
};

// Those on canvases, the front-most first; with `keep`, only those that it keeps, in the same order among themselves.
std::vector<CanvasObject> canvasObjectsFrontToBack(bool (*keep)(const Object&) = nullptr);

// The part of the screen that the clippers around an object leave to it.
Rect screenClip(Target target);
Rect clipOnScreen(const Rect& worldClip, const Transform& toScreen);

}  // namespace engine
