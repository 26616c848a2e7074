// Plays keyframe clips on its object and those below it, one clip at a time. Disabled, it leaves the pose as it is.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/time.h"
#include "engine/render/clip.h"
#include "engine/scene/component.h"

namespace engine {

enum class Looping { AsWritten, No, Yes };

class Animator : public Component {
public:
    float speed = 1;
    Clock clock = Clock::Game;

    // Each gives a clip's name: when it starts, and at the end of each of its passes. A clip that loops and holds
    // still (its tracks keep one value each, and it signals nothing) is posed and then left while nobody listens for
    // its passes' end, so listen before it starts. Where a clip holds, before its tracks' first keys and after their
    // last, its pose is written once: write what a clip holds with nothing else.
    Event<const std::string&> entered;
    Event<const std::string&> completed;
    // The name of an <event> whose moment has come.
    Event<const std::string&> signalled;

    // With the clips of the file clips/PATH.xml.
    explicit Animator(const std::string& clipsPath = {});

    // These three count an error for a name that no clip knows. A clip starts at once, also if it is the current one.
    void play(std::string_view clip, Looping looping = Looping::AsWritten);
    void trigger(std::string_view triggerOrClip);
    void setFlag(std::string_view flag, bool on);
    // Leaves the current clip, undoing its pose.
    void stop();
    // Goes back to the clip that it starts with, if any.
    void rewind();

    bool has(std::string_view triggerOrClip) const;
    // Empty when there is none. A clip that has ended stays the current one.
    const std::string& current() const;
    bool playing() const { return clip_ && !ended_; }
    float time() const { return time_; }
    // The least and the most scale that any of its clips gives the object at that path, their easings' overshoots
    // included; 1 and 1 where none scales it.
    Span scaleSpan(std::string_view path) const;
    // At speed 1; 0 without a current clip.
    float length() const { return clip_ ? clip_->length : 0; }
    float length(std::string_view clip) const;

protected:
    void configure(const Markup& markup) override;
    void onEnable() override;
    void onDisable() override;
    void animate() override;

private:
    struct Settings;
    // Found once, as the clip starts.
    struct Binding {
        const Track* track;
        Ref<Object> target;
        Ref<Component> part;  // of the target, for a property of one of its components
        Track::Value rest;
        std::size_t nextKey = 0;
    };

    const Clip* find(std::string_view name) const;
    const Clip* require(std::string_view name) const;
    const Clip* startClip() const;
    void enter(const Clip* clip, Looping looping = Looping::AsWritten);
    void bind();
    void pose();
    void advance(float seconds);

    Clips clips_;
    std::optional<std::string> start_;
    const Clip* clip_ = nullptr;
    std::vector<Binding> bindings_;
    float time_ = 0;
    // The moment of the clip last posed, if it is still the clip.
    float posedAt_ = std::numeric_limits<float>::quiet_NaN();
    std::size_t nextCue_ = 0;
    // Listeners may start another clip at any moment; this tells the code that called them.
    int run_ = 0;
    bool looping_ = false;
    bool ended_ = false;
    bool rewindWhenEnabled_ = true;
};

}  // namespace engine
