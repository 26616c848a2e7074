/*
 * Plays one clip at a time by writing its tracks' values into the objects below. Whatever changes
 * the clip goes through enter, which puts back what the left clip had changed, binds the new
 * tracks to their targets, poses them and tells the listeners. From then on animate moves the time
 * on, and advance poses, gives out the cues that are due and ends or repeats the pass. Listeners
 * may start another clip in the middle of that, so run_ goes up with each enter, and advance
 * compares it before it goes on.
 */
#include "engine/render/animator.h"

#include "engine/audio/audio.h"

namespace engine {
namespace {

// Sixty float steps fall a hair short of a second.
constexpr float timeTolerance = 1e-4f;

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

}  // namespace

REGISTER_COMPONENT(Animator);

Animator::Animator(const std::string& clipsPath) {
    if (!clipsPath.empty()) clips_ = sharedClips(clipsPath);
}

// The clips of a template, read once for all the objects built from it, so that those which play a clip at the same
// moment share its poses.
struct Animator::Settings {
    float speed;
    Clock clock;
    std::optional<std::string> start;
    Clips clips;
};

void Animator::configure(const Markup& markup) {
    if (const auto* read = markup.reading.as<Settings>()) {
        speed = read->speed;
        clock = read->clock;
        start_ = read->start;
        clips_ = read->clips;
        return;
    }
    markup.read("speed", speed);
    markup.read("clock", clock, {{"game", Clock::Game}, {"real", Clock::Real}});
    markup.read("start", start_);
    clips_ = readClips(markup);
    // The markup's own clips come before those of the files. As find takes the first of a name, an
    // own clip hides a file's clip of the same name.
    for (const std::string& path : markup.get<std::vector<std::string>>("clips")) {
        std::ranges::copy(sharedClips(path), std::back_inserter(clips_));
    }
    const auto check = [&](const std::string& name) {
        if (!name.empty() && !find(name)) markup.complain(fmt::format("there is no clip \"{}\"", name));
    };
    check(start_.value_or(""));
    // At the end of a pass an unknown next would just be a null clip, which stops the animator
    // without a word, so it is complained of here.
    for (const auto& clip : clips_) check(clip->next);
    markup.reading.keep(Settings{speed, clock, start_, clips_});
}

const Clip* Animator::find(std::string_view name) const {
    const auto found = std::ranges::find(clips_, name, &Clip::name);
    return found != clips_.end() ? found->get() : nullptr;
}

const Clip* Animator::require(std::string_view name) const {
    const Clip* clip = find(name);
    if (!clip) reportError("{} has no clip \"{}\"", object().path(), name);
    return clip;
}

// A written start decides alone, even when it names no clip. Otherwise the first clip that nothing
// else is meant to start is taken, and null means that the animator rests.
const Clip* Animator::startClip() const {
    if (start_) return find(*start_);
    for (const auto& clip : clips_) {
        if (!clip->manual && clip->triggers.empty() && clip->flag.empty()) return clip.get();
    }
    return nullptr;
}

bool Animator::has(std::string_view name) const {
    return find(name) || std::ranges::any_of(clips_, [&](const auto& clip) { return contains(clip->triggers, name); });
}

const std::string& Animator::current() const {
    static const std::string none;
    return clip_ ? clip_->name : none;
}

// Both axes go into one span. The first value found replaces the 1 and 1, so linear keys of 2 and
// 3 give 2 to 3, not 1 to 3.
Span Animator::scaleSpan(std::string_view path) const {
    Span span{1, 1};
    bool found = false;
    const auto take = [&](float least, float most) {
        span = found ? Span{std::min(span.least, least), std::max(span.most, most)} : Span{least, most};
        found = true;
    };
    for (const auto& clip : clips_) {
        for (const Track& track : clip->tracks) {
            if (track.path != path || track.property != Track::Property::Scale) continue;
            for (std::size_t key = 0; key < track.keys.size(); ++key) {
                const Vec4 to = track.keys[key].value.numbers;
                // No easing leads to the first key, so it counts as a way from itself to itself.
                const Vec4 from = key > 0 ? track.keys[key - 1].value.numbers : to;
                for (const int axis : {0, 1}) {
                    const Span way = easedSpan(track.keys[key].ease, from[axis], to[axis]);
                    take(way.least, way.most);
                }
            }
        }
    }
    return span;
}

float Animator::length(std::string_view name) const {
    const Clip* clip = require(name);
    return clip ? clip->length : 0;
}

void Animator::play(std::string_view name, Looping looping) {
    if (const Clip* clip = require(name)) enter(clip, looping);
}

// The first clip in order that has the trigger and may follow the current one starts. A trigger
// that is known but not allowed from here does nothing; a name that is no trigger is played as a
// clip.
void Animator::trigger(std::string_view name) {
    bool known = false;
    for (const auto& clip : clips_) {
        if (!contains(clip->triggers, name)) continue;
        if (clip->from.empty() || contains(clip->from, current())) return enter(clip.get());
        known = true;
    }
    if (!known) play(name);
}

void Animator::setFlag(std::string_view flag, bool on) {
    const auto found = std::ranges::find(clips_, flag, &Clip::flag);
    if (found == clips_.end()) return reportError("{} has no clip for the flag \"{}\"", object().path(), flag);
    const Clip* clip = found->get();
    if (on && clip_ != clip) enter(clip);
    // Switching a flag off matters just while its clip is the current one; another clip that has
    // taken over meanwhile plays on.
    if (!on && clip_ == clip) enter(clip->next.empty() ? startClip() : find(clip->next));
}

void Animator::stop() { enter(nullptr); }
void Animator::rewind() { enter(startClip()); }

void Animator::onEnable() {
    if (rewindWhenEnabled_) return rewind();
    if (playing()) pose();
}

// If the object itself went inactive, the next enabling starts over; if just this component was
// switched off, the clip goes on where it stood.
void Animator::onDisable() { rewindWhenEnabled_ = !object().active(); }

void Animator::enter(const Clip* clip, Looping looping) {
    // The rest values must be back before bind reads the new ones, or the new clip would take the
    // old pose for its rest. A clip that holds skips this, and its pose becomes that rest.
    const std::vector<Binding> left = std::exchange(bindings_, {});
    if (clip_ && !clip_->hold) {
        for (const Binding& binding : left) {
            if (binding.target) binding.track->writeTo(*binding.target, binding.part.get(), binding.rest);
        }
    }
    ++run_;
    clip_ = clip;
    time_ = 0;
    posedAt_ = std::numeric_limits<float>::quiet_NaN();
    nextCue_ = 0;
    ended_ = rewindWhenEnabled_ = false;
    if (!clip) return;
    looping_ = looping == Looping::AsWritten ? clip->loop : looping == Looping::Yes;
    wake(animatePass);
    bind();
    if (live()) pose();
    // Raised last, when the state is complete, because a listener may call play from here.
    entered.raise(clip->name);
}

void Animator::bind() {
    for (const Track& track : clip_->tracks) {
        if (const Ref<Object> target = track.path.empty() ? Ref<Object>(object()) : object().find(track.path)) {
            Component* part = track.partOf(*target);
            bindings_.push_back({&track, target, part, track.readFrom(*target, part)});
        } else {
            reportError("{}: {} has no child \"{}\"", clip_->origin, object().path(), track.path);
        }
    }
}

void Animator::pose() {
    // By index: switching an object on runs its components, which may start another clip.
    const float time = posedAt_ = time_ + timeTolerance;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Binding& binding = bindings_[i];
        const Track& track = *binding.track;
        if (Object* target = binding.target.get())
            track.writeTo(*target, binding.part.get(), track.at(time, binding.nextKey));
    }
}

void Animator::animate() {
    const float seconds = Time::delta(clock) * speed;
    if (playing() && seconds > 0) advance(seconds);
    // Until a clip starts. A still clip that loops, once posed, only ends passes that nobody hears of.
    if (!playing() || (looping_ && clip_->still && !completed.hasHandlers())) sleep(animatePass);
}

void Animator::advance(float seconds) {
    const int run = run_;
    const Clip& clip = *clip_;
    // With a length of 1, a time of 0.9 and a step of 0.25, the time stops at 1 for the pose and
    // the cues, and 0.15 is left for the next pass.
    const float overshoot = time_ + seconds - clip.length;
    time_ = std::min(time_ + seconds, clip.length);
    // Where the clip holds since its last pose, that pose stands as written.
    if (!clip.holdsBetween(posedAt_, time_ + timeTolerance)) pose();
    // The cues are taken to be in order of time, as the first that is not due ends the loop. The
    // index moves on before the listener is called, so it never touches the count of a clip
    // started there.
    while (run == run_ && nextCue_ < clip.cues.size() && clip.cues[nextCue_].time <= time_ + timeTolerance) {
        const Clip::Cue& cue = clip.cues[nextCue_++];
        if (cue.isSound) {
            audio::play(cue.name);
        } else {
            signalled.raise(cue.name);
        }
    }
    if (run != run_ || overshoot < -timeTolerance) return;

    ended_ = !looping_;
    if (looping_) {
        // An overshoot of 0.9 in a clip of 0.4 leaves 0.1, and completed is raised once however
        // many passes the step covered. A clip without length stays at 0, since fmod by zero gives
        // NaN.
        time_ = clip.length > 0 ? std::fmod(std::max(overshoot, 0.f), clip.length) : 0;
        nextCue_ = 0;
    }
    completed.raise(clip.name);
    // A listener's own choice of clip goes before the written next.
    if (run == run_ && ended_ && !clip.next.empty()) enter(find(clip.next));
}

}  // namespace engine
