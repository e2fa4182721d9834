/*
 * Runs particles on the CPU and turns them into camera-facing quads. Each update() first ages and
 * moves the live particles, then adds new ones from the steady rate and the bursts, and last
 * checks whether the stop action is due. Both kinds of emission go through emit(), which seeds the
 * generator and enforces maxParticles before spawn() fills in a particle. Drawing reads the same
 * list without reordering it, and worldPosition() hides whether positions are stored in local or
 * world space.
 */
#include "engine/render/particle_system.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Scaled by gravityModifier: 0.5 gives about 4.9 units per second squared downwards, and a
// negative value makes particles rise.
constexpr float kGravity = 9.81f;

// The static pointer keeps the material alive after the call, since collectDraws() passes on a raw
// pointer to it.
const Material& defaultParticleMaterial() {
    static const std::shared_ptr<Material> material = Material::builtin("builtin:particle");
    return *material;
}
}  // namespace

ParticleSystem::ParticleSystem() {
    wantsUpdate_ = true;
    castShadows = false;
    receiveShadows = false;
}

void ParticleSystem::ensureSeeded() {
    if (seeded_) return;
    // Seeded at the first emission, so a seed set right after creation still counts. The
    // object's id keeps systems apart without drawing from the game's shared generator.
    uint32_t seed = randomSeed != 0 ? uint32_t(randomSeed) : uint32_t(instanceId() * 2654435761u + 17u);
    rng_.seed(seed);
    seeded_ = true;
}

void ParticleSystem::onEnable() {
    Renderer::onEnable();
    // Started by the first update, so settings made right after creation still apply.
    autoPlayPending_ = playOnAwake && !playing_ && !stopped_;
}

float ParticleSystem::random(float a, float b) {
    if (b <= a) return a;
    return std::uniform_real_distribution<float>(a, b)(rng_);
}

// A call while already playing keeps the cycle time and the emission remainder. Otherwise the
// clock starts at minus startDelay, so a delay of 2 counts up from -2 and the steady rate begins
// at 0. Particles left from an earlier run stay.
void ParticleSystem::play() {
    if (!playing_) {
        time_ = -startDelay;
        emissionCarry_ = 0;
    }
    playing_ = true;
    played_ = true;
    finished_ = false;
    stopped_ = false;
}

// After a plain stop, live particles go on moving and ageing, and the stop action waits until they
// are gone.
void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    stopped_ = true;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
    ensureSeeded();
    // Particles beyond maxParticles are dropped, not queued for later.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) spawn();
}

// The order of the random draws is part of the result: adding, removing or swapping one changes
// what a given seed produces.
void ParticleSystem::spawn() {
    Vector3 dir, pos;
    auto unitSphere = [this] {
        // Rejection sampling keeps the distribution uniform.
        for (;;) {
            Vector3 v{random(-1, 1), random(-1, 1), random(-1, 1)};
            float m = v.sqrMagnitude();
            // The lower bound rejects vectors too short to give a reliable direction when
            // normalised.
            if (m > 1e-4f && m <= 1) return v;
        }
    };
    switch (shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            Vector3 v = unitSphere();
            if (shape == ParticleShape::Hemisphere) v.y = std::fabs(v.y);
            dir = v.normalized();
            pos = v * shapeRadius;
            break;
        }
        case ParticleShape::Cone: {
            float angle = random(0, 2 * kPi);
            // The square root spreads points evenly over the disc's area; a plain random radius
            // would crowd the centre.
            float r = std::sqrt(random(0, 1));
            // Particles at the rim lean out by the full shapeAngle and those at the centre fly
            // straight up. With 25 degrees the tangent is 0.47, so a particle halfway out leans
            // about 13 degrees. The clamp stays below 90, where the tangent has no finite value.
            float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
            Vector3 base{std::cos(angle) * r, 0, std::sin(angle) * r};
            pos = base * shapeRadius;
            dir = (Vector3::up() + base * spread).normalized();
            break;
        }
        case ParticleShape::Point:
            dir = unitSphere().normalized();
            break;
    }
    Particle p;
    // The floor keeps the division by lifetime in collectDraws() away from zero.
    p.lifetime = std::max(0.01f, random(startLifetime.min, startLifetime.max));
    p.size = random(startSize.min, startSize.max);
    p.rotation = random(startRotation.min, startRotation.max);
    if (startColors.empty()) p.color = startColor;
    else p.color = startColors[std::uniform_int_distribution<size_t>(0, startColors.size() - 1)(rng_)];
    p.velocity = dir * random(startSpeed.min, startSpeed.max);
    p.position = pos;
    if (simulationSpace == ParticleSimulationSpace::World) {
        // Converted once at birth, so moving the object later leaves world-space particles where
        // they are, while local ones follow it.
        p.position = transform().transformPoint(pos);
        p.velocity = transform().transformDirection(p.velocity);
    }
    particles_.push_back(p);
}

void ParticleSystem::emitBursts(float from, float to) {
    for (const auto& b : bursts)
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            float at = b.time + float(c) * b.interval;
            // The start is included and the end is not, so a burst on the boundary between two
            // frames fires once.
            if (at >= from && at < to) {
                int lo = std::min(b.minCount, b.maxCount), hi = std::max(b.minCount, b.maxCount);
                // With counts 2 to 5 the draw spans 0 to 3.999, which floors to 0..3 and gives
                // 2..5.
                emit(lo + int(std::floor(random(0, float(hi - lo) + 0.999f))));
            }
        }
}

void ParticleSystem::simulate(float dt) {
    // Age and move what exists.
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // Turned into the object's space so that particles still fall down in the world when the
    // object is rotated.
    if (simulationSpace == ParticleSimulationSpace::Local) gravity = transform().inverseTransformDirection(gravity);
    // Clamped at 0 because a long frame with strong drag would otherwise reverse the velocity.
    float damping = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (!playing_) return;
    float from = time_, to = time_ + dt;
    while (true) {
        float cycleEnd = std::min(to, duration);
        if (cycleEnd > std::max(from, 0.0f)) {
            float active = cycleEnd - std::max(from, 0.0f);
            // The fraction carries over between frames. At rate 10 and 0.25 s steps, 2.5 emits 2
            // and keeps 0.5, then 3.0 emits 3.
            emissionCarry_ += emissionRate * active;
            int n = int(emissionCarry_);
            emissionCarry_ -= float(n);
            emit(n);
        }
        emitBursts(from, cycleEnd + (cycleEnd >= duration ? 1e-6f : 0.0f));
        if (to < duration) {
            time_ = to;
            break;
        }
        // A duration of 0 must end here even when looping, since subtracting it would never finish
        // the loop.
        if (!looping || duration <= 0) {
            time_ = duration;
            playing_ = false;
            break;
        }
        // Next cycle: bursts fire again.
        from = 0;
        to -= duration;
        time_ = to;
        if (to <= 0) break;
    }
}

void ParticleSystem::finishIfDone() {
    // played_ keeps a system that has only had emit() called from triggering the action, and
    // finished_ limits it to once per play().
    if (playing_ || !particles_.empty() || !played_ || finished_ || stopAction == ParticleStopAction::None) return;
    finished_ = true;
    if (stopAction == ParticleStopAction::Destroy) engine().destroy(gameObjectRef());
    else gameObject().setActive(false);
}

void ParticleSystem::update() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (!playing_ && !stopped_) play();
    }
    simulate(engine().time().deltaTime());
    finishIfDone();
}

Vector3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World ? p.position : transform().transformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return {transform().position(), {}};
    Vector3 lo = worldPosition(particles_[0]), hi = lo;
    float biggest = 0;
    for (const auto& p : particles_) {
        Vector3 w = worldPosition(p);
        lo = Vector3::min(lo, w);
        hi = Vector3::max(hi, w);
        biggest = std::max(biggest, p.size);
    }
    Vector3 pad{biggest, biggest, biggest};
    return Bounds::fromMinMax(lo - pad, hi + pad);
}

void ParticleSystem::collectDraws(DrawCollector& out) const {
    if (particles_.empty()) return;
    const Material* material = sharedMaterials.empty() || !sharedMaterials[0].isSet() ? &defaultParticleMaterial()
                                                                                      : sharedMaterials[0].get();
    // Back to front, so alpha blending layers correctly.
    std::vector<std::pair<float, size_t>> order;
    // Depth is measured along the view direction, and indices are sorted so the particles
    // themselves stay in place.
    order.reserve(particles_.size());
    Vector3 forward = out.cameraForward();
    for (size_t i = 0; i < particles_.size(); ++i)
        order.emplace_back(Vector3::dot(worldPosition(particles_[i]) - out.cameraPosition(), forward), i);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    Vector3 right = out.cameraRight(), up = out.cameraUp();
    // The largest axis serves both directions, so quads stay square under uneven scaling.
    float scale = std::max({transform().lossyScale().x, transform().lossyScale().y, transform().lossyScale().z});
    std::vector<DynamicVertex> vertices;
    vertices.reserve(particles_.size() * 6);
    for (const auto& [depth, index] : order) {
        const Particle& p = particles_[index];
        float t = p.age / p.lifetime;
        float half = 0.5f * p.size * sizeOverLifetime.evaluate(t) * scale;
        Color c = p.color * colorOverLifetime.evaluate(t);
        float s = std::sin(p.rotation * kDeg2Rad), co = std::cos(p.rotation * kDeg2Rad);
        // Half-edges of the quad, turned within the camera plane: at 90 degrees r points along up
        // and u along minus right.
        Vector3 r = (right * co + up * s) * half, u = (up * co - right * s) * half;
        Vector3 centre = worldPosition(p);
        DynamicVertex corners[4] = {{centre - r - u, {0, 0}, c}, {centre - r + u, {0, 1}, c},
                                    {centre + r + u, {1, 1}, c}, {centre + r - u, {1, 0}, c}};
        for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back(corners[k]);
    }
    Bounds b = bounds();
    out.addTriangles(vertices, material, b.center, b);
}

}  // namespace engine
