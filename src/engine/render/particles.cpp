#include "engine/render/particles.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

#include "engine/core/random.h"
#include "engine/core/run_state.h"
#include "engine/render/atlas.h"
#include "engine/render/painter.h"

namespace engine {
namespace {

constexpr double never = std::numeric_limits<double>::infinity();
constexpr double sweepInterval = 0.25;

template <class T>
T overLife(const std::vector<T>& values, float age, T otherwise) {
    using glm::mix;
    if (values.empty()) return otherwise;
    const float place = std::clamp(age, 0.f, 1.f) * static_cast<float>(values.size() - 1);
    // By way of an int: the processor has no instruction that makes a float an unsigned 64-bit number.
    const auto index = static_cast<std::size_t>(static_cast<int>(place));
    return mix(values[index], values[std::min(index + 1, values.size() - 1)], place - static_cast<float>(index));
}

void readColours(const Markup& markup, std::string_view name, std::vector<Rgba>& colours) {
    for (const std::string& word : markup.get<std::vector<std::string>>(name)) {
        if (!parseValue(word, colours.emplace_back())) markup.complain("\"" + word + "\" is no colour");
    }
}

struct Shape {
    std::vector<Vec2> points, texels;
    bool band = false;
};

// What a sprite is drawn as, the same for every particle: its corners, each a share of the particle's size or of half
// its width for a round one, and the texels that they show. A ring's outer row comes first.
//
// The polygon whose sides touch the circle lies within the square, and the polygon within the hole's circle within
// the hole, so the parts that are cut away were clear. Sixteen sides fill a twentieth less than eight, or a fifth less
// of a thin ring, for twice the corners. An outline of a few corners comes next, and the sprite's box last.
const Shape& shapeOf(const SpriteFrame& frame, float round, std::size_t fades, float reach, float hole) {
    // For each sprite and way of drawing it round, its shapes by how many of its fades leave out its faint texels.
    struct Shapes {
        Rect texels;  // so that a sprite made where another one was after a test finds none of its shapes
        float round;
        std::vector<Shape> byFades;
    };
    static std::unordered_map<const SpriteFrame*, std::vector<Shapes>> known;
    // The last few found, by their sprite: a particle system's particles mostly ask for the same few, and finding one
    // in the map cost a sixth of drawing a particle. Adding shapes or forgetting them all may move those found.
    struct Found {
        const SpriteFrame* frame = nullptr;
        float round = 0;
        Shapes* shapes = nullptr;
    };
    static std::array<Found, 16> found;
    static const StartsOver forgotten{[] {
        known.clear();
        found = {};
    }};
    const auto matches = [&](const Shapes& each) {
        return each.round == round && each.texels == frame.texels && each.byFades.size() == frame.fades.size() + 1;
    };
    // Spread by a multiplying hash of both: sprites lie a multiple of their size apart, which their addresses alone
    // would put in a few places.
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(&frame) ^ std::bit_cast<std::uint32_t>(round);
    Found& last = found[(key * 0x9e3779b97f4a7c15u) >> (64 - std::bit_width(found.size() - 1))];
    if (last.frame != &frame || last.round != round || !matches(*last.shapes)) {
        std::vector<Shapes>& ofSprite = known[&frame];
        auto shapes = std::ranges::find_if(ofSprite, matches);
        if (shapes == ofSprite.end()) {
            found = {};
            shapes = ofSprite.insert(ofSprite.end(), {frame.texels, round, std::vector<Shape>(frame.fades.size() + 1)});
        }
        last = {&frame, round, &*shapes};
    }
    Shape& shape = last.shapes->byFades[fades];
    if (!shape.points.empty()) return shape;
    if (round >= 0) {
        constexpr int sides = 16;
        const float outer = reach / std::cos(pi / sides);
        const auto put = [&](int side, float radius) {
            const Vec2 share = direction(360.f * (static_cast<float>(side) + 0.5f) / sides) * radius;
            shape.points.push_back(share);
            shape.texels.push_back(frame.texelAt((share + 1.f) / 2.f));
        };
        shape.band = round > 0;
        for (int side = 0; side < sides + (shape.band ? 1 : 0); ++side) put(side, outer);
        if (shape.band) {
            for (int side = 0; side <= sides; ++side) put(side, hole);
        }
        return shape;
    }
    constexpr size_t mostCorners = 8;
    if (!frame.outline.empty() && frame.outline.size() <= mostCorners) {
        for (const Vec2 share : frame.outline) {
            shape.points.push_back(share - 0.5f);
            shape.texels.push_back(frame.texelAt(share));
        }
        return shape;
    }
    for (const Corner& corner :
         quad(Rect::around({0, 0}, Vec2(1)), {frame.texelAt({0, 0}), frame.texelAt({1, 1})}, Rgba{}, Rgba{})) {
        shape.points.push_back(corner.position);
        shape.texels.push_back(corner.texel);
    }
    return shape;
}

// A spiky sprite's pieces, each with its corners as shares of the particle's size from its middle, and their texels.
const std::vector<Shape>& piecesOf(const SpriteFrame& frame) {
    struct Pieces {
        Rect texels;  // as for the shapes above
        std::vector<Shape> shapes;
    };
    static std::unordered_map<const SpriteFrame*, Pieces> known;
    static const StartsOver forgotten{[] { known.clear(); }};
    Pieces& pieces = known[&frame];
    if (pieces.shapes.size() != frame.pieces.size() || !(pieces.texels == frame.texels)) {
        pieces = {frame.texels, {}};
        for (const std::vector<Vec2>& piece : frame.pieces) {
            Shape& shape = pieces.shapes.emplace_back();
            for (const Vec2 share : piece) {
                shape.points.push_back(share - 0.5f);
                shape.texels.push_back(frame.texelAt(share));
            }
        }
    }
    return pieces.shapes;
}

}  // namespace

REGISTER_COMPONENT(Particles);

bool parseValue(std::string_view text, Range& value) {
    Vec2 ends;
    if (!parseValue(text, ends)) return false;
    value = {std::min(ends.x, ends.y), std::max(ends.x, ends.y)};
    return true;
}

void Particles::configure(const Markup& markup) {
    Graphic::configure(markup);
    for (const std::string& name : markup.get<std::vector<std::string>>("sprites")) {
        if (const SpriteFrame* frame = atlas::require(name, &markup)) sprites.push_back(frame);
    }
    markup.read("burst", burst);
    markup.read("repeat", repeat);
    markup.read("rate", rate);
    markup.read("duration", duration);
    markup.read("delay", delay);
    markup.read("prewarm", prewarm);
    markup.read("autoplay", autoplay);
    markup.read("local", local);
    markup.read("clock", clock, {{"game", Clock::Game}, {"real", Clock::Real}});
    markup.read("radius", radius);
    markup.read("area", area);
    markup.read("direction", heading);
    markup.read("spread", spread);
    markup.read("life", lifetime);
    markup.read("speed", speed);
    markup.read("width", width);
    markup.read("angle", angle);
    markup.read("spin", spin);
    markup.read("align", align);
    markup.read("round", round);
    markup.read("gravity", gravity);
    markup.read("drag", drag);
    markup.read("sizes", sizes);
    markup.read("alphas", alphas);
    readColours(markup, "colours", colours);
    readColours(markup, "palette", palette);
}

void Particles::onEnable() {
    if (autoplay) play();
}

void Particles::onDisable() {
    stop();
    clear();
}

void Particles::play() {
    emitting_ = true;
    wake(animatePass);
    began_ = time_ + delay - (prewarm ? lifetime.max : 0);
    nextBurst_ = burst > 0 ? began_ : never;
    nextOfStream_ = rate > 0 ? began_ : never;
}

void Particles::clear() {
    particles_.clear();
    lastDeath_ = 0;
}

int Particles::count() const {
    return static_cast<int>(std::ranges::count_if(particles_, [&](const Particle& p) { return time_ < p.death(); }));
}

void Particles::emit(int count) {
    const Transform emitter = object().worldTransform();
    for (int i = 0; i < count; ++i) add(time_, emitter);
}

void Particles::animate() {
    // Until it plays or emits.
    if (!playing()) return sleep(animatePass);
    time_ += Time::delta(clock);
    if (emitting_) emitDue();
    if (time_ < nextSweep_) return;
    std::erase_if(particles_, [&](const Particle& particle) { return time_ >= particle.death(); });
    nextSweep_ = time_ + sweepInterval;
}

void Particles::emitDue() {
    const double end = duration > 0 ? began_ + duration : never;
    const double until = std::min(time_, end);
    if (std::min(nextBurst_, nextOfStream_) <= until) {
        const Transform emitter = object().worldTransform();
        for (; nextBurst_ <= until; nextBurst_ += repeat > 0 ? repeat : never) {
            for (int i = 0; i < burst; ++i) add(nextBurst_, emitter);
        }
        for (; nextOfStream_ <= until; nextOfStream_ += rate > 0 ? 1 / rate : never) add(nextOfStream_, emitter);
    }
    emitting_ = std::min(nextBurst_, nextOfStream_) < end;
}

void Particles::add(double birth, const Transform& emitter) {
    const float life = decorRng().range(lifetime.min, lifetime.max);
    particles_.emplace_back(birth, life, Throw{decorRng().next(), emitter});
    lastDeath_ = std::max(lastDeath_, particles_.back().death());
    wake(animatePass);
}

// What painting a particle system's particles shares, found once for them all.
struct Particles::Run {
    Painter& painter;
    float opacity;
    float pixelsPerUnit;
    // The shape last drawn, for the sprite with so many fades left out: most particles of a system draw the same.
    const SpriteFrame* frame = nullptr;
    std::size_t fades = 0;
    const Shape* shape = nullptr;
    // How much drag has slowed the particles of the age last drawn.
    float slowedFor = std::numeric_limits<float>::quiet_NaN();
    float slowing = 1;
    // And the pieces last drawn.
    const SpriteFrame* pieced = nullptr;
    const std::vector<Shape>* pieces = nullptr;
    // What is to be drawn, given to the painter a few dozen at a time: room that nothing fills until a shape is put
    // there, as most systems draw one or two.
    static constexpr std::size_t mostWaiting = 32;
    union Waiting {
        Waiting() {}
        Painter::Placed shapes[mostWaiting];
    } waiting;
    std::size_t waitingCount = 0;

    Run(Painter& painter, float opacity, float pixelsPerUnit)
        : painter(painter), opacity(opacity), pixelsPerUnit(pixelsPerUnit) {}
    template <class... Parts>
    void draw(Parts&&... parts) {
        std::construct_at(&waiting.shapes[waitingCount++], std::forward<Parts>(parts)...);
        if (waitingCount == mostWaiting) flush();
    }
    void flush() { painter.drawPlaced(std::span(waiting.shapes, std::exchange(waitingCount, 0))); }
};

void Particles::paint(Painter& painter) const {
    if (!local) painter.useWorldSpace();
    Run run{painter, painter.opacity(), painter.pixelsPerUnit()};
    for (const Particle& particle : particles_)
        if (time_ < particle.death()) paintOne(run, particle);
    run.flush();
}

const Particles::Flight& Particles::fly(const Particle& particle) const {
    Random chance(particle.course.thrown.seed);
    const auto within = [&](const Range& range) { return chance.range(range.min, range.max); };
    const auto centred = [&] { return chance.range(-0.5f, 0.5f); };
    const Transform space = local ? Transform{} : particle.course.thrown.emitter;
    Flight flight;
    flight.scale = std::sqrt(std::abs(space.determinant()));

    // Starting along its own heading makes a round emitter throw outwards.
    const Vec2 way = direction(heading + spread * centred());
    const Vec2 start = way * radius * std::sqrt(chance.range(0.f, 1.f)) + area * Vec2{centred(), centred()};
    flight.launch = space.vector(way * within(speed));
    flight.origin = space.point(start);
    flight.turn = within(angle);
    if (!align) flight.turn += angleOf(space.xAxis);
    flight.spin = within(spin);
    flight.along = direction(flight.turn);
    static const SpriteFrame plain{.size = Vec2(1)};
    flight.frame = sprites.empty() ? &plain : chance.pick(sprites);
    flight.width = within(width);
    particle.colour = palette.empty() ? 0 : std::uint16_t(chance.range(0, static_cast<int>(palette.size())) + 1);
    particle.course.flight = flight;
    particle.flown = true;
    return particle.course.flight;
}

Vec2 Particles::sizeAt(const Flight& flight, float age) const {
    return flight.frame->size / flight.frame->size.x * flight.width * overLife(sizes, age, 1.f) * flight.scale;
}

Rgba Particles::colourAt(const Particle& particle, float age) const {
    // What is not given multiplies by one, which changes nothing.
    Rgba colour = colours.empty() ? tint : tint * overLife(colours, age, Rgba{});
    if (particle.colour != 0) colour = colour * palette[particle.colour - 1];
    if (!alphas.empty()) colour.a *= overLife(alphas, age, 1.f);
    return colour;
}

Graphic::SoftShapes Particles::softShapes(const Transform& localToScreen, const Transform& worldToScreen,
                                          float opacity) const {
    if (sprites.data() != gentleSprites_ || sprites.size() != gentleCount_) {
        const auto gentle = [](const SpriteFrame* frame) { return std::isfinite(frame->steepest); };
        gentle_ = !sprites.empty() && std::ranges::all_of(sprites, gentle);
        gentleSprites_ = sprites.data();
        gentleCount_ = sprites.size();
    }
    if (!gentle_) return {};
    const Transform& toScreen = local ? localToScreen : worldToScreen;
    const Vec2 axes = glm::abs(toScreen.scale());
    const float pixelsPerUnit = std::min(axes.x, axes.y);
    SoftShapes shapes;
    for (const Particle& particle : particles_) {
        if (time_ >= particle.death()) continue;
        const Flight& flown = flight(particle);
        const auto seconds = static_cast<float>(time_ - particle.birth);
        const float age = seconds / particle.life;
        const Vec2 pixels = sizeAt(flown, age) * pixelsPerUnit;
        const Vec2 texels = flown.frame->texels.size();
        const float texelsPerPixel = std::max(texels.x / pixels.x, texels.y / pixels.y);
        const float alpha = std::min(colourAt(particle, age).a * opacity, 1.f);
        if (!(flown.frame->steepest * alpha * texelsPerPixel <= softStep)) return {};
        // Where it flies, as painting finds it, and the box around it however it turns.
        const float slowing = drag != 0 ? std::exp(-drag * seconds) : 1;
        const Vec2 centre = flown.origin + flown.launch * (drag > 0 ? (1 - slowing) / drag : seconds) +
                            gravity * flown.scale * seconds * seconds / 2.f;
        const Rect box = Rect::around(toScreen.point(centre), Vec2(glm::length(pixels) * axes.x / pixelsPerUnit));
        shapes.bounds =
            shapes.count == 0 ? box : Rect{glm::min(shapes.bounds.min, box.min), glm::max(shapes.bounds.max, box.max)};
        shapes.pixels += pixels.x * pixels.y;
        ++shapes.count;
    }
    return shapes;
}

void Particles::paintOne(Run& run, const Particle& particle) const {
    const Flight& flight = this->flight(particle);
    const auto seconds = static_cast<float>(time_ - particle.birth);
    const float age = seconds / particle.life;
    // Without drag nothing slows, and the call is a good part of a particle's cost: a burst's particles, born
    // together, slow alike.
    if (drag != 0 && !(seconds == run.slowedFor)) {
        run.slowedFor = seconds;
        run.slowing = std::exp(-drag * seconds);
    }
    const float slowing = drag != 0 ? run.slowing : 1;
    const Vec2 fall = gravity * flight.scale * seconds;
    const Vec2 centre =
        flight.origin + flight.launch * (drag > 0 ? (1 - slowing) / drag : seconds) + fall * seconds / 2.f;

    float turn = flight.turn;
    if (align) turn += angleOf(flight.launch * slowing + fall);
    turn += flight.spin * seconds;
    const SpriteFrame& frame = *flight.frame;
    const Vec2 size = sizeAt(flight, age);
    const Rgba colour = colourAt(particle, age);

    const Vec2 along = align || flight.spin != 0 ? direction(turn) : flight.along;
    const Transform place{along, {-along.y, along.x}, {centre, 0}};
    // Pieces leave out more than a round outline does, but not a ring's hole, and their corners cost more than the
    // pixels that they save on a small particle.
    constexpr float smallestPieced = 128 * 128;
    const auto pixels = [&] { return size.x * size.y * run.pixelsPerUnit * run.pixelsPerUnit; };
    if (!frame.pieces.empty() && round <= 0 && pixels() >= smallestPieced) {
        if (run.pieced != &frame) {
            run.pieces = &piecesOf(frame);
            run.pieced = &frame;
        }
        for (const Shape& piece : *run.pieces)
            run.draw(frame.page, place, piece.points, piece.texels, colour, false, size);
        return;
    }
    float reach = 1, hole = round;
    std::size_t fades = 0;
    if (round >= 0) {
        // A faint particle leaves out the texels that are too faint to change a pixel by a level as it draws them.
        const float alpha = colour.a * run.opacity;
        for (const SpriteFrame::Fade& fade : frame.fades) {
            if (fade.level * alpha > 1) break;
            reach = std::min(reach, fade.outer);
            if (round > 0) hole = std::max(hole, fade.inner);
            ++fades;
        }
        if (hole >= reach) return;
    }
    if (run.frame != &frame || run.fades != fades) {
        run.shape = &shapeOf(frame, round, fades, reach, hole);
        run.frame = &frame;
        run.fades = fades;
    }
    const Shape& shape = *run.shape;
    // A round one's corners lie at shares of its radius, the others at shares of its size from its middle.
    run.draw(frame.page, place, shape.points, shape.texels, colour, shape.band, round >= 0 ? size / 2.f : size);
}

}  // namespace engine
