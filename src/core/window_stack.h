// The open popups, front one on top, and their making and closing.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

enum class Duplicates { Refuse, Allow };

class WindowStack {
public:
    // With false and the name of a popup that was closed.
    Event<bool, const std::string&> OnScreenStatusUpdatedEvent;
    // With true and the name of a popup or screen being pushed, with false and the name of one being left.
    Event<bool, const std::string&> OnScreenStatusUpdatedEventBannerAds;

    // Makes a popup and pushes it. Gives nothing while an active object has the template's name.
    Ref<Object> open(std::string_view path, Duplicates duplicates = Duplicates::Refuse);
    // The same, giving the popup's script.
    template <class T>
    Ref<T> open(std::string_view path, Duplicates duplicates = Duplicates::Refuse) {
        const Ref<Object> popup = open(path, duplicates);
        return popup ? &popup->get<T>() : nullptr;
    }
    // Puts an object in front on the interface canvas, without pushing it. Objects of the world come from instantiate.
    Ref<Object> SpawnPrefabFromResources(std::string_view path, Duplicates duplicates = Duplicates::Refuse);
    // Does what open does.
    Ref<Object> LoadResolutionPauseScreen(std::string_view path, Duplicates duplicates = Duplicates::Refuse) {
        return open(path, duplicates);
    }
    // An object of the world, shown at once: no canvas, no test for a copy, no push.
    static Ref<Object> LoadPrefabFromResource(std::string_view path);

    // Takes a popup off the stack, tells the listeners, lets it shrink away and closes the gate for the usual time.
    void close(Ref<Object> popup);
    // The same without the gate and the events, so the map does not go on to its next popup.
    void dismiss(Ref<Object> popup);

    void PushWindow(Ref<Object> popup);
    // Leaves the popup on screen.
    Ref<Object> PopWindow();
    Ref<Object> PeekWindow() const;
    std::string PeekWindowName() const;
    bool empty() const { return !PeekWindow(); }
    bool contains(Ref<Object> popup) const;
    // Bottom first.
    std::vector<std::string> names() const;

private:
    std::vector<Ref<Object>> stack_;
};

WindowStack& windows();

// A control that a popup shows only while it is the front one, such as its close button: behind another popup it would
// stand beside the front one's as a second way out that takes no touch. Where its popup is not on the stack it shows.
class FrontWindowOnly : public Component {
protected:
    void lateUpdate() override;

private:
    bool behind_ = false;
    float opacity_ = 1;
};

}  // namespace puffmere
