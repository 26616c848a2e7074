// Small operations on objects and their trees.
#pragma once

#include "locale/text_formation.h"
#include "prelude/prelude.h"

namespace engine {
class Camera;
class Graphic;
}  // namespace engine

namespace puffmere {

// Also overrides the descendants that have a layer of their own.
void SetLayerRecursively(Target object, int layer);

// Makes an object fill its parent's rectangle exactly.
void ResetRectTransform(Target object);

// Stops every emitter in the tree; the particles in flight live on.
void SetEmissionZeroRecursively(Target object);

bool IsVisibleFrom(const Graphic& graphic, const Camera& camera);

// Both do nothing to a text that does not follow the language.
void SetTextWithId(Target text, std::string_view id);
void SetFormattedTextWithId(Target text, std::string_view id, std::vector<TextFormation> replacements);

// Once, for an object that is there, while effects are on. An empty clip plays nothing.
void audio_playOneShot(Ref<Object> object, std::string_view clip);

// An object is tagged by carrying a component of the type Tag. Descendants come depth first, in child order.
template <class Tag>
std::vector<Ref<Object>> GetChildrenWithTag(Target object) {
    std::vector<Ref<Object>> tagged;
    for (const Ref<Tag>& tag : object->all<Tag>()) {
        if (&tag->object() != &*object) tagged.emplace_back(tag->object());
    }
    return tagged;
}

template <class Tag>
Ref<Object> GetChildWithTag(Target object) {
    const auto tagged = GetChildrenWithTag<Tag>(object);
    return tagged.empty() ? nullptr : tagged.front();
}

// The object itself counts.
template <class Tag>
Ref<Object> GetParentWithTag(Target object) {
    const Tag* tag = object->inParents<Tag>();
    return tag ? &tag->object() : nullptr;
}

}  // namespace puffmere
