// Sends draw lists to the graphics card, loading atlas pages as they are first needed.
#pragma once

#include <map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/sdl/handle.h"

namespace engine {

class Renderer {
public:
    // Throws if the window cannot be drawn to.
    Renderer(SDL_Window* window, bool vsync);

    // Clears the target, and draws the list scaled into `area` of it.
    void draw(const DrawList& list, const SDL_Rect& area);
    SDL_Renderer* get() const { return renderer_.get(); }

private:
    struct Page {
        Texture texture;
        Vec2 size{1, 1};
    };

    const Page& page(TextureId id);
    Page load(TextureId id);
    void addMipmaps(SDL_Texture* texture);
    void uploadNewGlyphs();

    Handle<SDL_Renderer, SDL_DestroyRenderer> renderer_;
    std::map<TextureId, Page> pages_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine
