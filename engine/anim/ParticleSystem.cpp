/*
 * Simulates a set of particles on the CPU and hands them to the renderer as sprite quads. Play
 * only resets the clock; the births come from Advance, which the animation driver calls: it moves
 * and ages the live particles, works out how many are due from the bursts and the rate, and has
 * Emit create them. The random draws share one generator state, so the order in which they are
 * made decides what a seed replays.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
// Guards a very short looping cycle from bursting without end over a long frame.
constexpr int kMaxCyclesPerStep = 64;

float Lerp(float a, float b, float f) { return a + (b - a) * f; }
Color Lerp(Color a, Color b, float f) { return a + (b - a) * f; }
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// 0 at birth, 1 at death.
float Age(const Particle& p) {
    // Remaining 2 of 5 seconds gives 0.6. The clamp covers particles handed to SetParticles with
    // more life left than they started with.
    return p.startLifetime > 0 ? std::clamp(1 - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1;
}

Vec3 Rotate(Vec3 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Systems made without a seed still differ from each other.
uint32_t NextDefaultSeed() {
    static uint32_t next = 0x9e3779b9u;
    next = next * 1664525u + 1013904223u;
    return next;
}
}  // namespace

void ParticleSystem::OnCreated() {
    SetRandomSeed(NextDefaultSeed());
    detail::AnimationDriver::Register(this, this);
}

void ParticleSystem::OnActivated() {
    if (!playOnActivation) return;
    // Shown again, the effect starts over without last time's particles: a pooled effect hidden
    // mid-cycle would otherwise still count as playing and never burst again.
    particles_.clear();
    playing_ = false;
    Play(false);
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    seed_ = seed;
    // Shifting before setting the low bit keeps every seed distinct, and seed 0 still gives a
    // nonzero state.
    state_ = (static_cast<uint64_t>(seed) << 1) | 1u;
}

// PCG32: small, fast and the same on every platform, so a seed replays exactly.
float ParticleSystem::Random01() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined when rot is 0, into a shift of 0.
    const uint32_t bits = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    // 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(bits >> 8) / static_cast<float>(1u << 24);
}

// A constant uses up no random number, so turning one into a range shifts the later draws of the
// same seed.
float ParticleSystem::Pick(FloatRange r) { return r.min == r.max ? r.min : Lerp(r.min, r.max, Random01()); }

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    std::vector<ParticleSystem*> all = GetGameObject()->GetComponentsInChildren<ParticleSystem>(true);
    return all;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) {
        if (s->playing_) continue;
        s->playing_ = true;
        s->time_ = 0;
        s->rateCarry_ = 0;
        s->fresh_ = true;
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* s : Family(withChildren)) {
        s->playing_ = false;
        if (clear) s->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->particles_.clear();
}

int ParticleSystem::GetParticles(Particle* out, int capacity) const {
    if (!out || capacity <= 0) return 0;
    const int n = std::min(capacity, ParticleCount());
    std::copy_n(particles_.begin(), n, out);
    return n;
}

void ParticleSystem::SetParticles(const Particle* in, int count) {
    // The clear comes first, so null input or a zero count empties the system, and `in` must not
    // point into this system's own particles.
    particles_.clear();
    if (!in || count <= 0) return;
    const int n = std::min(count, std::max(maxParticles, 0));
    for (int i = 0; i < n; ++i)
        if (in[i].remainingLifetime > 0) particles_.push_back(in[i]);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    const float age = Age(p);
    return p.startSize * Lerp(sizeOverLifetime.min, sizeOverLifetime.max, age);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    const float age = Age(p);
    return Multiply(p.startColor, Lerp(colorOverLifetime.min, colorOverLifetime.max, age));
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == Space::World ? p.position : GetGameObject()->TransformPoint(p.position);
}

void ParticleSystem::EmitQuads(QuadSink& sink) const {
    if (particles_.empty() || sprite.empty()) return;
    if (spriteId_ < 0 || drawnSprite_ != sprite) {
        drawnSprite_ = sprite;
        spriteId_ = Sprites::IdOf(sprite);
    }
    Vec2 scale{1, 1};
    // World-space particles ignore the object's scale; abs keeps a mirrored object from giving
    // negative sizes.
    if (simulationSpace == Space::Local) {
        const Vec3 s = GetGameObject()->LossyScale();
        scale = {std::abs(s.x), std::abs(s.y)};
    }
    for (const Particle& p : particles_) {
        const float size = CurrentSize(p);
        if (size <= 0) continue;
        sink.CenteredQuad(spriteId_, WorldPosition(p), {size * scale.x, size * scale.y}, 0, Rgba8::From(CurrentColor(p)));
    }
}

void ParticleSystem::Emit(int count) {
    const GameObject* object = GetGameObject();
    // Goes negative when maxParticles was lowered below the live count (100 against 120 gives
    // -20), and the loop then runs zero times. Births over the limit are dropped, not owed to a
    // later step.
    const int room = std::max(maxParticles, 0) - ParticleCount();
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Vec3 position, direction;
        switch (shape) {
        case Shape::Point: {
            const float a = Random01() * 2 * std::numbers::pi_v<float>;
            direction = {std::cos(a), std::sin(a), 0};
            break;
        }
        case Shape::Circle: {
            const float a = Random01() * 2 * std::numbers::pi_v<float>;
            direction = {std::cos(a), std::sin(a), 0};
            // The square root spreads particles evenly over the disc's area: a draw of 0.25 lands
            // at half the radius, which encloses a quarter of the area.
            position = direction * (shapeRadius * std::sqrt(Random01()));
            break;
        }
        case Shape::Cone: {
            position = {(2 * Random01() - 1) * shapeRadius, 0, 0};
            direction = Rotate({0, 1, 0}, (2 * Random01() - 1) * coneAngle);
            break;
        }
        }
        Particle p;
        const float speed = Pick(startSpeed);
        // Placed once at birth, so the particle stays behind when the object moves; the object's
        // scale does not change its speed.
        if (simulationSpace == Space::World) {
            p.position = object->TransformPoint(position);
            p.velocity = Rotate(direction, object->RotationZ()) * speed;
        } else {
            p.position = position;
            p.velocity = direction * speed;
        }
        p.startLifetime = p.remainingLifetime = std::max(Pick(startLifetime), 0.0f);
        p.startSize = Pick(startSize);
        p.startColor = startColor.min == startColor.max ? startColor.min
                                                         : Lerp(startColor.min, startColor.max, Random01());
        if (p.remainingLifetime > 0) particles_.push_back(p);
    }
}

void ParticleSystem::Advance(float dt) {
    // Live particles move first; the ones born this step start at the emitter.
    const float fall = kGravity * gravityModifier * dt;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (!playing_) return;
    // Bursts fire in the half-open span (from, time_]; starting at -1 lets a burst at time 0 into
    // the first step.
    const float from = fresh_ ? -1.0f : time_;
    const float emitFrom = std::max(time_, 0.0f);
    time_ += dt;
    fresh_ = false;

    int burst = 0;
    if (duration > 0) {
        // With a duration of 5 and a step from 4.9 to 5.2, cycles 0 and 1 are searched, and a
        // burst at time 0 fires at 5 in cycle 1.
        const int firstCycle = looping ? static_cast<int>(std::floor(std::max(from, 0.0f) / duration)) : 0;
        const int lastCycle = looping ? std::min(static_cast<int>(std::floor(time_ / duration)),
                                                 firstCycle + kMaxCyclesPerStep)
                                      : 0;
        for (int cycle = firstCycle; cycle <= lastCycle; ++cycle)
            for (const Burst& b : bursts) {
                if (b.time > duration) continue;
                const float at = static_cast<float>(cycle) * duration + b.time;
                if (at > from && at <= time_) burst += std::max(b.count, 0);
            }
    }
    // A one-shot system emits only up to its duration: a step from 4.9 to 5.2 with duration 5
    // counts 0.1 seconds.
    const float emitTo = looping ? time_ : std::min(time_, duration);
    rateCarry_ += std::max(rateOverTime, 0.0f) * std::max(emitTo - emitFrom, 0.0f);
    // At 10 per second and 0.016-second steps, 0.16 is owed per step; the seventh reaches 1.12,
    // emits one and keeps 0.12.
    const int fromRate = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(fromRate);
    Emit(burst + fromRate);
    if (!looping && time_ >= duration) playing_ = false;
}

}  // namespace engine
