#pragma once
// A CPU particle emitter: a rate and timed bursts, point, circle or cone shapes, start values
// that are constant or random in a range, size and colour changed over each particle's life,
// gravity, and particles kept in local or world space. Cameras draw each live particle as a quad
// of the named sprite, sorted with the sprites by sorting layer, order in layer and hierarchy.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/detail/AnimationDriver.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

// A value between min and max, picked per particle; equal ends make it a constant.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float constant) : min(constant), max(constant) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ColorRange {
    Color min = Color::White(), max = Color::White();
    constexpr ColorRange() = default;
    constexpr ColorRange(Color constant) : min(constant), max(constant) {}
    constexpr ColorRange(Color lo, Color hi) : min(lo), max(hi) {}
};

struct Particle {
    Vec3 position;  // in the system's simulation space
    Vec3 velocity;  // units per second, same space
    float remainingLifetime = 0;
    float startLifetime = 0;
    float startSize = 0;
    Color startColor = Color::White();
};

class ParticleSystem : public Renderer, private detail::Animated {
public:
    enum class Shape { Point, Circle, Cone };
    enum class Space { Local, World };
    struct Burst {
        float time = 0;  // seconds into each cycle
        int count = 0;
    };

    // Settings; change them freely, also while playing.
    float duration = 5;  // one cycle; bursts repeat per cycle when looping
    bool looping = true;
    bool playOnActivation = true;
    int maxParticles = 1000;
    FloatRange startLifetime = 5;
    FloatRange startSpeed = 5;
    FloatRange startSize = 1;
    ColorRange startColor;
    // Multipliers over a particle's life, from birth to death.
    FloatRange sizeOverLifetime = 1;    // min at birth, max at death
    ColorRange colorOverLifetime;       // likewise
    float gravityModifier = 0;  // times 9.81 units/s^2, downwards
    float rateOverTime = 10;    // particles per second
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float shapeRadius = 1;   // circle radius, cone base half-width
    float coneAngle = 25;    // degrees either side of the object's up
    Space simulationSpace = Space::Local;
    // Drawn per particle at its current size (world units; in local space also times the
    // object's scale) and colour, upright.
    std::string sprite = "circle";

    // The start size of every particle emitted from now on.
    void SetStartSize(float size) { startSize = size; }
    // The same seed replays the same particles; set before Play.
    void SetRandomSeed(uint32_t seed);

    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless cleared too.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    float Time() const { return time_; }

    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Copies up to `capacity` live particles into `out`; returns how many.
    int GetParticles(Particle* out, int capacity) const;
    // Replaces the live particles with the first `count` of `in`; those with no life left go.
    void SetParticles(const Particle* in, int count);
    const std::vector<Particle>& Particles() const { return particles_; }

    // What the renderer draws for a particle.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    Vec3 WorldPosition(const Particle& p) const;

    void EmitQuads(QuadSink& sink) const override;

protected:
    void OnCreated() override;
    void OnActivated() override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    float Random01();
    float Pick(FloatRange r);
    void Emit(int count);
    void Advance(float dt) override;

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;       // seconds since Play
    float rateCarry_ = 0;  // fractional particles owed by the rate
    uint32_t seed_ = 1;
    uint64_t state_ = 0;
    bool fresh_ = false;   // played and not yet stepped: bursts at time 0 are due
    mutable std::string drawnSprite_;  // the name spriteId_ was looked up for
    mutable Sprites::Id spriteId_ = -1;
};

}  // namespace engine
