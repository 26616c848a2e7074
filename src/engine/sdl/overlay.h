// Something that draws over the game's picture and sees the window's events first, such as an immediate-mode GUI.
#pragma once

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

class Renderer;

class Overlay {
public:
    // Null for none. It must stay alive until it is replaced.
    static inline Overlay* current = nullptr;

    virtual ~Overlay() = default;
    // True keeps the event from the game.
    virtual bool takes(const SDL_Event& event) = 0;
    // The renderer has the game's atlas pages, for pictures.
    virtual void draw(SDL_Window* window, Renderer& renderer) = 0;
};

}  // namespace engine
