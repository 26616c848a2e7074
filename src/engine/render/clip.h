// Keyframe clips, as read from templates and clip files. docs/drawing.md describes the format.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/markup.h"
#include "engine/tween/ease.h"

namespace engine {

class Component;
class Object;
struct SpriteFrame;

// One property of one object over time.
struct Track {
    enum class Property { Position, X, Y, Scale, Rotation, Tint, Alpha, Fill, Sprite, Active };
    struct Value {
        Vec4 numbers{0};
        const SpriteFrame* sprite = nullptr;
    };
    struct Key {
        float time = 0;
        Value value;
        Ease ease = Ease::Linear;  // of the way into this key
    };

    std::string path;
    Property property = Property::Position;
    std::vector<Key> keys;

    Value at(float time) const {
        std::size_t next = 0;
        return at(time, next);
    }
    // `next` is where the last search ended, the first key after its time: time mostly moves forward.
    Value at(float time, std::size_t& next) const;
    // The component that the property belongs to, or null for the object's own; throws if the object has none.
    Component* partOf(const Object& object) const;
    Value readFrom(const Object& object, const Component* part) const;
    // Without the part, it is looked for again.
    void writeTo(Object& object, Component* part, const Value& value) const;

    // The last value asked for: the objects built from one template at one moment play their clips in step.
    mutable float lastTime = std::numeric_limits<float>::quiet_NaN();
    mutable Value lastValue;
};

struct Clip {
    // An event for the animator's listeners, or a sound.
    struct Cue {
        float time = 0;
        std::string name;
        bool isSound = false;
    };

    std::string name;
    std::string origin;
    float length = 0;
    bool loop = false;
    bool hold = false;    // its last pose stays when another clip follows
    bool manual = false;  // never the clip to start with
    std::vector<std::string> triggers;
    std::vector<std::string> from;
    std::string flag;
    std::string next;
    std::vector<Track> tracks;
    std::vector<Cue> cues;  // in order of time
    // Its tracks change only from the one to the other: before, each holds its first key's value, and after, its last.
    float movesFrom = std::numeric_limits<float>::infinity();
    float movesUntil = -std::numeric_limits<float>::infinity();
    // No track changes and nothing is signalled: once posed, it has nothing more to do.
    bool still = false;

    // Whether its pose is the same at both moments.
    bool holdsBetween(float from, float to) const {
        return (from < movesFrom && to < movesFrom) || (from >= movesUntil && to >= movesUntil);
    }
};

using Clips = std::vector<std::shared_ptr<const Clip>>;

// The <clip> children of an element.
Clips readClips(const Markup& parent);
// Those of the file clips/PATH.xml, read once for each process.
const Clips& sharedClips(const std::string& path);

}  // namespace engine
