// Bursts and streams of sprites. A particle is only a birth time and a seed from which its whole flight follows, so
// particles that nobody draws cost next to nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/graphic.h"

namespace engine {

struct SpriteFrame;

// In a template: "min max", or one number.
struct Range {
    float min = 0, max = 0;
};
bool parseValue(std::string_view text, Range& value);

class Particles : public Graphic {
    // Whether every sprite is gentle, found for the sprites that the list held then: hundreds of emitters are asked in
    // every frame, and the list and the sprites' notes mostly lie outside the cache. It only passes over the particles
    // of a system that cannot be soft; each particle's own sprite is asked all the same. Kept beside the list, so
    // that asking reads one line of memory.
    mutable const SpriteFrame* const* gentleSprites_ = nullptr;
    mutable std::size_t gentleCount_ = 0;
    mutable bool gentle_ = false;

public:
    static constexpr bool copyOnClone = true;

    std::vector<const SpriteFrame*> sprites;
    int burst = 0;
    float repeat = 0;    // seconds between bursts; 0 for a single one
    float rate = 0;      // a second
    float duration = 0;  // of the stream and the repeats; 0 for ever
    float delay = 0;
    bool prewarm = false;
    bool autoplay = true;  // at every enabling
    bool local = false;    // particles move with the emitter
    Clock clock = Clock::Game;

    float radius = 0;
    Vec2 area{0};
    float heading = 90;
    float spread = 360;
    Range lifetime{1, 1};
    Range speed;
    Range width{0.3f, 0.3f};
    Range angle;
    Range spin;
    bool align = false;  // the sprite's x axis points along the flight
    // Set for a round sprite that is clear outside the circle that touches its sides, and within this share of its
    // radius: each particle then fills only a polygon around it, less a hole, and looks the same.
    float round = -1;
    Vec2 gravity{0};
    float drag = 0;

    std::vector<float> sizes;  // these three are spread evenly over a particle's life
    std::vector<float> alphas;
    std::vector<Rgba> colours;
    std::vector<Rgba> palette;  // each particle takes one

    // Emitting starts with the next animation pass, so the object can still be placed.
    void play();
    // The particles in flight live on.
    void stop() { emitting_ = false; }
    void clear();
    void emit(int count);
    bool playing() const { return emitting_ || time_ < lastDeath_; }
    // Those in flight.
    int count() const;
    // Seconds of its own clock since it was made, and the particles that it holds: the dead too, until they are swept
    // away now and then.
    double elapsed() const { return time_; }
    int held() const { return static_cast<int>(particles_.size()); }
    // From play() until the last particle is gone, for an effect that ends.
    float length() const { return delay + duration + lifetime.max; }

    void paint(Painter& painter) const override;
    // Hundreds that move every frame: cutting them costs more than the pixels that it saves.
    bool cutWhereHidden() const override { return false; }
    // Where every sprite is gentle, as the packer notes, and every particle shows its texels large or faint enough.
    SoftShapes softShapes(const Transform& localToScreen, const Transform& worldToScreen, float opacity) const override;

protected:
    void configure(const Markup& markup) override;
    void onEnable() override;
    void onDisable() override;
    void animate() override;

private:
    // What follows from a particle's seed and does not change over its life, worked out when it is first drawn.
    struct Flight {
        const SpriteFrame* frame;
        Vec2 origin;  // where it starts, in the painter's space
        Vec2 launch;
        Vec2 along;  // the way its x axis points, for one that neither spins nor follows its flight
        float scale;
        float turn;  // its angle at the start, without the flight's own
        float spin;
        float width;  // before its growth over life and the emitter's scale
    };
    // Where it was thrown from: what its flight follows from, kept until that is worked out.
    struct Throw {
        std::uint64_t seed;
        Transform emitter;
    };
    // Painting reads a thousand or two of these in a busy frame, each in one cache line: the throw makes room for the
    // flight, and the colour is its place in the palette.
    struct Particle {
        Particle(double birth, float life, const Throw& thrown) : birth(birth), life(life), course(thrown) {}

        double birth;
        float life;
        mutable bool flown = false;
        mutable std::uint16_t colour = 0;  // 0 for none, else one past its place in the palette
        union Course {
            explicit Course(const Throw& thrown) : thrown(thrown) {}
            Throw thrown;
            Flight flight;
        } mutable course;

        double death() const { return birth + life; }
    };
    static_assert(sizeof(Particle) <= 64);

    void emitDue();
    void add(double birth, const Transform& emitter);
    const Flight& flight(const Particle& particle) const {
        return particle.flown ? particle.course.flight : fly(particle);
    }
    const Flight& fly(const Particle& particle) const;
    // Its size, in the painter's units, and its colour, at that share of its life.
    Vec2 sizeAt(const Flight& flight, float age) const;
    // Without a call: painting asks it of every particle.
    [[gnu::always_inline]] Rgba colourAt(const Particle& particle, float age) const;
    struct Run;
    void paintOne(Run& run, const Particle& particle) const;

    std::vector<Particle> particles_;
    double time_ = 0;
    double began_ = 0;
    double nextBurst_ = 0;
    double nextOfStream_ = 0;
    // The dead are swept away now and then, and passed over until then: a stream of hundreds loses one in most frames.
    double nextSweep_ = 0;
    double lastDeath_ = 0;  // all have died by then
    bool emitting_ = false;
};

}  // namespace engine
