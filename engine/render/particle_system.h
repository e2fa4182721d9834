#pragma once
// Particles: bursts and a steady rate of billboards with a lifetime, speed, size, colour and
// gravity, drawn with the renderer's material (soft round particles by default).
//
//   ps->startColor = c;   // colour of particles emitted from now on
//   ps->startColors = {a, b, c};   // or each particle one of these, drawn at random
//   ps->play(); ps->stop(); ps->emit(20);
//
// Simulation runs in update() on the game clock with the system's own seeded random
// generator (randomSeed, or one derived from the object), so runs repeat exactly. A system
// that is not looping stops after `duration`; once its last particle is gone, stopAction may
// disable or destroy its object.

#include "engine/render/enum_json.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

#include <random>
#include <tuple>
#include <vector>

namespace engine {

struct FloatRange {
    float min = 1;
    float max = 1;
    static constexpr auto fields() { return std::make_tuple(field("min", &FloatRange::min), field("max", &FloatRange::max)); }
};

struct ParticleBurst {
    float time = 0;
    int minCount = 30;
    int maxCount = 30;
    int cycles = 1;
    float interval = 0.01f;
    static constexpr auto fields() {
        return std::make_tuple(field("time", &ParticleBurst::time), field("minCount", &ParticleBurst::minCount),
                               field("maxCount", &ParticleBurst::maxCount), field("cycles", &ParticleBurst::cycles),
                               field("interval", &ParticleBurst::interval));
    }
};

enum class ParticleSimulationSpace { Local = 0, World = 1 };
// Where particles start and which way they fly: out of a sphere or hemisphere (up), out of a
// cone around the object's up axis, or from the centre in random directions.
enum class ParticleShape { Sphere = 0, Hemisphere = 1, Cone = 2, Point = 3 };
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };

class ParticleSystem : public Renderer {
public:
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    FloatRange startLifetime{5, 5};
    FloatRange startSpeed{5, 5};
    FloatRange startSize{1, 1};
    FloatRange startRotation{0, 0};  // degrees
    Color startColor = Color::white();
    // When not empty, each new particle takes one of these at random instead of startColor.
    std::vector<Color> startColors;
    float gravityModifier = 0;
    float drag = 0;  // share of the speed lost per second
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    float emissionRate = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;
    Curve sizeOverLifetime;       // factor over normalised age; no keys = 1
    Gradient colorOverLifetime;   // multiplies the start colour; no keys = white
    ParticleStopAction stopAction = ParticleStopAction::None;
    int randomSeed = 0;

    ParticleSystem();

    void play();
    void stop(bool clearParticles = false);
    void clear() { particles_.clear(); }
    void emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 worldPosition(const Particle& p) const;

    void onEnable() override;
    void update() override;
    Bounds bounds() const override;
    void collectDraws(DrawCollector& out) const override;

private:
    void ensureSeeded();
    void simulate(float dt);
    void emitBursts(float from, float to);
    void spawn();
    float random(float a, float b);
    void finishIfDone();

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    float time_ = 0;
    float emissionCarry_ = 0;
    bool playing_ = false;
    bool stopped_ = false;  // stop() was called: enabling again does not restart
    bool played_ = false;
    bool finished_ = false;  // the stop action has run
    bool seeded_ = false;
    bool autoPlayPending_ = false;
};

template <>
struct EnumNames<ParticleSimulationSpace> {
    static constexpr std::pair<ParticleSimulationSpace, const char*> names[] = {
        {ParticleSimulationSpace::Local, "Local"}, {ParticleSimulationSpace::World, "World"}};
};
template <>
struct JsonCodec<ParticleSimulationSpace> : NamedEnumCodec<ParticleSimulationSpace> {};
template <>
struct EnumNames<ParticleShape> {
    static constexpr std::pair<ParticleShape, const char*> names[] = {
        {ParticleShape::Sphere, "Sphere"}, {ParticleShape::Hemisphere, "Hemisphere"}, {ParticleShape::Cone, "Cone"}, {ParticleShape::Point, "Point"}};
};
template <>
struct JsonCodec<ParticleShape> : NamedEnumCodec<ParticleShape> {};
template <>
struct EnumNames<ParticleStopAction> {
    static constexpr std::pair<ParticleStopAction, const char*> names[] = {
        {ParticleStopAction::None, "None"}, {ParticleStopAction::Disable, "Disable"}, {ParticleStopAction::Destroy, "Destroy"}};
};
template <>
struct JsonCodec<ParticleStopAction> : NamedEnumCodec<ParticleStopAction> {};

}  // namespace engine
