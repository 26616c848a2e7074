#include "engine/render/picture.h"

#include "engine/render/atlas.h"
#include "engine/render/painter.h"

namespace engine {
namespace {

// A stretch along one axis of the area, and the part of the sprite that it shows; both as shares from 0 to 1.
struct Span {
    float from, to;
    float spriteFrom, spriteTo;
};

struct Axis {
    float length;                 // of the area
    float natural;                // of the sprite, as scaled for borders and tiles
    float lowBorder, highBorder;  // shares of the sprite
    bool flipped;
};

// Into a list that painting keeps, so that a sliced or tiled picture allocates nothing.
void spansAlong(const Axis& axis, bool tiled, std::vector<Span>& spans) {
    constexpr float smallestTile = 1.f / 256;
    const float whole = axis.natural / axis.length;
    const float start = axis.lowBorder * whole, end = 1 - axis.highBorder * whole;
    const float middle = 1 - axis.lowBorder - axis.highBorder;
    const float tile = tiled ? std::max(middle * whole, smallestTile) : 1;

    spans.clear();
    if (start > 0) spans.push_back({0, start, 0, axis.lowBorder});
    for (float at = start; at < end; at += tile) {
        const float to = std::min(at + tile, end);
        spans.push_back({at, to, axis.lowBorder, axis.lowBorder + middle * (tiled ? (to - at) / tile : 1)});
    }
    if (end < 1) spans.push_back({end, 1, 1 - axis.highBorder, 1});
    if (axis.flipped) {
        for (Span& span : spans) span = {1 - span.to, 1 - span.from, span.spriteTo, span.spriteFrom};
    }
}

// Where a share of the sprite lands along an axis of its area, borders and all.
float areaShare(const Axis& axis, float share) {
    const float whole = axis.natural / axis.length;
    const float start = axis.lowBorder * whole, end = 1 - axis.highBorder * whole;
    const float middleFrom = axis.lowBorder, middleTo = 1 - axis.highBorder;
    float at;
    if (share <= middleFrom) {
        at = middleFrom > 0 ? share / middleFrom * start : 0;
    } else if (share >= middleTo) {
        at = axis.highBorder > 0 ? end + (share - middleTo) / axis.highBorder * (1 - end) : 1;
    } else {
        at = start + (share - middleFrom) / (middleTo - middleFrom) * (end - start);
    }
    return axis.flipped ? 1 - at : at;
}

// Borders that do not fit shrink together in both directions, so that corners stay round.
float borderShrink(const SpriteFrame& frame, float unit, Vec2 size) {
    const Vec2 needed = Vec2(frame.slice[0] + frame.slice[2], frame.slice[1] + frame.slice[3]) * unit;
    return std::min({1.f, needed.x > 0 ? size.x / needed.x : 1, needed.y > 0 ? size.y / needed.y : 1});
}

// How the sprite spreads over each axis of its area.
struct Layout {
    float unit;  // object units to a design pixel
    float sliceScale;
    bool tiled, flipX, flipY;
};

std::array<Axis, 2> axesOf(const SpriteFrame& frame, const Rect& area, const Layout& layout) {
    // With borders at its sides only it is a pill, whose ends stay round by growing with its height.
    const bool pill = !layout.tiled && frame.slice[1] + frame.slice[3] == 0;
    const float unit = pill ? area.size().y / frame.size.y : layout.unit * layout.sliceScale;
    const Vec2 natural = frame.size * unit * borderShrink(frame, unit, area.size());
    const Vec4 borders = frame.slice / Vec4(frame.size, frame.size);
    return {{{area.size().x, natural.x, borders[0], borders[2], layout.flipX},
             {area.size().y, natural.y, borders[3], borders[1], layout.flipY}}};
}

// The filled part as at most two convex pieces, each given by its sides.
struct FilledParts {
    std::array<std::array<HalfPlane, 2>, 2> sides;
    int count = 0;
    int sidesEach = 1;
};

FilledParts filledParts(const Rect& area, float fill, Picture::FillFrom from) {
    using enum Picture::FillFrom;
    const Vec2 reach = area.size() * fill;
    const auto straight = [](HalfPlane side) { return FilledParts{.sides = {{{side}}}, .count = 1}; };
    switch (from) {
        case Left: return straight({{-1, 0}, -area.min.x - reach.x});
        case Right: return straight({{1, 0}, area.max.x - reach.x});
        case Bottom: return straight({{0, -1}, -area.min.y - reach.y});
        case Top: return straight({{0, 1}, area.max.y - reach.y});
        case Clockwise:
        case Anticlockwise: break;
    }
    const float sweep = 360 * fill, first = from == Clockwise ? 90 - sweep : 90;
    const auto ray = [&](float angle) { return HalfPlane::leftOf(area.centre(), area.centre() + direction(angle)); };
    const auto wedge = [&](float start) { return std::array{ray(start), ray(start + sweep / 2).opposite()}; };
    return {.sides = {wedge(first), wedge(first + sweep / 2)}, .count = 2, .sidesEach = 2};
}

Rect rectAround(Vec2 pivot, Vec2 size) { return {-pivot * size, (1.f - pivot) * size}; }

const SpriteFrame plain{.size = Vec2(1)};

// The corners of a sprite's box, as shares of it from its bottom left.
constexpr std::array<Vec2, 4> box{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

}  // namespace

void Picture::configure(const Markup& markup) {
    using enum FillFrom;
    Graphic::configure(markup);
    frame_ = atlas::require(markup.get("sprite"), &markup);
    markup.read("flipX", flipX);
    markup.read("flipY", flipY);
    markup.read("tiled", tiled);
    markup.read("sliceScale", sliceScale);
    if (markup.get("keepAspect", false)) fit = Fit::Inside;
    if (markup.get("cover", false)) fit = Fit::Cover;
    markup.read("fill", fill);
    markup.read("fillFrom", fillFrom,
                {{"left", Left},
                 {"right", Right},
                 {"bottom", Bottom},
                 {"top", Top},
                 {"clockwise", Clockwise},
                 {"anticlockwise", Anticlockwise}});
}

const std::string& Picture::sprite() const {
    static const std::string none;
    return frame_ ? frame_->name : none;
}

void Picture::setSprite(std::string_view name) { setFrame(atlas::require(name)); }

void Picture::setFrame(const SpriteFrame* frame) {
    const Vec2 formerSize = naturalSize();
    frame_ = frame;
    onFrameChanged(formerSize);
}

Vec2 Picture::naturalSize() const { return frame_ ? frame_->size * unit_ : Vec2(0); }

Rect Picture::bounds() const {
    const Rect area = object().rect();
    if (!frame_) return area;
    if (area.size() == Vec2(0)) return rectAround(object().pivot, naturalSize());
    if (fit == Fit::Stretch) return area;
    const Vec2 room = area.size() / naturalSize();
    const float scale = fit == Fit::Inside ? std::min(room.x, room.y) : std::max(room.x, room.y);
    return rectAround(object().pivot, naturalSize() * scale);
}

Rect Picture::opaqueArea() const {
    if (fill < 1 || colourAt(0).a < 1 || colourAt(1).a < 1) return {};
    // Most sprites hide nothing, which they tell without their object's rectangle.
    if (frame_ && (frame_->opaque.empty() || (tiled && frame_->slice != Vec4(0)))) return {};
    const Rect area = bounds();
    if (!frame_) return area;
    if (frame_->slice != Vec4(0)) {
        // The borders keep their size and the middle stretches, so the box's sides move with the part they lie in.
        const std::array<Axis, 2> axes = axesOf(*frame_, area, {unit_, sliceScale, tiled, flipX, flipY});
        Rect hidden;
        for (int axis = 0; axis < 2; ++axis) {
            const float low = areaShare(axes[axis], frame_->opaque.min[axis]);
            const float high = areaShare(axes[axis], frame_->opaque.max[axis]);
            hidden.min[axis] = area.min[axis] + area.size()[axis] * std::min(low, high);
            hidden.max[axis] = area.min[axis] + area.size()[axis] * std::max(low, high);
        }
        return hidden;
    }
    Rect share = frame_->opaque;
    if (flipX) share = {{1 - share.max.x, share.min.y}, {1 - share.min.x, share.max.y}};
    if (flipY) share = {{share.min.x, 1 - share.max.y}, {share.max.x, 1 - share.min.y}};
    // A tiled sprite repeats along an axis; what it hides is sure only where the box spans the tile along it, or where
    // one whole tile fills the area.
    if (tiled) {
        const Vec2 tile = naturalSize() * sliceScale;
        for (int axis = 0; axis < 2; ++axis) {
            const bool spans = share.min[axis] <= 0 && share.max[axis] >= 1;
            if (!spans && std::abs(tile[axis] - area.size()[axis]) > 1e-3f * tile[axis]) return {};
        }
    }
    return {area.min + area.size() * share.min, area.min + area.size() * share.max};
}

void Picture::paint(Painter& painter) const {
    const Rect area = bounds();
    if (fill <= 0 || area.empty() || !painter.canSee(area)) return;
    const SpriteFrame& frame = frame_ ? *frame_ : plain;

    // Most pictures are whole and of one colour: their corners are shares of the area, placed as a particle's are,
    // with the same numbers as placing each on its own.
    if (!tiled && frame.slice == Vec4(0) && fill >= 1 && !gradient) {
        const Transform place{{area.size().x, 0}, {0, area.size().y}, {area.min, 0}};
        const bool flipped = flipX || flipY;
        const auto flip = [&](Vec2 share) {
            return Vec2{flipX ? 1 - share.x : share.x, flipY ? 1 - share.y : share.y};
        };
        // The points of a polygon, and the texels that its corners show, in room that painting keeps.
        constexpr size_t mostCorners = 8;
        std::array<Vec2, mostCorners> points, texels;
        const auto drawShares = [&](std::span<const Vec2> shares, std::span<Vec2> pointsRoom,
                                    std::span<Vec2> texelsRoom) {
            for (size_t i = 0; i < shares.size(); ++i) {
                texelsRoom[i] = frame.texelAt(shares[i]);
                if (flipped) pointsRoom[i] = flip(shares[i]);
            }
            const size_t count = shares.size();
            painter.drawPlaced(
                {frame.page, place, flipped ? pointsRoom.first(count) : shares, texelsRoom.first(count), tint});
        };
        if (!frame.pieces.empty()) {
            thread_local std::vector<Vec2> piecePoints, pieceTexels;
            for (const std::vector<Vec2>& piece : frame.pieces) {
                if (piecePoints.size() < piece.size()) {
                    piecePoints.resize(piece.size());
                    pieceTexels.resize(piece.size());
                }
                drawShares(piece, piecePoints, pieceTexels);
            }
            return;
        }
        // Only the part of the sprite that is not clear, which for most is far less than its box.
        if (!frame.outline.empty() && frame.outline.size() <= mostCorners)
            return drawShares(frame.outline, points, texels);
        // The box, flipped by its texels.
        for (size_t i = 0; i < box.size(); ++i) texels[i] = frame.texelAt(flip(box[i]));
        painter.drawPlaced({frame.page, place, box, std::span(texels).first(box.size()), tint});
        return;
    }

    // Most pictures have no gradient: their corners take the tint as it is, without a call for each.
    const auto colour = [&](float height) { return gradient ? colourAt(height) : tint; };
    const FilledParts parts = fill < 1 ? filledParts(area, fill, fillFrom) : FilledParts{};
    const auto drawParts = [&](std::span<const Corner> corners) {
        if (parts.count == 0) painter.draw(frame.page, corners);
        thread_local Polygon polygon;
        for (const auto& part : std::span(parts.sides).first(parts.count)) {
            polygon.assign(corners.begin(), corners.end());
            for (const HalfPlane& side : std::span(part).first(parts.sidesEach)) keepSide(polygon, side);
            painter.draw(frame.page, polygon);
        }
    };
    const auto drawCell = [&](const Span& x, const Span& y) {
        const Rect cell{area.min + area.size() * Vec2(x.from, y.from), area.min + area.size() * Vec2(x.to, y.to)};
        const Rect texels{frame.texelAt({x.spriteFrom, y.spriteFrom}), frame.texelAt({x.spriteTo, y.spriteTo})};
        drawParts(quad(cell, texels, colour(y.from), colour(y.to)));
    };

    if (!tiled && frame.slice == Vec4(0)) {
        const auto placed = [&](Vec2 share) {
            const Vec2 at{flipX ? 1 - share.x : share.x, flipY ? 1 - share.y : share.y};
            return Corner{area.min + area.size() * at, frame.texelAt(share), colour(at.y)};
        };
        if (!frame.pieces.empty()) {
            thread_local Polygon corners;
            for (const std::vector<Vec2>& piece : frame.pieces) {
                corners.clear();
                for (const Vec2 share : piece) corners.push_back(placed(share));
                drawParts(corners);
            }
            return;
        }
        // Only the part of the sprite that is not clear, which for most is far less than its box.
        constexpr size_t mostCorners = 8;
        if (!frame.outline.empty() && frame.outline.size() <= mostCorners) {
            std::array<Corner, mostCorners> corners;
            for (size_t i = 0; i < frame.outline.size(); ++i) corners[i] = placed(frame.outline[i]);
            return drawParts(std::span(corners).first(frame.outline.size()));
        }
        const auto whole = [](bool flipped) { return flipped ? Span{0, 1, 1, 0} : Span{0, 1, 0, 1}; };
        return drawCell(whole(flipX), whole(flipY));
    }
    const auto [across, up] = axesOf(frame, area, {unit_, sliceScale, tiled, flipX, flipY});
    thread_local std::vector<Span> columns, rows;
    spansAlong(across, tiled, columns);
    spansAlong(up, tiled, rows);
    for (const Span& row : rows) {
        for (const Span& column : columns) drawCell(column, row);
    }
}

}  // namespace engine
