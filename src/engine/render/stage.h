// The active objects as the eye meets them: placed, clipped and in drawing order. Painting and hit tests share it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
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

// The active objects that painting walks, as a flat list in tree order kept from frame to frame: taken from the tree
// again only along the objects reshaped since it was last taken (`Object::reshapedAt`), the rest copied as it was,
// and placed anew in each frame. Objects with nothing to draw below them are kept but not placed.
class StagedTree {
public:
    // An enabled graphic or mask of a placed object, by the object's place in the list.
    template <class Part>
    struct Of {
        const Part* part;
        std::uint32_t object;
    };
    // A graphic also says whether what covers it is worth cutting away, which its class answers once and for all, so
    // that painting need not ask it in every frame.
    struct OfGraphic {
        const Graphic* part;
        std::uint32_t object;
        bool cutWhereHidden;
    };
    // What a placed object takes over from those above it, as `Inherited` holds it, in half its room: its clip, canvas
    // and masking are numbers among the few that the frame's objects share. Painting reads it for each graphic, after
    // writing much else, so its size is much of what placing and painting cost in a busy frame.
    struct Placed {
        Transform world;
        float opacity;
        float depth;
        int order;
        int layer;
        std::uint32_t clip;    // among `clip()`, 0 for none
        std::uint32_t canvas;  // among `canvasCamera()`, 0 for none
        std::uint32_t masked;  // among `masked()`, 0 for none
        bool still;
    };

    // Brings the list up to the tree and places every object that draws something; true when the list was taken again,
    // so that its graphics may have changed.
    bool stage();
    // By their place in the list; only those that draw something are placed.
    const std::vector<Placed>& objects() const { return objects_; }
    const Rect* clip(const Placed& placed) const { return placed.clip ? &clips_[placed.clip] : nullptr; }
    bool onCanvas(const Placed& placed) const { return placed.canvas != 0; }
    const Camera* canvasCamera(const Placed& placed) const { return canvasCamera(placed.canvas); }
    const Camera* canvasCamera(std::uint32_t canvas) const { return canvases_[canvas].second; }
    const Masked* masked(const Placed& placed) const { return maskeds_[placed.masked]; }
    // A placed object as a walk of the tree stages it.
    Staged staged(std::uint32_t object) const;
    // In tree order.
    const std::vector<OfGraphic>& graphics() const { return graphics_; }
    const std::vector<Of<Mask>>& masks() const { return masks_; }

private:
    struct Entry {
        Object* object;
        std::uint32_t up;          // how far back its parent's entry lies; 0 at the top of the tree
        std::uint32_t span;        // its own entry and those of all below it
        std::uint32_t partsBelow;  // its own parts and those of all below it
        std::uint16_t groupings;   // its own enabled groupings, the first of its parts
        std::uint16_t drawn;       // its own enabled graphics and masks, which follow them
    };
    struct Part {
        enum class Kind : std::uint8_t { Grouping, Graphic, Mask };
        const Component* component;
        Kind kind;
        bool cutWhereHidden;  // of a graphic
    };
    // Where an object's entry and parts lay in the list taken before.
    struct Before {
        std::uint32_t entry, part;
    };
    void takeChildren(const Object& parent, std::uint32_t parentEntry, std::uint32_t from, std::uint32_t end,
                      std::uint32_t part);
    void take(Object& object, std::uint32_t parentEntry, std::optional<Before> before);
    void place(bool retaken);

    std::optional<std::uint64_t> takenAt_;
    std::vector<Entry> entries_, before_;
    std::vector<Part> parts_, partsBefore_;
    std::vector<Placed> objects_;
    // What placed objects share, each by its number; the first of each is none.
    std::vector<Rect> clips_;
    std::vector<std::pair<const Canvas*, const Camera*>> canvases_;
    std::vector<const Masked*> maskeds_;
    std::vector<OfGraphic> graphics_;
    std::vector<Of<Mask>> masks_;
};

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
