/*
 * Turns markup into keyframe clips and moves values between their tracks and objects. `readClips`
 * builds each clip from its tracks and cues, keeping the keys of a track in order of time;
 * `Track::at` relies on that order to sample a value, which `writeTo` then applies. A value
 * travels as four floats or a sprite pointer, so that one path serves every property. Clips from
 * files are kept by path and shared until a new process starts over.
 */
#include "engine/render/clip.h"

#include "engine/audio/audio.h"
#include "engine/core/paths.h"
#include "engine/core/run_state.h"
#include "engine/core/text.h"
#include "engine/render/atlas.h"
#include "engine/render/picture.h"

namespace engine {
namespace {

using Property = Track::Property;

// `readTracks` walks this table, so the tracks of one element come in this order, however its
// attributes are written.
constexpr std::pair<std::string_view, Property> properties[] = {
    {"position", Property::Position},
    {"x", Property::X},
    {"y", Property::Y},
    {"scale", Property::Scale},
    {"rotation", Property::Rotation},
    {"tint", Property::Tint},
    {"alpha", Property::Alpha},
    {"fill", Property::Fill},
    {"sprite", Property::Sprite},
    {"active", Property::Active},
};

// Parts are trimmed and blank ones dropped, so "a; ;b" gives two. They are views into `text`,
// which has to outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(separator), text.size());
        if (const std::string_view part = trim(text.substr(0, end)); !part.empty()) parts.push_back(part);
        // The last part has no separator after it, so the step past one is capped at what is left.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return parts;
}

// Also takes the flag of an active key, as 1 or 0; `writeTo` reads it back from x alone.
Vec4 numbersOf(float number) { return Vec4(number); }
Vec4 numbersOf(Vec2 pair) { return {pair, 0, 0}; }
Vec4 numbersOf(const Rgba& colour) { return {colour.r, colour.g, colour.b, colour.a}; }

template <class T>
bool parseAs(std::string_view text, Track::Value& value) {
    T parsed{};
    if (!parseValue(text, parsed)) return false;
    value.numbers = numbersOf(parsed);
    return true;
}

// A key is an optional time with a colon, a value and an optional ease. Without a colon the time
// stays as the caller set it. In "0.5: 10 20" the time is 0.5, and as "20" names no ease, both
// numbers remain the value.
bool parseKey(std::string_view text, Property property, const Markup& element, Track::Key& key) {
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        if (!parseValue(trim(text.substr(0, colon)), key.time)) return false;
        text = trim(text.substr(colon + 1));
    }
    const std::size_t lastWord = text.rfind(' ');
    if (lastWord != std::string_view::npos && parseValue(text.substr(lastWord + 1), key.ease)) {
        text = trim(text.substr(0, lastWord));
    }
    switch (property) {
        case Property::Position:
        case Property::Scale: return parseAs<Vec2>(text, key.value);
        case Property::Tint: return parseAs<Rgba>(text, key.value);
        case Property::Active: return parseAs<bool>(text, key.value);
        case Property::Sprite: key.value.sprite = atlas::require(text, &element); return true;
        default: return parseAs<float>(text, key.value);
    }
}

void readTracks(const Markup& element, Ease clipEase, Clip& clip) {
    const std::string path = element.get("path");
    const Ease ease = element.get("ease", clipEase);
    for (const auto& [attribute, property] : properties) {
        // Kept in a local because the parts from `split` point into it.
        const std::string keys = element.get(attribute);
        Track track{path, property, {}};
        for (const std::string_view text : split(keys, ';')) {
            Track::Key key{.ease = ease};
            // A key earlier than the last one kept is dropped with a complaint. One at the same
            // time is allowed and makes a jump: with keys at 0, 1 and 1, sampling at 1 passes both
            // and gives the last.
            if (!parseKey(text, property, element, key) || (!track.keys.empty() && key.time < track.keys.back().time)) {
                element.complain(fmt::format("\"{}\" is no key of {} here", text, attribute));
                continue;
            }
            track.keys.push_back(key);
            clip.length = std::max(clip.length, key.time);
        }
        // A track is kept only with at least one key, which `at` and `holdsOneValue` need when
        // they take the first.
        if (!track.keys.empty()) clip.tracks.push_back(std::move(track));
    }
}

void readCue(const Markup& element, Clip& clip) {
    Clip::Cue cue{element.get("time", 0.f), {}, element.tag == "sound"};
    cue.isSound ? audio::read(element, "name", cue.name) : element.read("name", cue.name);
    clip.length = std::max(clip.length, cue.time);
    clip.cues.push_back(std::move(cue));
}

// Names may hold spaces, so a list with a comma is split at its commas only.
std::vector<std::string> readNames(const Markup& element, std::string_view attribute) {
    const std::string text = element.get(attribute);
    const auto names = split(text, text.find(',') != std::string::npos ? ',' : ' ');
    // Copied into strings, since the views end with the local `text`.
    return {names.begin(), names.end()};
}

// Without easing between keys, so that it writes each key's value exactly.
bool holdsOneValue(const Track& track) {
    const auto same = [&](const Track::Key& key) {
        const Track::Value& first = track.keys.front().value;
        return key.value.numbers == first.numbers && key.value.sprite == first.sprite;
    };
    const bool stepped = track.property == Property::Sprite || track.property == Property::Active;
    // Two equal keys of a blended property still count as moving; only sprites and active flags
    // can hold one value over several keys.
    return track.keys.size() == 1 || (stepped && std::ranges::all_of(track.keys, same));
}

Clip readClip(const Markup& element) {
    Clip clip{.name = element.get("name"), .origin = element.origin};
    element.read("loop", clip.loop);
    element.read("hold", clip.hold);
    element.read("manual", clip.manual);
    element.read("while", clip.flag);
    element.read("next", clip.next);
    clip.triggers = readNames(element, "on");
    clip.from = readNames(element, "from");
    const Ease ease = element.get("ease", Ease::InOutSine);
    for (const Markup& child : element.children) {
        if (child.tag == "track") {
            readTracks(child, ease, clip);
        } else if (child.tag == "event" || child.tag == "sound") {
            readCue(child, clip);
        } else {
            child.complain("a clip holds tracks, events and sounds");
        }
    }
    // Read after the children, so that a length given outright replaces the one that the keys and
    // cues stretched.
    element.read("length", clip.length);
    // Cues at the same moment keep the order of the file.
    std::ranges::stable_sort(clip.cues, {}, &Clip::Cue::time);
    for (const Track& track : clip.tracks) {
        if (holdsOneValue(track)) continue;
        // Tracks moving over 0.2 to 0.6 and 0.5 to 1 give a span of 0.2 to 1. If none moves, the
        // start stays at infinity and the end at minus infinity, which the test for `still` below
        // recognises.
        clip.movesFrom = std::min(clip.movesFrom, track.keys.front().time);
        clip.movesUntil = std::max(clip.movesUntil, track.keys.back().time);
    }
    clip.still = clip.cues.empty() && clip.movesFrom > clip.movesUntil;
    return clip;
}

// The cast is unchecked: `part` has to be null or what `partOf` returned for this property and
// object.
template <class T>
T& partAs(Object& object, Component* part) {
    return part ? static_cast<T&>(*part) : object.get<T>();
}

}  // namespace

Track::Value Track::at(float time, std::size_t& next) const {
    // The time starts as NaN, which equals nothing, so the first call always searches. A repeated
    // time leaves `next` as it was, which the check below allows for.
    if (time == lastTime) return lastValue;
    // Searches from the start again when time has gone back before the key last passed, as when a
    // clip loops, or when the index lies beyond the keys.
    if (next > keys.size() || (next > 0 && keys[next - 1].time > time)) next = 0;
    while (next < keys.size() && keys[next].time <= time) ++next;
    lastTime = time;
    if (next == 0) return lastValue = keys.front().value;
    const Key& from = keys[next - 1];
    // After the last key its value holds, and sprites and active flags switch at their keys with
    // no blend.
    if (next == keys.size() || property == Property::Sprite || property == Property::Active) {
        return lastValue = from.value;
    }
    const Key& to = keys[next];
    // The search stopped at a key later than `time`, so the divisor is above zero. With linear
    // ease, keys of 10 at 1 and 20 at 3 give a part of 0.5 at time 2, and so 15.
    const float part = eased(to.ease, (time - from.time) / (to.time - from.time));
    return lastValue = {glm::mix(from.value.numbers, to.value.numbers, part)};
}

Component* Track::partOf(const Object& object) const {
    switch (property) {
        case Property::Tint: return &object.get<Tintable>();
        case Property::Fill:
        case Property::Sprite: return &object.get<Picture>();
        default: return nullptr;
    }
}

// Tint, fill and sprite read through `part` without looking it up, so it has to come from
// `partOf`; the other properties ignore it.
Track::Value Track::readFrom(const Object& object, const Component* part) const {
    switch (property) {
        case Property::Position: return {numbersOf(Vec2(object.position))};
        case Property::X: return {numbersOf(object.position.x)};
        case Property::Y: return {numbersOf(object.position.y)};
        case Property::Scale: return {numbersOf(object.scale)};
        case Property::Rotation: return {numbersOf(object.rotation)};
        case Property::Tint: return {numbersOf(static_cast<const Tintable*>(part)->tint)};
        case Property::Alpha: return {numbersOf(object.opacity)};
        case Property::Fill: return {numbersOf(static_cast<const Picture*>(part)->fill)};
        case Property::Sprite: return {.sprite = static_cast<const Picture*>(part)->frame()};
        case Property::Active: return {numbersOf(object.activeSelf())};
    }
    return {};
}

void Track::writeTo(Object& object, Component* part, const Value& value) const {
    const Vec4& n = value.numbers;
    switch (property) {
        case Property::Position: object.setXY(n); break;
        case Property::X: object.position.x = n.x; break;
        case Property::Y: object.position.y = n.x; break;
        case Property::Scale: object.scale = n; break;
        case Property::Rotation: object.rotation = n.x; break;
        case Property::Tint: partAs<Tintable>(object, part).tint = {n.r, n.g, n.b, n.a}; break;
        case Property::Alpha: object.opacity = n.x; break;
        case Property::Fill: partAs<Picture>(object, part).fill = n.x; break;
        case Property::Sprite: partAs<Picture>(object, part).setFrame(value.sprite); break;
        case Property::Active: object.setActive(n.x != 0); break;
    }
}

// A child of another kind is complained of and skipped, and the remaining clips are still read.
Clips readClips(const Markup& parent) {
    Clips clips;
    for (const Markup& child : parent.children) {
        if (child.tag == "clip") {
            clips.push_back(std::make_shared<Clip>(readClip(child)));
        } else {
            child.complain("only clips belong here");
        }
    }
    return clips;
}

namespace {

// A map's entries stay where they are when others are added, so the references that `sharedClips`
// returns last until it is cleared.
std::map<std::string, Clips> knownClips;

// Their sprites point into the atlas, which a new process over other content reads anew: the files are read again
// with it.
const StartsOver knownClipsStartOver{[] { knownClips.clear(); }, Reach::Process};

}  // namespace

const Clips& sharedClips(const std::string& path) {
    // The entry is made before the file is loaded, so a path that fails to load keeps an empty
    // list and is not tried again at the next request.
    const auto [entry, isNew] = knownClips.try_emplace(path);
    if (!isNew) return entry->second;
    if (const auto file = Markup::load(contentFolder() / "clips" / (path + ".xml"))) {
        entry->second = readClips(*file);
        file->complainOfUnread();
    }
    return entry->second;
}

}  // namespace engine
