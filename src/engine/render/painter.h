// What graphics draw with: it takes polygons to the screen, clips them, cuts their holes and batches what is left.
#pragma once

#include <array>
#include <cmath>
#include <span>

#include "engine/render/batcher.h"
#include "engine/render/polygon.h"

namespace engine {

class Graphic;

// Whether a pixel of the triangle spans so many texels along the screen's x or y that its page is better sampled at
// half size, where full size sparkles: more than about 2.7. The sign of the texels' x does not change the answer.
bool spansManyTexels(const DrawList::Vertex& a, const DrawList::Vertex& b, const DrawList::Vertex& c);

class Painter {
public:
    // All in screen pixels.
    struct Setting {
        Transform localToScreen;
        Transform worldToScreen;
        Rect clip;
        std::span<const Hole> holes;
        float opacity = 1;
        bool additive = false;
        // Boxes that opaque graphics drawn later fill wholly: what lies under them is left out.
        std::span<const Rect> covers;
    };

    // Empties the list for a new frame. What the painter and the list hold keeps its room from frame to frame.
    void start(DrawList& list);
    // Each graphic's polygons are batched together.
    void begin(const Setting& setting) {
        batcher_.close();
        setting_ = setting;
    }
    // Until the next graphic, positions are the world's instead of the object's own.
    void useWorldSpace() { setting_.localToScreen = setting_.worldToScreen; }
    // Until the next graphic or the next call, positions are those of a space placed so in the world: the parts that
    // a graphic draws as its own, each where its object stands.
    void useSpace(const Transform& toWorld) { setting_.localToScreen = setting_.worldToScreen * toWorld; }
    // A polygon as a graphic gives it, in its object's own space.
    struct Shape {
        TextureId texture;
        Polygon corners;
    };
    // The polygons that a graphic draws as it stands, in its object's own space and in their order, bands as their
    // quads: what another graphic may take once and draw as its own in every frame, where it would cost more to ask.
    // A text's letters are those of the size on the screen that a placing of those axes gives.
    static void record(const Graphic& graphic, std::vector<Shape>& shapes, const Transform& axes = {});
    float pixelsPerUnit() const;
    float opacity() const { return setting_.opacity; }
    // How positions go to the screen now.
    const Transform& placing() const { return setting_.localToScreen; }
    bool canSee(const Rect& area) const { return setting_.localToScreen.bounds(area).overlaps(setting_.clip); }

    void draw(TextureId texture, std::span<const Corner> polygon);
    // A polygon kept to be drawn frame after frame, as a recorded shape is, with its corners' colours as bytes at the
    // opacity that it was last drawn at: drawn as `draw` draws its corners, with less to do for each while the opacity
    // stays the same.
    struct Prepared {
        TextureId texture = noTexture;
        Polygon corners;
        std::vector<std::array<std::uint8_t, 4>> bytes;
        float opacity = -1;  // that the bytes are for
        bool seen = false;   // whether a corner shows at it
    };
    void draw(Prepared& shape);
    // The quads between two rows of corners, the one from outer[i], outer[i + 1], inner[i + 1] and inner[i] for each
    // i, as if each were drawn: a ring drawn so shares its corners, and takes half the vertices.
    void drawBand(TextureId texture, std::span<const Corner> outer, std::span<const Corner> inner);
    // Corners of one colour, each scaled by `scale` and placed by `place` on its way to the screen, as a particle's
    // are: a polygon, or a band whose outer row comes first. Drawn as `draw` and `drawBand` would, with less to do for
    // each corner.
    struct Placed {
        TextureId texture;
        Transform place;
        std::span<const Vec2> points;
        std::span<const Vec2> texels;
        Rgba colour;
        bool band = false;
        Vec2 scale{1};
    };
    void drawPlaced(const Placed& shape) { drawPlaced(std::span(&shape, 1)); }
    // Each in turn, as a particle system's particles: what they share, from the way to the screen to the batcher's
    // open run, is found once for them all.
    void drawPlaced(std::span<const Placed> shapes);
    // Quads of one colour along their bottom and another along their top, as `quad` makes them, kept to be drawn
    // frame after frame, as a text's letters are: drawn in their order as `draw` would draw each, with less to do for
    // each where nothing within `reach`, which holds them all, may cut them, and their corners laid again as they
    // went into the list while they, their placing, the clip and the opacity stay as they were when last drawn and
    // each went in whole.
    struct Quad {
        Rect area, texels;
        Rgba bottom, top;
    };
    struct Quads {
        std::vector<Quad> quads;
        Rect reach;
        bool changed = true;  // since they were last drawn; whoever changes them says so
        // What they gave when last drawn, and with what.
        Transform placing;
        Rect clip;
        float opacity = -1;
        bool whole = false;
        std::vector<DrawList::Vertex> vertices;  // four for each quad that went into it
    };
    void draw(TextureId texture, Quads& shape);
    // What the polygons drawn so far fill, counted as it is asked for: a frame that nobody asks it of counts nothing.
    double filledPixels();
    // Each polygon as it goes into the list, kept while a list to keep them in is given: what a frame is measured by.
    struct Drawn {
        TextureId texture;
        std::vector<DrawList::Vertex> corners;
    };
    void keepDrawn(std::vector<Drawn>* into) { drawn_ = into; }
    std::vector<Drawn>* keptDrawn() const { return drawn_; }
    // A fingerprint of all that is drawn from the start until it is taken. Without drawing, what would be drawn goes
    // into the fingerprint alone, which is a quick way to learn whether a picture has changed.
    enum class Fingerprinting { AndDraw, Only };
    void startFingerprint(Fingerprinting way = Fingerprinting::AndDraw) {
        fingerprint_ = fingerprintStart;
        drawing_ = way == Fingerprinting::AndDraw;
    }
    std::uint64_t takeFingerprint() {
        drawing_ = true;
        return std::exchange(fingerprint_, 0);
    }
    // Gives the list its vertices and draw calls, and its `filledPixels` unless they are left until asked for.
    enum class Counting { Now, WhenAsked };
    void finish(Counting counting = Counting::Now);

private:
    // Whether a hole or a cover may cut a polygon within those bounds.
    bool mayCut(const Rect& bounds) const;
    void cutAndEmit(TextureId texture, std::span<const Corner> polygon, const Rect& bounds);
    // Clips and cuts the polygon in `onScreen_`, whose corners lie on the screen, and emits what is left; `colour`,
    // where every corner has it, is converted once for each piece.
    void clipAndCut(TextureId texture, const Rect& bounds, const Rgba* colour = nullptr);
    void drawCornersOf(const Placed& shape, std::size_t count);
    // One whose corners, from `first` in the list, lie on the screen already, and that its clip, a hole or a cover
    // cuts.
    void cutPlaced(const Placed& shape, std::size_t count, int first, const Rect& bounds);
    void emit(TextureId texture, const Polygon& polygon, const Rgba* colour = nullptr);
    // Room for so many more vertices at the end of those in use.
    DrawList::Vertex* grow(std::size_t count) {
        if (used_ + count > room_) makeRoom(count);
        return vertices_ + std::exchange(used_, used_ + count);
    }
    void makeRoom(std::size_t count);

    // The polygon or band whose vertices were just written, from `first` on, given to the batcher and counted.
    void add(TextureId texture, int first, std::size_t count, const Rect& bounds) {
        // Mostly neither fingerprinted nor kept: a particle's polygon costs little more than its batching.
        if (fingerprint_ == 0 && !drawn_) return addSized({texture, setting_.additive}, first, count, bounds);
        addWatched(texture, first, count, bounds);
    }
    // Gives the batcher the polygon whose vertices were just written, from `first` on, each corner marked to be
    // sampled from its page's half size where that suits the polygon's scale, and only then (see
    // `DrawList::Vertex::texel`). A bent one, whose triangles want different sizes, goes as those triangles.
    void addSized(const Material& material, int first, std::size_t count, const Rect& bounds) {
        if (material.texture < 0 || markSize(vertices_ + first, count))
            return batcher_.add(material, first, int(count), bounds);
        addTriangles(material, first, count, bounds);
    }
    // Marks the corners alike and answers true, unless the polygon's triangles want different sizes.
    static bool markSize(DrawList::Vertex* corners, std::size_t count) {
        const bool half = spansManyTexels(corners[0], corners[1], corners[2]);
        for (std::size_t i = 3; i < count; ++i) {
            if (spansManyTexels(corners[0], corners[i - 1], corners[i]) != half) return false;
        }
        mark(corners, count, half);
        return true;
    }
    static void mark(DrawList::Vertex* corners, std::size_t count, bool half) {
        const float sign = half ? -1.f : 1.f;
        for (std::size_t i = 0; i < count; ++i) corners[i].texel.x = std::copysign(corners[i].texel.x, sign);
    }
    void addTriangles(const Material& material, int first, std::size_t count, const Rect& bounds);
    // The same while a fingerprint is taken or the polygons are kept.
    void addWatched(TextureId texture, int first, std::size_t count, const Rect& bounds);
    void addBand(TextureId texture, int first, std::size_t row, const Rect& bounds);
    // Whether the polygon or band whose vertices were just written is drawn: it goes into the fingerprint, if one is
    // being taken, and leaves the list again if only that.
    bool keep(TextureId texture, int first, std::size_t count, bool band = false);

    static constexpr std::uint64_t fingerprintStart = 14695981039346656037u;

    DrawList* list_ = nullptr;
    std::size_t used_ = 0;  // of the list's vertices, which keep the room that they took
    // The list's vertices and how many it holds, as the painter last sized it: what most polygons need of it.
    DrawList::Vertex* vertices_ = nullptr;
    std::size_t room_ = 0;
    Batcher batcher_;
    Batcher::Walked counted_;  // the polygons whose pixels the list's `filledPixels` holds
    std::uint64_t fingerprint_ = 0;
    bool drawing_ = true;
    Setting setting_;
    Polygon onScreen_;
    Polygon placed_;  // a band's corners on the screen, while it is cut quad by quad
    Pieces pieces_, cut_;
    // Where a graphic being recorded keeps what it draws.
    std::vector<Shape>* recording_ = nullptr;
    std::vector<Drawn>* drawn_ = nullptr;
};

// `texels.min` goes to the area's bottom left corner, so texels that run the other way flip the picture.
std::array<Corner, 4> quad(const Rect& area, const Rect& texels, const Rgba& bottom, const Rgba& top);

}  // namespace engine
