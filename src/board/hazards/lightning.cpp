/*
 * Draws a bolt between two targets from cloned segments and bends it anew at each flicker.
 * throwLightning places the bolt and its end point, gives the strands enough segments for the
 * distance and starts crackle, which lets the bolt reach out, then fades and destroys it.
 */
#include "board/hazards/lightning.h"

#include "board/game_process.h"
#include "board/objectives/flight.h"

namespace puffmere {
namespace {

constexpr float segmentLength = 0.4f;
constexpr float jaggedness = 0.22f;
constexpr float overlap = 0.06f;
constexpr float flickerTime = 0.05f;
constexpr int reachingFlickers = 4;
constexpr int flickers = 12;
constexpr float fadeTime = 0.15f;

void stretch(Object& segment, Vec2 from, Vec2 to) {
    const Vec2 way = to - from;
    segment.setXY(from + way / 2.f);
    segment.rotation = degrees(std::atan2(way.y, way.x));
    // The segment lies centred between its points, and the overlap covers the joints where the
    // direction changes.
    segment.scale.x = glm::length(way) + overlap;
}

// A new zigzag from the strand's origin, of which only a share may show yet.
void zigzag(Object& strand, Vec2 end, float reach) {
    const int count = strand.childCount();
    // A unit vector across the bolt, so that swing is a plain distance; end must not be zero,
    // which has no direction.
    const Vec2 sideways = glm::normalize(Vec2(-end.y, end.x));
    Vec2 from{0};
    for (int index = 0; index < count; ++index) {
        const float along = static_cast<float>(index + 1) / static_cast<float>(count);
        // The last point does not swing, so every strand meets the end point exactly.
        const float swing = index + 1 == count ? 0 : decorRng().range(-jaggedness, jaggedness);
        const Vec2 to = end * along + sideways * swing;
        stretch(strand.child(index), std::exchange(from, to), to);
        strand.child(index).setActive(along <= reach);
    }
}

Routine crackle(Ref<Object> bolt) {
    const Vec2 end = bolt->child("endPoint").position;
    for (int flicker = 1; flicker <= flickers; ++flicker) {
        for (const Ref<Object>& strand : bolt->child("strands").children())
            zigzag(*strand, end, static_cast<float>(flicker) / reachingFlickers);
        // The share shown runs 0.25, 0.5, 0.75, 1, so the end point appears with the first
        // complete strand.
        bolt->child("endPoint").setActive(flicker >= reachingFlickers);
        co_await seconds(flickerTime);
    }
    fadeTo(bolt, 0, fadeTime).ease(Ease::Linear).thenDestroy();
}

}  // namespace

void throwLightning(Target from, Target to, const std::string& tint) {
    Object& bolt = instantiate("Effects/Hazards/Lightning", gameProcess()._Temp, {{"tint", tint}});
    bolt.setWorldPosition(inFlightPlane(from));
    Object& endPoint = bolt.child("endPoint");
    endPoint.setWorldXY(to->worldPosition());

    // A length of 1 gives 2.5, cut to 2, plus one: 3 segments. Even a length of 0 keeps one.
    const int segments = static_cast<int>(glm::length(Vec2(endPoint.position)) / segmentLength) + 1;
    for (const Ref<Object>& strand : bolt.child("strands").children()) {
        while (strand->childCount() < segments) strand->child(0).clone();
    }
    gameProcess().start(crackle(bolt));
}

}  // namespace puffmere
