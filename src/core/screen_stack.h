// The names of the full screens that the player has come through, current one on top, and the showing of screens.
#pragma once

#include <algorithm>

#include "core/profile.h"
#include "core/window_stack.h"

namespace puffmere {

// A screen's name is that of its object and of its template in Prefabs/Screens/.
namespace screenNames {
inline constexpr std::string_view title = "MainScreen";
inline constexpr std::string_view map = "EpisodeScreen";
inline constexpr std::string_view level = "GamePlay";
inline constexpr std::string_view won = "LevelComplete";
inline constexpr std::string_view lost = "LevelFailed";
}  // namespace screenNames

// The result screens of the campaign's levels; those of the tournaments have names of their own.
constexpr bool isResultScreen(std::string_view name) { return name == screenNames::won || name == screenNames::lost; }

class LoadingBar;

// Showing and pushing are apart: a first game has the map on the stack before it was ever shown.
class ScreenStack {
public:
    // The main scene's parent of pooled screens, which lies behind every popup, and its loading overlay.
    Ref<Object> UIPool;
    Ref<LoadingBar> overlay;

    // A name that is on the stack already stays where it is.
    void PushScreen(std::string_view name);
    // Both are empty for an empty stack.
    std::string PopScreeen();
    std::string PeekScreenName() const { return stack_.empty() ? "" : stack_.back(); }
    // Bottom first.
    const std::vector<std::string>& names() const { return stack_; }
    // From a level's board until the player has left its result screen.
    bool playsALevel() const {
        return std::ranges::any_of(
            stack_, [](std::string_view name) { return name == screenNames::level || isResultScreen(name); });
    }

    // The level screen is made anew, in the world; any other comes from the pool onto the canvas, behind the overlay.
    // Gives nothing while an active object has that name.
    Ref<Object> SpawnUIScreen(std::string_view name, Duplicates duplicates = Duplicates::Refuse);
    void DespawnUIScreen(Ref<Object> screen);

    // While the overlay is up, this neither restarts nor changes it.
    void ShowLoadingScreen(float seconds);

    // Behind the overlay, swaps the current screen for the map. Ends a level of the event track.
    void LoadEpisodeScreenFromGameplay();
    // Plays session().LevelNo from its start.
    void restartGamePlay();

private:
    std::vector<std::string> stack_;
};

ScreenStack& screens();

}  // namespace puffmere
