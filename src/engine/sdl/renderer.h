// Sends draw lists to the graphics card, loading atlas pages ahead of need or when first drawn.
#pragma once

#include <map>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/sdl/handle.h"
#include "engine/sdl/page_decoder.h"

namespace engine {

class Renderer {
public:
    // Throws if the window cannot be drawn to.
    Renderer(SDL_Window* window, bool vsync, PageDecoder decoder = {});

    // Clears the target, and draws the list scaled into `area` of it.
    void draw(const DrawList& list, const SDL_Rect& area);
    // For when the graphics driver has lost what was drawn off screen: the still pictures are drawn anew.
    void forgetStills() {
        stills_.clear();
        softs_.clear();
    }
    // Sends a little more of what the decoder has ready: little enough to do in every frame.
    void loadAhead();
    SDL_Renderer* get() const { return renderer_.get(); }

    // An atlas page as the graphics card has it, loaded now if it was not. The texture is null if it cannot be.
    struct PageTexture {
        SDL_Texture* texture = nullptr;
        Vec2 size{1, 1};
        SDL_Texture* half = nullptr;  // the page at half size, measured in the same texels
    };
    // Texels of the whole page are those of the texture.
    PageTexture pageTexture(TextureId id) {
        const Page& found = page(id);
        return {found.texture.get(), found.size, found.half.get()};
    }

private:
    struct Page {
        Texture texture;
        // The page at half size, as a texture of its own that is measured in the whole page's texels, as a reduced
        // level is: a texture holds only what it shows, so that its texels lie where they did when the graphics
        // card chose between the two for each pixel, to the last bit.
        Texture half;
        Vec2 size{1, 1};     // of the whole page
        DecodedPage unsent;  // empty once the graphics card has it all
        int rowsSent = 0;
    };

    // A still picture as it was last drawn, at the window's size.
    struct StillPicture {
        Texture texture;
        glm::ivec2 size{0};
        std::uint64_t contents = 0;
    };

    void drawBatches(const DrawList& list, Vec2 scale, bool intoStill);
    // Gathers a batch's triangles, whose indices count from `first`, into groups of one size each, in the order in
    // which they are drawn.
    void gatherRuns(const DrawList& list, std::size_t first, std::span<const DrawList::Index> indices);
    // Draws the triangles of those indices, which count from `first`, from the texture.
    void drawTriangles(SDL_Texture* texture, std::size_t first, std::span<const DrawList::Index> indices,
                       const DrawList& list, bool scaled);
    void drawStill(const DrawList& list, int still, glm::ivec2 size);
    void drawSoft(const DrawList& list, int soft, glm::ivec2 size);
    // Makes the picture a target of that size, laid over the screen as it is or smoothly scaled up.
    void prepare(StillPicture& picture, glm::ivec2 size, bool smooth);
    // Draws into it, after clearing the boxes given in the list's own pixels, or all of it if none is given.
    void drawInto(StillPicture& picture, const DrawList& contents, std::span<const Rect> clear, Vec2 listSize);
    const Page& page(TextureId id);
    Page create(TextureId id);
    void sendBand(Page& page);
    void uploadNewGlyphs();

    PageDecoder decoder_;
    Handle<SDL_Renderer, SDL_DestroyRenderer> renderer_;
    std::map<TextureId, Page> pages_;
    std::vector<StillPicture> stills_;
    // Drawn anew in each frame that draws from them; `contents` holds the frame's number.
    std::vector<StillPicture> softs_;
    std::uint64_t frames_ = 0;
    // Told apart from the other renderers that take the letters' changes, such as a screenshot's beside the window's.
    const int serial_;
    // Each vertex's texel, and its position where the window scales the list, by its place in the list.
    std::vector<Vec2> texels_, positions_;
    std::vector<DrawList::Index> indices_, grouped_;
    // Triangles of one size that follow one another in a batch, from `begin` to before `end`, and the next run of
    // their group.
    struct Run {
        std::size_t begin = 0, end = 0;
        Rect box;
        int next = -1;
    };
    struct RunGroup {
        bool half = false;
        int firstRun = -1, lastRun = -1;
    };
    std::vector<Run> runs_;
    std::vector<RunGroup> groups_;
    std::vector<SDL_FRect> rects_;
};

}  // namespace engine
