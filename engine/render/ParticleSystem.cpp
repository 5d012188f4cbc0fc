/*
 * Simulates particles on the CPU and appends them to a DrawList as camera-facing quads.
 * UpdateParticleSystems passes the frame time to each enabled system's Step, which scales it and
 * calls Simulate; that cuts it into short steps for Advance, which moves the living particles and
 * then emits new ones through EmitBetween and EmitOne. A prewarm in Play takes the same path. All
 * systems share the running list and one work budget per frame, so a heavy effect can leave less
 * for those after it. Random numbers are drawn in a fixed order, which is what makes a fixed seed
 * repeatable.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;
// Longest single simulation step: a long frame or a prewarm is cut into steps this long, so
// particles move the same way whatever the frame rate.
constexpr float kMaxStep = 1.0f / 32;
// A cycle that takes less than this is treated as this long (a zero duration would otherwise
// loop forever within one step).
constexpr float kMinDuration = 0.0001f;

// Guards authored and computed values: one NaN or infinity would otherwise spread into positions
// and counters and stay there.
float Finite(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }

struct ParticleSystems {
    // Handles, so a system destroyed while listed reads as null and is dropped at the next update.
    std::vector<Handle<ParticleSystem>> running;
    int64_t workFrame = -1;  // the frame workLeft belongs to
    // Counted in particles moved, plus one for each step.
    int64_t workLeft = 0;
};

ParticleSystems& Systems() {
    static ParticleSystems systems;
    return systems;
}

}  // namespace

// `t` is the position along the curve and `r` a random number from 0 to 1: constants 2 and 6 with
// r = 0.25 give 3. A curve without keys gives 0.
float ParticleCurve::Evaluate(float t, float r) const {
    switch (mode) {
    case ParticleCurveMode::TwoConstants: return constantMin + (constantMax - constantMin) * r;
    case ParticleCurveMode::Curve: return curve.Length() ? curve.Evaluate(t) * curveMultiplier : 0;
    case ParticleCurveMode::Constant: break;
    }
    return constant;
}

Color ParticleGradient::Evaluate(float t, float r) const {
    switch (mode) {
    case ParticleGradientMode::TwoColors: return Color::Lerp(colorMin, colorMax, r);
    case ParticleGradientMode::Gradient: {
        if (gradient.empty()) return Color{1, 1, 1, 1};
        // Written as a negation so that a NaN also takes the first colour.
        if (!(t > gradient.front().time)) return gradient.front().color;
        for (size_t i = 1; i < gradient.size(); ++i) {
            const GradientKey& a = gradient[i - 1];
            const GradientKey& b = gradient[i];
            if (t <= b.time) {
                float span = b.time - a.time;
                return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
            }
        }
        return gradient.back().color;
    }
    case ParticleGradientMode::Color: break;
    }
    return color;
}

// Needs a non-zero rng_, since a zero state would only ever produce zeros.
float ParticleSystem::Random01() {
    // xorshift64*: small, fast and the same on every platform, so a seed repeats exactly.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t v = rng_ * 0x2545F4914F6CDD1DULL;
    // The top 24 bits are just what a float holds exactly, so the result runs from 0 to
    // 16777215/16777216 and never rounds up to 1.
    return static_cast<float>(v >> 40) * (1.0f / 16777216.0f);
}

int ParticleSystem::PoolSize() const { return std::clamp(maxParticles, 0, MAX_POOL); }

// Resets the random sequence and the cycle clock but leaves living particles alone, so those left
// by Stop(false) carry on beside the new ones.
void ParticleSystem::Restart() {
    uint64_t seed = useAutoRandomSeed ? (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()
                                      : static_cast<uint64_t>(randomSeed);
    // splitmix64 of the seed: neighbouring seeds give unrelated sequences, and the state is
    // never 0 (xorshift's one stuck state).
    uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    rng_ = (z ^ (z >> 31)) | 1;
    time_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::Play() {
    // Resuming keeps the clock, the random sequence and emitting_ as they were, so a system paused
    // after its emission had ended just finishes its remaining particles.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing) return;
    Restart();
    state_ = State::Playing;
    emitting_ = true;
    // Runs one whole cycle at once. The state is set first because Advance emits only while
    // Playing. This work counts against the frame's shared budget.
    if (prewarm && loop) Simulate(std::max(duration, kMinDuration));
}

// Without `clear`, living particles keep moving and ageing, because Step still runs a stopped
// system until it is empty.
void ParticleSystem::Stop(bool clear) {
    state_ = State::Stopped;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing || !particles_.empty()) state_ = State::Paused;
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works in any state, even before the first Play, hence the seeding. Particles beyond the pool's
// free room are dropped.
void ParticleSystem::Emit(int count) {
    if (rng_ == 0) Restart();
    const float cycle = std::max(Finite(duration), kMinDuration);
    for (int i = 0; i < count && ParticleCount() < PoolSize(); ++i) EmitOne(time_ / cycle);
}

void ParticleSystem::Simulate(float seconds) {
    // Beyond MAX_SIMULATED seconds at once (a huge speed or prewarm cycle) only that much runs.
    seconds = std::min(Finite(seconds), MAX_SIMULATED);
    if (!(seconds > 0)) return;
    // Rounding up keeps each step within kMaxStep: 0.1 s is 3.2 steps' worth, so it runs as 4
    // steps of 0.025 s.
    int steps = static_cast<int>(std::ceil(seconds / kMaxStep));
    float dt = seconds / static_cast<float>(steps);
    ParticleSystems& systems = Systems();
    // The first call in a new frame refills the budget that all systems then draw on.
    if (systems.workFrame != Time::FrameCount()) {
        systems.workFrame = Time::FrameCount();
        systems.workLeft = MAX_WORK_PER_FRAME;
    }
    const int64_t budget = std::min(MAX_WORK_PER_CALL, systems.workLeft);
    int64_t used = 0;
    int done = 0;
    // The budget is tested before each step, so the last one may overshoot it. The extra 1 charges
    // for empty steps too, which bounds a long run without particles: a step that leaves 99
    // particles costs 100.
    for (; done < steps && used < budget; ++done) {
        Advance(dt);
        used += static_cast<int64_t>(particles_.size()) + 1;
    }
    // Capped so that an overshoot leaves 0 rather than a negative budget.
    systems.workLeft -= std::min(used, systems.workLeft);
    // The steps not run are lost, not carried into the next frame.
    if (done < steps) {
        SceneObject* object = GetSceneObject();
        Log::Warning("particles " + (object ? "\"" + object->GetName() + "\" " : std::string()) + "simulated " +
                     std::to_string(done) + " of " + std::to_string(steps) +
                     " steps: the rest is past the work budget of one call or frame");
    }
}

void ParticleSystem::Step(float dt) {
    if (state_ == State::Paused) return;
    if (state_ == State::Stopped && particles_.empty()) return;
    // A zero or negative speed freezes the system, as time never runs backwards here.
    float scaled = Finite(dt) * Finite(simulationSpeed);
    if (!(scaled > 0)) return;
    Simulate(scaled);
}

// Living particles move before new ones are emitted, so a new particle is first seen at its birth
// position with age 0.
void ParticleSystem::Advance(float dt) {
    SceneObject* object = GetSceneObject();
    Vector3 gravity{0, -kGravity * Finite(gravityModifier), 0};
    // Local particles feel world gravity turned into the object's space.
    if (object && simulationSpace == ParticleSimulationSpace::Local) gravity = object->GetRotation().Inverse() * gravity;

    // `i` advances only for survivors: after a removal the same slot holds the former last
    // particle, which still has to be aged.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (!(p.age < p.lifetime)) {
            // The order of live particles does not matter: the last one fills the gap.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        const float life = p.age / p.lifetime;
        // Velocity is updated before position, so this step's gravity already affects this step's
        // movement.
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        // The curve is a turning speed in degrees per second, so it accumulates. Size and colour
        // are instead worked out from their start values each time; multiplying the current ones
        // would compound the curve at every step.
        p.rotation += rotationOverLifetime.Evaluate(life, p.random) * dt;
        p.size = p.startSize * sizeOverLifetime.Evaluate(life, p.random);
        p.color = p.startColor * colorOverLifetime.Evaluate(life, p.random);
        ++i;
    }

    // A stopped system gets this far to finish its living particles but emits nothing.
    if (state_ != State::Playing) return;
    if (!emitting_) {
        // A one-shot cycle is over: the system stops with its last particle.
        if (particles_.empty()) state_ = State::Stopped;
        return;
    }
    const float cycle = std::max(Finite(duration), kMinDuration);
    float left = dt;
    // A step may cross the end of a cycle: with duration 1, time_ 0.98 and dt 0.03, it emits for
    // 0.98 to 1, wraps, then emits for 0 to 0.01. Very short cycles go round several times.
    while (left > 0) {
        float span = std::min(left, cycle - time_);
        EmitBetween(time_, time_ + span);
        time_ += span;
        left -= span;
        if (time_ >= cycle) {
            // Playing goes on after a one-shot cycle ends, until the last particle has died.
            if (!loop) {
                time_ = cycle;
                emitting_ = false;
                break;
            }
            time_ = 0;
        }
    }
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

// Covers the times from `from` up to but not including `to`, so a burst on the border of two steps
// fires once.
void ParticleSystem::EmitBetween(float from, float to) {
    const float cycle = std::max(Finite(duration), kMinDuration);
    const float progress = from / cycle;
    // The rate owes fractions of particles from step to step; whole ones are emitted.
    float rate = std::max(0.0f, Finite(rateOverTime.Evaluate(progress, Random01())));
    // At 10 per second a step of 1/32 s adds 0.3125: three steps emit nothing, the fourth reaches
    // 1.25, emits one and carries 0.25.
    rateCarry_ += rate * (to - from);
    // Capped before the cast, since converting a float too large for an int is undefined.
    const int fromRate = static_cast<int>(std::min(rateCarry_, static_cast<float>(MAX_POOL)));
    rateCarry_ -= static_cast<float>(fromRate);
    if (rateCarry_ > 1) rateCarry_ = 0;  // what the pool could never hold is dropped
    // Counted wide and capped at the largest pool: authored counts cannot overflow the sum.
    int64_t count = fromRate;
    for (const ParticleBurst& b : bursts) {
        if (count >= MAX_POOL) break;
        const int64_t each = std::max(0, b.count);
        // A cycleCount of 0 or less repeats for as long as the system's cycle lasts.
        const int64_t cycles = b.cycleCount > 0 ? b.cycleCount : INT32_MAX;
        const float interval = Finite(b.repeatInterval);
        const float first = Finite(b.time);
        // Skips a burst that is not due yet, or that starts after the cycle has ended and so never
        // fires.
        if (first >= cycle || first >= to) continue;
        if (each == 0) continue;
        if (!(interval > 0)) {
            // Every cycle of the burst falls on its first time.
            if (first >= from) count += each * std::min<int64_t>(b.cycleCount > 0 ? b.cycleCount : 1, MAX_POOL);
            continue;
        }
        // Repetition k fires at first + k x interval: those in [from, min(to, cycle)) are counted
        // at once, however many a tiny interval makes.
        const double kFrom = from > first ? std::ceil((static_cast<double>(from) - first) / interval) : 0;
        // With first 0, interval 1/128 and a step from 1/32 to 1/16, kFrom is 4 and kTo is 8:
        // repetitions 4 to 7 fire here, and number 8 belongs to the next step. A cycleCount of 6
        // lowers kTo to 6, leaving two.
        const double kTo = std::min(std::ceil((static_cast<double>(std::min(to, cycle)) - first) / interval),
                                    static_cast<double>(cycles));
        // The lower bound covers a burst whose repetitions are used up, where kTo falls below
        // kFrom.
        const double repetitions = std::clamp(kTo - kFrom, 0.0, static_cast<double>(MAX_POOL));
        count += static_cast<int64_t>(repetitions) * each;
    }
    count = std::min<int64_t>(count, MAX_POOL);
    // Once the pool is full the rest are dropped, not kept for a later step.
    for (int i = 0; i < count && ParticleCount() < PoolSize(); ++i) EmitOne(progress);
}

// Each value takes its own Random01 in turn, so reordering these calls changes what a given seed
// produces.
void ParticleSystem::EmitOne(float progress) {
    // Reserves the whole pool at once, so push_back does not reallocate while particles are being
    // emitted.
    if (particles_.capacity() < static_cast<size_t>(PoolSize())) particles_.reserve(static_cast<size_t>(PoolSize()));
    Particle p;
    p.lifetime = Finite(startLifetime.Evaluate(progress, Random01()));
    // A particle without a positive lifetime is never added, which also keeps Advance from
    // dividing by zero.
    if (!(p.lifetime > 0)) return;
    const float speed = Finite(startSpeed.Evaluate(progress, Random01()));
    p.startSize = p.size = Finite(startSize.Evaluate(progress, Random01()));
    p.rotation = Finite(startRotation.Evaluate(progress, Random01()));
    p.startColor = p.color = startColor.Evaluate(progress, Random01());
    // Kept for life, so a value picked between two constants stays the same for this particle
    // instead of flickering from step to step.
    p.random = Random01();

    Vector3 position{0, 0, 0};
    // Up is the direction for a box; the other shapes replace it.
    Vector3 direction{0, 1, 0};
    const float r = std::max(0.0f, Finite(radius));
    switch (shapeType) {
    case ParticleShapeType::Point: {
        float a = Random01() * 2 * kPi;
        direction = {std::cos(a), std::sin(a), 0};
        break;
    }
    case ParticleShapeType::Circle: {
        float a = Random01() * 2 * kPi;
        float d = r * std::sqrt(Random01());  // even over the disc's area
        direction = {std::cos(a), std::sin(a), 0};
        position = direction * d;
        break;
    }
    case ParticleShapeType::Cone: {
        // The angle is measured from straight up to either side: 30 gives directions from -30 to
        // +30 degrees.
        float spread = std::clamp(Finite(angle), 0.0f, 90.0f) * kPi / 180;
        float a = (Random01() * 2 - 1) * spread;
        position = {(Random01() * 2 - 1) * r, 0, 0};
        direction = {-std::sin(a), std::cos(a), 0};
        break;
    }
    case ParticleShapeType::Box:
        // boxSize is the full extent, centred on the object: an x of 4 gives -2 to 2. Braces
        // evaluate left to right, so the order of the random draws is fixed.
        position = {(Random01() - 0.5f) * Finite(boxSize.x), (Random01() - 0.5f) * Finite(boxSize.y),
                    (Random01() - 0.5f) * Finite(boxSize.z)};
        break;
    }
    p.velocity = direction * speed;
    p.position = position;
    SceneObject* object = GetSceneObject();
    // World particles are converted once, at birth, so they stay behind when the object moves. The
    // velocity is turned but not scaled. Local ones keep object coordinates until they are drawn.
    if (object && simulationSpace == ParticleSimulationSpace::World) {
        p.position = object->TransformPoint(position);
        p.velocity = object->GetRotation() * p.velocity;
    }
    particles_.push_back(p);
}

void ParticleSystem::AddToDrawList(const Camera& camera, DrawList& list) const {
    SceneObject* object = GetSceneObject();
    if (particles_.empty() || !object) return;
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    // Local particles are drawn through the object: positions and sizes take its pose and scale,
    // taken once for the whole system.
    const Vector3 origin = local ? object->GetPosition() : Vector3{0, 0, 0};
    const Quaternion turn = local ? object->GetRotation() : Quaternion::Identity();
    const Vector3 scale3 = local ? object->GetLossyScale() : Vector3{1, 1, 1};
    // One factor keeps the quads square, and its sign is dropped so a mirrored object does not
    // flip them; positions still use all three signed scales.
    const float scale = std::abs(scale3.x);
    // Quads are spanned by the camera's axes, so they face it however the object is turned.
    const Vector3 right = camera.rotation * Vector3{1, 0, 0};
    const Vector3 up = camera.rotation * Vector3{0, 1, 0};
    const size_t n = particles_.size();
    // Written in place: the mesh keeps its capacity from frame to frame.
    mesh_.vertices.resize(n * 4);
    mesh_.triangles.resize(n * 6);
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        const Vector3 c = local ? origin + turn * Vector3::Scale(p.position, scale3) : p.position;
        const float half = p.size * scale * 0.5f;
        Vector3 rx = right * half, ry = up * half;
        // Unrotated particles skip the trigonometry. Otherwise the axes turn from right towards
        // up: at 90 degrees rx points up and ry points left.
        if (p.rotation != 0) {
            const float a = p.rotation * kPi / 180;
            const float cs = std::cos(a), sn = std::sin(a);
            rx = (right * cs + up * sn) * half;
            ry = (up * cs - right * sn) * half;
        }
        UIVertex* v = &mesh_.vertices[i * 4];
        // Corners run bottom left, top left, top right, bottom right, matching v pointing up.
        v[0] = {c - rx - ry, p.color, {0, 0}};
        v[1] = {c - rx + ry, p.color, {0, 1}};
        v[2] = {c + rx + ry, p.color, {1, 1}};
        v[3] = {c + rx - ry, p.color, {1, 0}};
        uint32_t* t = &mesh_.triangles[i * 6];
        const auto first = static_cast<uint32_t>(i * 4);
        // Two triangles share the diagonal from corner 0 to corner 2; the second particle uses 4,
        // 5, 6 and 6, 7, 4.
        t[0] = first, t[1] = first + 1, t[2] = first + 2, t[3] = first + 2, t[4] = first + 3, t[5] = first;
    }
    Material* material = DrawMaterial();
    const MaterialPropertyBlock* block = HasPropertyBlock() ? &GetPropertyBlock() : nullptr;
    list.AddMesh(mesh_, DrawState(material->GetTexture("_MainTex"), material, block));
}

// Copies the settings but not the particles, clock or random state, so the clone has its own run.
// A new setting must be added here or clones will lose it.
std::unique_ptr<Component> ParticleSystem::CloneComponent() const {
    auto c = std::make_unique<ParticleSystem>();
    CopyRendererState(*c);
    c->duration = duration;
    c->loop = loop;
    c->prewarm = prewarm;
    c->playOnAwake = playOnAwake;
    c->startLifetime = startLifetime;
    c->startSpeed = startSpeed;
    c->startSize = startSize;
    c->startRotation = startRotation;
    c->startColor = startColor;
    c->gravityModifier = gravityModifier;
    c->simulationSpace = simulationSpace;
    c->simulationSpeed = simulationSpeed;
    c->maxParticles = maxParticles;
    c->rateOverTime = rateOverTime;
    c->bursts = bursts;
    c->shapeType = shapeType;
    c->radius = radius;
    c->angle = angle;
    c->boxSize = boxSize;
    c->sizeOverLifetime = sizeOverLifetime;
    c->colorOverLifetime = colorOverLifetime;
    c->rotationOverLifetime = rotationOverLifetime;
    c->randomSeed = randomSeed;
    c->useAutoRandomSeed = useAutoRandomSeed;
    return c;
}

void ParticleSystem::OnEnable() {
    ParticleSystems& s = Systems();
    // A system disabled and enabled again between two updates is still listed; a second entry
    // would step it twice a frame.
    if (std::none_of(s.running.begin(), s.running.end(), [this](const auto& h) { return h.Get() == this; }))
        s.running.push_back(Handle<ParticleSystem>(this));
    if (playOnAwake) Play();
}

// The entry in the running list stays until the next update drops it.
void ParticleSystem::OnDisable() {
    // A disabled effect keeps nothing: shown again (a pooled effect) it starts afresh.
    Stop(true);
}

void UpdateParticleSystems() {
    ParticleSystems& s = Systems();
    const auto dt = static_cast<float>(Time::DeltaTime());
    size_t kept = 0;
    // Uses an index and rereads the size because a Step that enables another system may grow the
    // vector, which would invalidate iterators.
    for (size_t i = 0; i < s.running.size(); ++i) {
        ParticleSystem* p = s.running[i].Get();
        if (!p || p->IsDestroyPending() || !p->IsActiveAndEnabled()) continue;
        p->Step(dt);
        // A system enabled while the loop ran was appended and is kept with the others.
        s.running[kept++] = s.running[i];
    }
    // Survivors were moved to the front in order: of A, B and C with B disabled, C takes slot 1
    // and the list shrinks to two.
    s.running.resize(kept);
}


FrameSystem ParticleFrameSystem() {
    return {FramePhase::Animation, PhaseStage::Particles, &UpdateParticleSystems, [] {
                // Resetting workFrame as well makes the next Simulate start with a full budget.
                Systems().running.clear();
                Systems().workFrame = -1;
            }};
}

}  // namespace engine
