// Gradients, curves, particle systems and trails.

#include "engine/render/camera.h"
#include "engine/render/gradient.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "render_test_support.h"

namespace {

using engine::Color;
using engine::Gradient;
using engine::ParticleSystem;
using engine::Ref;
using engine::Vector3;

// Compares channel by channel with a small tolerance, as interpolated values need not be exact.
void expectColor(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
    EXPECT_NEAR(a.a, b.a, 1e-5f);
}

TEST(GradientTest, EvaluatesColourAndAlphaKeys) {
    Gradient redToBlue;
    // Each key holds its value first and its time second. Blue at 1 is listed before red at 0, so
    // evaluation may not rely on the order of the list.
    redToBlue.colorKeys = {{Color(0, 0, 1), 1}, {Color(1, 0, 0), 0}};  // unsorted on purpose
    redToBlue.alphaKeys = {{1, 0}, {0, 1}};
    Gradient fixed = redToBlue;
    fixed.mode = engine::GradientMode::Fixed;
    struct Case {
        const char* what;
        const Gradient* g;
        float t;
        Color expected;
    };
    Gradient empty;
    // Halfway, red, blue and alpha each reach 0.5. In fixed mode the same time gives the key at 1
    // unblended: blue with alpha 0. Times outside 0 to 1 give the nearest end.
    const Case cases[] = {
        {"no keys is white", &empty, 0.3f, Color::white()},
        {"start", &redToBlue, 0, {1, 0, 0, 1}},
        {"middle", &redToBlue, 0.5f, {0.5f, 0, 0.5f, 0.5f}},
        {"end", &redToBlue, 1, {0, 0, 1, 0}},
        {"clamped below", &redToBlue, -2, {1, 0, 0, 1}},
        {"clamped above", &redToBlue, 7, {0, 0, 1, 0}},
        {"fixed takes the next key", &fixed, 0.5f, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectColor(c.g->evaluate(c.t), c.expected);
    }
    // A quarter of the way, red falls from 1 to 0.75, blue rises from 0 to 0.25 and alpha falls
    // from 1 to 0.75; green is 1 at both ends.
    expectColor(Gradient::twoColors({1, 1, 0, 1}, {0, 1, 1, 0}).evaluate(0.25f), {0.75f, 1, 0.25f, 0.75f});
    // Curve keys hold time, then value. 0.25 lies halfway between 2 and 0 and gives 1; 0.75 lies
    // halfway between 0 and 1 and gives 0.5. A curve without keys gives 1.
    engine::Curve curve{{{0, 2}, {0.5f, 0}, {1, 1}}};
    EXPECT_FLOAT_EQ(curve.evaluate(0.25f), 1);
    EXPECT_FLOAT_EQ(curve.evaluate(0.75f), 0.5f);
    EXPECT_FLOAT_EQ(engine::Curve{}.evaluate(0.5f), 1);
}

class ParticleTest : public rendertest::RenderTest {
protected:
    // Makes a system that runs once for 1 second. With the emission rate at 0, the burst is the
    // only source of particles, so tests can expect exact counts. Equal ends of the lifetime range
    // give every particle the same life, and the fixed seed makes runs repeatable.
    Ref<ParticleSystem> makeBurst(int count, float lifetime) {
        auto ps = eng().createObject("Burst")->addComponent<ParticleSystem>();
        ps->looping = false;
        ps->duration = 1;
        ps->emissionRate = 0;
        ps->bursts = {{0, count, count, 1, 0.01f}};
        ps->startLifetime = {lifetime, lifetime};
        ps->randomSeed = 11;
        return ps;
    }
};

TEST_F(ParticleTest, BurstTakesTheStartColourSetBeforeTheFirstFrame) {
    auto ps = makeBurst(25, 0.5f);
    ps->startColor = {0.2f, 0.4f, 0.6f, 1};
    EXPECT_EQ(ps->particleCount(), 0) << "nothing is emitted before the first update";
    frame();
    ASSERT_EQ(ps->particleCount(), 25);
    for (const auto& p : ps->particles()) expectColor(p.color, {0.2f, 0.4f, 0.6f, 1});
    frame();
    EXPECT_EQ(ps->particleCount(), 25) << "a burst fires once per cycle";
}

TEST_F(ParticleTest, EachParticleDrawsItsColourFromTheStartColours) {
    auto ps = makeBurst(30, 0.5f);
    const std::vector<Color> palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    // White is not in the palette, so a particle that took startColor would match no entry and
    // fail the search below.
    ps->startColor = Color::white();
    ps->startColors = palette;
    frame();
    ASSERT_EQ(ps->particleCount(), 30);
    int counts[3] = {};
    for (const auto& p : ps->particles()) {
        int k = 0;
        while (k < 3 && !(p.color == palette[size_t(k)])) ++k;
        ASSERT_LT(k, 3) << "only the listed colours, never startColor or a mix";
        ++counts[k];
    }
    // Each colour must turn up at least once among the 30 particles; the fixed seed keeps this
    // from depending on chance.
    for (int n : counts) EXPECT_GT(n, 0);
}

TEST_F(ParticleTest, FinishedSystemRemovesItsObjectWithStopActionDestroy) {
    auto ps = makeBurst(5, 0.5f);
    ps->stopAction = engine::ParticleStopAction::Destroy;
    auto object = ps->gameObjectRef();
    // The loop stops as soon as the object is gone; 120 frames, or 2 seconds, is only the upper
    // bound.
    for (int i = 0; i < 120 && object; ++i) frame();  // duration 1 s, then the last particle dies
    EXPECT_FALSE(object);
    EXPECT_GE(eng().time().time(), 1.0);

    auto kept = makeBurst(5, 0.5f);
    kept->stopAction = engine::ParticleStopAction::Disable;
    // 80 frames are about 1.33 seconds, past both the 1 second duration and the 0.5 second lives
    // of the burst. Disable must leave the object in place but inactive.
    for (int i = 0; i < 80; ++i) frame();
    EXPECT_TRUE(kept->gameObjectRef());
    EXPECT_FALSE(kept->gameObject().activeSelf());
}

TEST_F(ParticleTest, SimulationRepeatsForOneSeedAndFollowsGravity) {
    auto a = makeBurst(10, 5);
    auto b = makeBurst(10, 5);
    a->gravityModifier = b->gravityModifier = 1;
    // With no start speed, gravity alone accounts for the velocity checked below.
    a->startSpeed = b->startSpeed = {0, 0};
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_EQ(a->particleCount(), 10);
    // Both systems share a seed, so their particles must match index by index. The expected fall
    // speed is 9.81 * 29 / 60, about 4.74; one frame more or less would shift it by 0.16, far
    // beyond the tolerance.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a->particles()[size_t(i)].position, b->particles()[size_t(i)].position);
        // Born in the first frame, then 29 frames of free fall from rest.
        EXPECT_NEAR(a->particles()[size_t(i)].velocity.y, -9.81f * 29 / 60, 0.01f);
    }
}

TEST_F(ParticleTest, LoopingRateDelayAndCap) {
    // Looping is left at its default, and the second cycle expected below depends on it.
    auto ps = eng().createObject("Rain")->addComponent<ParticleSystem>();
    ps->duration = 0.5f;
    ps->emissionRate = 60;
    ps->bursts = {{0, 3, 3, 1, 0.01f}};
    ps->startDelay = 0.25f;
    ps->startLifetime = {10, 10};
    ps->maxParticles = 100;
    for (int i = 0; i < 14; ++i) frame();  // within the 0.25 s delay
    EXPECT_EQ(ps->particleCount(), 0);
    for (int i = 0; i < 16; ++i) frame();  // half the first 0.5 s cycle: 15 by rate + 3 by the burst
    EXPECT_NEAR(ps->particleCount(), 18, 1);
    // 60 frames make 1 second, 0.75 of it after the delay: 45 particles by rate and two bursts of
    // 3 give 51. None has died, as each lives 10 seconds.
    for (int i = 0; i < 30; ++i) frame();  // half the second cycle, which bursts again
    EXPECT_NEAR(ps->particleCount(), 51, 1);
    // After 2 seconds the rate alone would have given 105 particles, so the count stops at
    // maxParticles.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(ps->particleCount(), 100);
    // The particles still have seconds to live, so the system can only be dead at once if
    // stop(true) removes them too.
    ps->stop(true);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, ParticlesDrawAsCameraFacingQuads) {
    auto ps = makeBurst(4, 5);
    auto cam = eng().createObject("Camera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<engine::Camera>();
    frame();
    frame();
    const auto& frameData = eng().service<engine::RenderSystem>()->lastFrame();
    ASSERT_EQ(frameData.cameras.size(), 1u);
    ASSERT_EQ(frameData.cameras[0].draws.size(), 1u);
    // Four particles with two triangles each make 4 * 6 = 24 vertices, all in a single draw.
    EXPECT_EQ(frameData.cameras[0].draws[0].vertexCount, 24u);
    EXPECT_EQ(frameData.cameras[0].draws[0].material->shaderName(), "Particles/Alpha Blended");
}

class TrailTest : public rendertest::RenderTest {};

TEST_F(TrailTest, DropsPointsAsItMovesAndForgetsOldOnes) {
    auto object = eng().createObject("Comet");
    auto trail = object->addComponent<engine::TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    frame();
    EXPECT_EQ(trail->positionCount(), 1);
    object->transform().setPosition({0.2f, 0, 0});
    frame();
    EXPECT_EQ(trail->positionCount(), 1) << "closer than minVertexDistance";
    // Each step puts the object at least 0.5 from the last point, so every frame adds one: 10 and
    // the first make 11, with the newest at index 10.
    for (int i = 1; i <= 10; ++i) {
        object->transform().setPosition({float(i), 0, 0});
        frame();
    }
    // 0.5 s at 60 frames per second keeps about the last 30 frames' points: all 10 moves.
    EXPECT_EQ(trail->positionCount(), 11);
    EXPECT_EQ(trail->getPosition(10), Vector3(10, 0, 0));
    // 40 frames are about 0.67 seconds, longer than the 0.5 seconds a point is kept.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(trail->positionCount(), 1) << "only the point the object rests on is re-dropped";
    // With emission off, the point under the object is no longer renewed, so the last one ages
    // away too.
    trail->emitting = false;
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(trail->positionCount(), 0);

    trail->autodestruct = true;
    // The trail is empty here, so one emitting frame lays down a point first; the object then has
    // to go when that point expires.
    trail->emitting = true;
    frame();
    trail->emitting = false;
    for (int i = 0; i < 40 && object; ++i) frame();
    EXPECT_FALSE(object) << "autodestruct removes the object once the trail is gone";
}

}  // namespace
