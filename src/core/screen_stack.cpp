/*
 * Keeps the names of open screens and shows or removes their objects, two jobs that callers must
 * pair themselves. Spawning looks for an active object of the same name first, so a swap has to
 * retire the old screen before it spawns the next.
 */
#include "core/screen_stack.h"

#include "core/game_controller.h"
#include "core/loading_bar.h"

namespace puffmere {

ScreenStack& screens() {
    static PerRun<ScreenStack> stack;
    return *stack;
}

void ScreenStack::PushScreen(std::string_view name) {
    if (std::ranges::find(stack_, name) != stack_.end()) return;
    stack_.emplace_back(name);
    windows().OnScreenStatusUpdatedEventBannerAds.raise(true, std::string(name));
}

std::string ScreenStack::PopScreeen() {
    std::string top = PeekScreenName();
    if (!stack_.empty()) stack_.pop_back();
    return top;
}

Ref<Object> ScreenStack::SpawnUIScreen(std::string_view name, Duplicates duplicates) {
    if (name.empty() || (duplicates == Duplicates::Refuse && Object::findActive(name))) return nullptr;
    const std::string path = fmt::format("Prefabs/Screens/{}", name);
    // The level returns here, before the overlay code, so its callers raise the overlay themselves
    // if they want one.
    if (name == screenNames::level) return instantiate(path);

    const bool isResult = name != screenNames::title && name != screenNames::map;
    if (overlay) overlay->show(1, isResult ? LoadingBar::Look::Balloons : LoadingBar::Look::Splash);
    Object& screen = spawn(path, UIPool);
    screen.moveToFront();
    return screen;
}

void ScreenStack::DespawnUIScreen(Ref<Object> screen) {
    if (screen) despawn(screen);
}

void ScreenStack::ShowLoadingScreen(float seconds) {
    if (overlay) overlay->show(seconds);
}

void ScreenStack::LoadEpisodeScreenFromGameplay() {
    ShowLoadingScreen(2);
    // The map is spawned but not pushed: with title, map and level stacked, popping the level
    // leaves the map on top.
    controller().afterReal(0.5f, [this] {
        DespawnUIScreen(Object::findActive(PopScreeen()));
        SpawnUIScreen(screenNames::map);
    });
}

void ScreenStack::restartGamePlay() {
    DespawnUIScreen(Object::findActive(screenNames::level));
    // The old level goes at the end of this frame.
    controller().afterReal(Time::step, [this] {
        // Spawned in the same frame, the new level could be refused because the old one still
        // bears its name.
        SpawnUIScreen(screenNames::level);
        PushScreen(screenNames::level);
    });
}

}  // namespace puffmere
