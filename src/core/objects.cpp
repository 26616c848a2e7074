/*
 * Helpers for a single object or its whole tree, covering layers, layout, particles, visibility,
 * texts and sounds.
 */
#include "core/objects.h"

#include "core/sound_switches.h"
#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "locale/locale_text.h"

namespace puffmere {

void SetLayerRecursively(Target object, int layer) {
    object->layer = layer;
    for (const auto& child : object->childList()) SetLayerRecursively(*child, layer);
}

void ResetRectTransform(Target object) {
    // The anchors span the parent from corner to corner, and the size is what is added to that
    // span, so 0 makes both rectangles equal.
    object->anchorMin = Vec2(0);
    object->anchorMax = Vec2(1);
    object->pivot = Vec2(0.5f);
    object->size = Vec2(0);
    object->position = Vec3(0);
    object->scale = Vec2(1);
}

void SetEmissionZeroRecursively(Target object) {
    for (const Ref<Particles>& particles : object->all<Particles>()) particles->stop();
}

bool IsVisibleFrom(const Graphic& graphic, const Camera& camera) {
    // Brings the graphic's own bounds into world space, where the camera's rectangle lies. An
    // overlap is enough, so a graphic that is partly in view counts as visible.
    return graphic.object().worldTransform().bounds(graphic.bounds()).overlaps(camera.visibleRect());
}

void SetTextWithId(Target text, std::string_view id) { SetFormattedTextWithId(text, id, {}); }

void SetFormattedTextWithId(Target text, std::string_view id, std::vector<TextFormation> replacements) {
    if (auto* localised = text->tryGet<LocaleText>()) localised->SetLocaleFormattedTextID(id, std::move(replacements));
}

void audio_playOneShot(Ref<Object> object, std::string_view clip) {
    if (object && sounds().isSoundEnabled() && !clip.empty()) audio::play(clip);
}

}  // namespace puffmere
