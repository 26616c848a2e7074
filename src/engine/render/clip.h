// Keyframe clips, as read from templates and clip files. docs/drawing.md describes the format.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/markup.h"
#include "engine/tween/ease.h"

namespace engine {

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

    Value at(float time) const;
    // Both throw if the object lacks the component that the property belongs to.
    Value readFrom(const Object& object) const;
    void writeTo(Object& object, const Value& value) const;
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
};

using Clips = std::vector<std::shared_ptr<const Clip>>;

// The <clip> children of an element.
Clips readClips(const Markup& parent);
// Those of the file clips/PATH.xml, read once.
const Clips& sharedClips(const std::string& path);

}  // namespace engine
