#pragma once
// A particle system: a component that emits, moves and draws small textured quads.
//
// Emission: `rateOverTime` particles per second plus `bursts` (a count at a time of the
// system's cycle, repeated `cycleCount` times every `repeatInterval` seconds; 0 cycles repeat
// for as long as the cycle lasts). A cycle lasts `duration` seconds and starts again when
// `loop` is set; otherwise emission ends with the cycle and the system stops once its last
// particle has died. `prewarm` (looping systems) starts as if one whole cycle had already run.
//
// Each particle starts with a lifetime, speed, size, rotation (degrees) and colour drawn from
// the start values: a constant, a random value between two, or a curve evaluated at the
// cycle's progress (0..1). Over its life its size is multiplied by `sizeOverLifetime`, its
// colour by `colorOverLifetime` and it turns by `rotationOverLifetime` degrees per second,
// each evaluated at the particle's age / lifetime. Gravity pulls it down (world -y) at
// 9.81 x `gravityModifier` units per second squared.
//
// Shapes lie in the object's x-y plane (the screen plane of a 2D camera): a point emits in
// every direction of the plane; a circle from anywhere inside `radius`, outwards from its
// centre; a cone from its base (a segment `radius` either side of the origin) around local +y,
// at most `angle` degrees off it; a box from anywhere inside `boxSize` (centred), along +y.
//
// Particles live in the object's space (`Local`: they follow the object when it moves) or in
// world space (`World`: once emitted they stay where they are put). Time runs on scaled game
// time x `simulationSpeed`, stepped in the frame's animation phase. The random sequence starts
// from `randomSeed` at each Play unless `useAutoRandomSeed` is set, so a fixed seed repeats
// the same particles.
//
// The system is its own renderer: every particle is a quad facing the camera, all of them one
// mesh and one batch, drawn with the renderer's material and that material's "_MainTex". The
// particles are a pool of at most `maxParticles`: stepping and drawing allocate nothing once
// the pool and the mesh have grown to their size.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/CurveField.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RendererComponent.h"

namespace engine {

enum class ParticleCurveMode { Constant = 0, TwoConstants = 1, Curve = 2 };
enum class ParticleGradientMode { Color = 0, TwoColors = 1, Gradient = 2 };
enum class ParticleShapeType { Point = 0, Circle = 1, Cone = 2, Box = 3 };
enum class ParticleSimulationSpace { Local = 0, World = 1 };

template <>
struct EnumFieldNames<ParticleCurveMode> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Constant", 0}, {"TwoConstants", 1}, {"Curve", 2}}; }
};
template <>
struct EnumFieldNames<ParticleGradientMode> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Color", 0}, {"TwoColors", 1}, {"Gradient", 2}}; }
};
template <>
struct EnumFieldNames<ParticleShapeType> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Point", 0}, {"Circle", 1}, {"Cone", 2}, {"Box", 3}}; }
};
template <>
struct EnumFieldNames<ParticleSimulationSpace> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Local", 0}, {"World", 1}}; }
};

// A number that is a constant, random between two constants, or a curve (times a multiplier).
struct ParticleCurve {
    static constexpr const char* kTypeName = "engine.ParticleCurve";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("mode", &ParticleCurve::mode);
        d.Field("constant", &ParticleCurve::constant);
        d.Field("constantMin", &ParticleCurve::constantMin);
        d.Field("constantMax", &ParticleCurve::constantMax);
        d.Field("curve", &ParticleCurve::curve);
        d.Field("curveMultiplier", &ParticleCurve::curveMultiplier);
    }
    ParticleCurveMode mode = ParticleCurveMode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;
    AnimationCurve curve;
    float curveMultiplier = 1;

    static ParticleCurve Of(float value) {
        ParticleCurve c;
        c.constant = value;
        return c;
    }
    static ParticleCurve Between(float low, float high) {
        ParticleCurve c;
        c.mode = ParticleCurveMode::TwoConstants;
        c.constantMin = low;
        c.constantMax = high;
        return c;
    }
    static ParticleCurve Over(AnimationCurve curve, float multiplier = 1) {
        ParticleCurve c;
        c.mode = ParticleCurveMode::Curve;
        c.curve = std::move(curve);
        c.curveMultiplier = multiplier;
        return c;
    }
    // The value at progress t (0..1) for a random number r (0..1).
    float Evaluate(float t, float r) const;
};

struct GradientKey {
    static constexpr const char* kTypeName = "engine.GradientKey";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("time", &GradientKey::time);
        d.Field("color", &GradientKey::color);
    }
    float time = 0;
    Color color{1, 1, 1, 1};
};

// A colour that is a constant, random between two colours, or a gradient: keys in time order,
// blended linearly between them and held before the first and after the last (no keys: white).
struct ParticleGradient {
    static constexpr const char* kTypeName = "engine.ParticleGradient";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("mode", &ParticleGradient::mode);
        d.Field("color", &ParticleGradient::color);
        d.Field("colorMin", &ParticleGradient::colorMin);
        d.Field("colorMax", &ParticleGradient::colorMax);
        d.Field("gradient", &ParticleGradient::gradient);
    }
    ParticleGradientMode mode = ParticleGradientMode::Color;
    Color color{1, 1, 1, 1};
    Color colorMin{1, 1, 1, 1};
    Color colorMax{1, 1, 1, 1};
    std::vector<GradientKey> gradient;

    Color Evaluate(float t, float r) const;
};

struct ParticleBurst {
    static constexpr const char* kTypeName = "engine.ParticleBurst";
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("time", &ParticleBurst::time);
        d.Field("count", &ParticleBurst::count);
        d.Field("cycleCount", &ParticleBurst::cycleCount);
        d.Field("repeatInterval", &ParticleBurst::repeatInterval);
    }
    float time = 0;
    int count = 30;
    int cycleCount = 1;  // 0: repeats until the cycle ends
    float repeatInterval = 0.01f;
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;
    float rotation = 0;  // degrees about the camera's view axis
    Color startColor;
    Color color;
    float random = 0;  // the particle's own random number for its over-lifetime values
};

class ParticleSystem : public RendererComponent {
public:
    static constexpr const char* kTypeName = "engine.ParticleSystem";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("duration", &ParticleSystem::duration);
        d.Field("loop", &ParticleSystem::loop);
        d.Field("prewarm", &ParticleSystem::prewarm);
        d.Field("playOnAwake", &ParticleSystem::playOnAwake);
        d.Field("startLifetime", &ParticleSystem::startLifetime);
        d.Field("startSpeed", &ParticleSystem::startSpeed);
        d.Field("startSize", &ParticleSystem::startSize);
        d.Field("startRotation", &ParticleSystem::startRotation);
        d.Field("startColor", &ParticleSystem::startColor);
        d.Field("gravityModifier", &ParticleSystem::gravityModifier);
        d.Field("simulationSpace", &ParticleSystem::simulationSpace);
        d.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
        d.Field("maxParticles", &ParticleSystem::maxParticles);
        d.Field("rateOverTime", &ParticleSystem::rateOverTime);
        d.Field("bursts", &ParticleSystem::bursts);
        d.Field("shapeType", &ParticleSystem::shapeType);
        d.Field("radius", &ParticleSystem::radius);
        d.Field("angle", &ParticleSystem::angle);
        d.Field("boxSize", &ParticleSystem::boxSize);
        d.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
        d.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
        d.Field("rotationOverLifetime", &ParticleSystem::rotationOverLifetime);
        d.Field("randomSeed", &ParticleSystem::randomSeed);
        d.Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed);
        d.Property("sortingLayerName", &ParticleSystem::GetSortingLayerName, &ParticleSystem::SetSortingLayerName);
        d.Property("sortingOrder", &ParticleSystem::GetSortingOrder, &ParticleSystem::SetSortingOrder);
        d.Property("sharedMaterial", &ParticleSystem::GetSharedMaterial, &ParticleSystem::SetSharedMaterial)
            .Kind(AssetKind::Material);
    }

    // Largest pool a system accepts (a larger maxParticles is treated as this).
    static constexpr int MAX_POOL = 100000;
    // Most seconds one Simulate (a frame, a prewarm) runs.
    static constexpr float MAX_SIMULATED = 600;
    // Work budgets, in particle updates (each step costs its live particles, at least one): one
    // Simulate (a frame's step, a prewarm, a script's call) and all systems in one frame. What
    // lies past them is not simulated, with a warning: a prewarm of ten minutes of 100,000
    // particles would otherwise freeze the player for a minute.
    static constexpr int64_t MAX_WORK_PER_CALL = 20'000'000;
    static constexpr int64_t MAX_WORK_PER_FRAME = 40'000'000;

    float duration = 5;
    bool loop = true;
    bool prewarm = false;
    bool playOnAwake = true;
    ParticleCurve startLifetime = ParticleCurve::Of(5);
    ParticleCurve startSpeed = ParticleCurve::Of(5);
    ParticleCurve startSize = ParticleCurve::Of(1);
    ParticleCurve startRotation = ParticleCurve::Of(0);
    ParticleGradient startColor;
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1;
    int maxParticles = 1000;
    ParticleCurve rateOverTime = ParticleCurve::Of(10);
    std::vector<ParticleBurst> bursts;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float radius = 1;
    float angle = 25;
    Vector3 boxSize{1, 1, 1};
    ParticleCurve sizeOverLifetime = ParticleCurve::Of(1);
    ParticleGradient colorOverLifetime;
    ParticleCurve rotationOverLifetime = ParticleCurve::Of(0);
    int64_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    // Starts (or resumes after Pause). A system that is already playing goes on.
    void Play();
    // Ends emission; with `clear` the particles go too, otherwise they live out their lives.
    void Stop(bool clear = false);
    // Freezes the system: nothing moves, ages or is emitted until Play.
    void Pause();
    // Removes every particle; emission goes on as before.
    void Clear();
    // Emits `count` particles now (within the pool's room), whether playing or not.
    void Emit(int count);
    // Advances the system by `seconds` of its own time (as frames do, but at once), in steps of
    // at most 1/32 s, at most MAX_SIMULATED seconds and within the work budgets. Tests and
    // prewarm use it.
    void Simulate(float seconds);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    // Not playing and without live particles.
    bool IsStopped() const { return state_ == State::Stopped && particles_.empty(); }
    bool IsEmitting() const { return state_ == State::Playing && emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float GetTime() const { return time_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    // One frame's step of `dt` seconds of game time (x simulationSpeed).
    void Step(float dt);

    void AddToDrawList(const Camera& camera, DrawList& list) const override;
    std::unique_ptr<Component> CloneComponent() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    float Random01();
    void Restart();
    void Advance(float dt);
    void EmitBetween(float from, float to);
    void EmitOne(float cycleProgress);
    int PoolSize() const;

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    float rateCarry_ = 0;  // the fraction of a particle the rate has owed since the last emission
    uint64_t rng_ = 0;
    std::vector<Particle> particles_;
    mutable Mesh mesh_;  // rebuilt by each AddToDrawList, its capacity kept
};

// Steps every enabled particle system (the engine's animation phase calls it each frame).
void UpdateParticleSystems();

}  // namespace engine
