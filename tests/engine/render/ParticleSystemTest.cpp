// Particle systems stepped on the manual clock with fixed seeds: how many particles the rate
// and the bursts make at chosen times, where the shapes put them, how they die, stop, pause
// and prewarm, how they follow (or not) a moving object, and what they draw off-screen.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {

// Frames of 1/8 s: the system cuts each into four steps of 1/32 s, all exact in binary.
constexpr double kFrame = 0.125;

class ParticleSystemTest : public testsupport::EngineTest {
protected:
    // A system that emits nothing by itself, with particles that stand still and live 10 s.
    ParticleSystem* Add(const std::string& name = "fx") {
        SceneObject* o = SceneObject::Create(name);
        auto* ps = o->AddComponent<ParticleSystem>();
        // Stopped and cleared first, so nothing runs or lives until a test calls Play, whatever
        // the component did when it was added. The fixed seed below counts only with the automatic
        // one switched off.
        ps->Stop(true);
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 7;
        ps->rateOverTime = ParticleCurve::Of(0);
        ps->startSpeed = ParticleCurve::Of(0);
        ps->startLifetime = ParticleCurve::Of(10);
        return ps;
    }
    // The centre of particle `i`'s quad in the draw list of a camera looking along +z.
    static Vector3 DrawnCentre(const ParticleSystem& ps, size_t i) {
        // Each particle adds four vertices in a row, so particle i starts at 4 * i. Corners 0 and
        // 2 lie opposite each other, and their mean is the centre whatever the size of the quad.
        DrawList list;
        ps.AddToDrawList(Camera(), list);
        const auto& v = list.Vertices();
        return (v[4 * i].position + v[4 * i + 2].position) * 0.5f;
    }
};

TEST_F(ParticleSystemTest, RateAndBurstsEmitTheirCountsAtSteppedTimes) {
    // Both numbers are totals since Play, not differences from the checkpoint before; frames must
    // therefore rise within a case.
    struct Checkpoint {
        int frames;  // frames of 1/8 s since Play
        int count;
    };
    struct Case {
        std::string name;
        float rate = 0;
        std::vector<ParticleBurst> bursts;
        float duration = 5;
        bool loop = true;
        float simulationSpeed = 1;
        int maxParticles = 1000;
        std::vector<Checkpoint> checkpoints;
    };
    // A burst fires in the step that begins at its time, so one due at 0.5 s is missing after 4
    // frames and there after 5. Rate 8 makes one particle a frame; with 2 more at 0.25 s that
    // gives 2 after two frames, 3 + 2 = 5 after three. A cycle count of 0 repeats until the cycle
    // ends: every 0.5 s in a one-shot cycle of 2 s means 0, 0.5, 1 and 1.5 s, 20 particles in all.
    // The 10 s lifetime outlasts every case, so no count is lowered by deaths.
    const std::vector<Case> cases = {
        {"rate of 8 per second", 8, {}, 5, true, 1, 1000, {{1, 1}, {4, 4}, {8, 8}, {12, 12}}},
        {"rate at double speed", 8, {}, 5, true, 2, 1000, {{2, 4}, {4, 8}}},
        {"burst at the start", 0, {{0, 30, 1, 0.01f}}, 5, true, 1, 1000, {{1, 30}, {8, 30}}},
        {"three cycles a quarter second apart", 0, {{0.5f, 10, 3, 0.25f}}, 5, true, 1, 1000,
         {{4, 0}, {5, 10}, {6, 10}, {7, 20}, {9, 30}, {16, 30}}},
        {"endless cycles stop with a one-shot cycle", 0, {{0, 5, 0, 0.5f}}, 2, false, 1, 1000,
         {{1, 5}, {4, 5}, {5, 10}, {12, 15}, {13, 20}, {24, 20}}},
        {"a looping cycle bursts again", 0, {{0, 3, 1, 0.01f}}, 1, true, 1, 1000, {{1, 3}, {8, 3}, {9, 6}, {17, 9}}},
        {"rate and burst together", 8, {{0.25f, 2, 1, 0.01f}}, 5, true, 1, 1000, {{2, 2}, {3, 5}, {8, 10}}},
        {"the pool caps the count", 8, {{0, 50, 1, 0.01f}}, 5, true, 1, 20, {{1, 20}, {8, 20}}},
        {"huge counts and a tiny interval are capped, not summed past the pool", 0,
         {{0, INT32_MAX, 0, 1e-30f}, {0, INT32_MAX, INT32_MAX, 0}}, 5, true, 1, 1000, {{1, 1000}}},
        {"a burst of nothing", 0, {{0, 0, 0, 1e-30f}}, 5, true, 1, 1000, {{4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = Add(c.name);
        ps->rateOverTime = ParticleCurve::Of(c.rate);
        ps->bursts = c.bursts;
        ps->duration = c.duration;
        ps->loop = c.loop;
        ps->simulationSpeed = c.simulationSpeed;
        ps->maxParticles = c.maxParticles;
        ps->Play();
        int stepped = 0;
        for (const Checkpoint& at : c.checkpoints) {
            // Only the frames since the last checkpoint are stepped, as the same system runs on
            // through the whole case.
            Step(at.frames - stepped, kFrame);
            stepped = at.frames;
            EXPECT_EQ(ps->ParticleCount(), at.count) << "after " << at.frames << " frames";
        }
        // Without this the system would go on being stepped along with those of the later cases.
        Destroy(ps->GetSceneObject());
    }
}

TEST_F(ParticleSystemTest, ShapesPutParticlesInsideThemAndAimThemTheirWay) {
    struct Case {
        ParticleShapeType shape;
        // Whether a new particle's position p and unit direction d fit the shape.
        bool (*fits)(Vector3 p, Vector3 d);
        // Guards against a shape that passes fits by putting everything at its centre.
        float spreadX;  // at least one particle lies this far from x = 0: the shape is filled
    };
    // The limits follow from the settings in the loop. Radius 2 bounds the circle, which lies flat
    // at z 0 and sends particles outwards, so position and direction never point against each
    // other. The cone starts on a disc at y 0 and opens around +y; at 30 degrees the y part of a
    // direction is at least cos 30 = 0.866. The box of 3 x 1 x 0.5 reaches half of that each way
    // and sends its particles straight up.
    const Case cases[] = {
        {ParticleShapeType::Point, [](Vector3 p, Vector3) { return p.Magnitude() < 1e-6f; }, 0},
        {ParticleShapeType::Circle,
         [](Vector3 p, Vector3 d) {
             return p.Magnitude() <= 2.0001f && std::abs(p.z) < 1e-6f && Vector3::Dot(p, d) >= -1e-4f;
         },
         1.5f},
        {ParticleShapeType::Cone,
         [](Vector3 p, Vector3 d) { return std::abs(p.x) <= 2 && p.y == 0 && d.y >= 0.8660254f - 1e-5f; }, 1.5f},
        {ParticleShapeType::Box,
         [](Vector3 p, Vector3 d) {
             return std::abs(p.x) <= 1.5f && std::abs(p.y) <= 0.5f && std::abs(p.z) <= 0.25f && d.y == 1;
         },
         1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        ParticleSystem* ps = Add();
        ps->shapeType = c.shape;
        ps->radius = 2;
        ps->angle = 30;
        ps->boxSize = {3, 1, 0.5f};
        // Speed 1 makes the velocity a unit vector, which is why it can be handed to fits as the
        // direction.
        ps->startSpeed = ParticleCurve::Of(1);
        ps->Play();
        // Emit adds the particles at once and no frame is stepped afterwards, so the positions
        // seen are the starting ones.
        ps->Emit(300);
        ASSERT_EQ(ps->ParticleCount(), 300);
        float widest = 0;
        for (const Particle& p : ps->Particles()) {
            EXPECT_NEAR(p.velocity.Magnitude(), 1, 1e-5f) << "the start speed is the speed";
            ASSERT_TRUE(c.fits(p.position, p.velocity)) << p.position.x << ", " << p.position.y << ", " << p.position.z;
            widest = std::max(widest, std::abs(p.position.x));
        }
        EXPECT_GE(widest, c.spreadX);
        Destroy(ps->GetSceneObject());
    }
}

TEST_F(ParticleSystemTest, AFixedSeedRepeatsTheSameParticlesAndAnotherSeedDoesNot) {
    // Each call builds a new system, so equal results come from the seed and not from a state
    // carried over. Position and size are both drawn at random, and the lists are compared
    // exactly, without a tolerance.
    auto positions = [&](int64_t seed) {
        ParticleSystem* ps = Add();
        ps->shapeType = ParticleShapeType::Circle;
        ps->randomSeed = seed;
        ps->startSize = ParticleCurve::Between(1, 3);
        ps->Play();
        ps->Emit(20);
        std::vector<float> out;
        for (const Particle& p : ps->Particles()) {
            out.push_back(p.position.x);
            out.push_back(p.startSize);
            EXPECT_GE(p.startSize, 1);
            EXPECT_LE(p.startSize, 3);
        }
        Destroy(ps->GetSceneObject());
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetimeAndAOneShotSystemThenStops) {
    ParticleSystem* ps = Add();
    ps->loop = false;
    ps->duration = 0.25f;
    ps->startLifetime = ParticleCurve::Of(0.5f);
    ps->bursts = {{0, 5, 1, 0.01f}};
    ps->Play();
    // Emitted in the first step of 1/32 s, they age from the end of it.
    Step(1, kFrame);
    EXPECT_EQ(ps->ParticleCount(), 5);
    // Four frames are 16 steps. The burst came in the first of them, so the particles have aged 15
    // and need one more to reach their half second; the next frame brings it.
    Step(3, kFrame);
    EXPECT_EQ(ps->ParticleCount(), 5) << "aged 15/32 s of 16/32";
    // The cycle of 0.25 s ended after two frames. A one-shot system counts as playing until its
    // last particle is gone, so IsEmitting is the one that tells when emission ended.
    EXPECT_TRUE(ps->IsPlaying()) << "the cycle is over but particles still live";
    EXPECT_FALSE(ps->IsEmitting());
    Step(1, kFrame);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsStopped());
    // A lifetime that is not positive makes no particle at all.
    ps->startLifetime = ParticleCurve::Of(0);
    ps->Emit(3);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearsOnlyWhenAsked) {
    struct Case {
        bool clear;
        int right_after;  // particles just after Stop
        // After one second 8 particles live. Half a second later the 4 born in the first half of
        // that second have passed their lifetime of 1 s, and no new ones replaced them.
        int later;        // 0.5 s later (lifetime 1 s)
    };
    for (const Case c : {Case{false, 8, 4}, Case{true, 0, 0}}) {
        SCOPED_TRACE(c.clear ? "stop and clear" : "stop");
        ParticleSystem* ps = Add();
        ps->rateOverTime = ParticleCurve::Of(8);
        ps->startLifetime = ParticleCurve::Of(1);
        ps->Play();
        Step(8, kFrame);
        ASSERT_EQ(ps->ParticleCount(), 8);
        ps->Stop(c.clear);
        // An explicit Stop ends IsPlaying at once even while particles remain, unlike a one-shot
        // cycle that runs out by itself.
        EXPECT_FALSE(ps->IsPlaying());
        EXPECT_EQ(ps->ParticleCount(), c.right_after);
        Step(4, kFrame);
        EXPECT_EQ(ps->ParticleCount(), c.later) << "no new particles, the old ones live out their lives";
        // Twelve frames after Stop make 1.5 s, longer than any particle lives.
        Step(8, kFrame);
        EXPECT_TRUE(ps->IsStopped());
        Destroy(ps->GetSceneObject());
    }
}

TEST_F(ParticleSystemTest, PauseFreezesEverythingUntilPlay) {
    ParticleSystem* ps = Add();
    ps->rateOverTime = ParticleCurve::Of(8);
    // The particles must move, or an unchanged position would not show that the pause held them.
    ps->startSpeed = ParticleCurve::Of(1);
    ps->Play();
    Step(4, kFrame);
    ASSERT_EQ(ps->ParticleCount(), 4);
    const Vector3 before = ps->Particles()[0].position;
    ps->Pause();
    EXPECT_TRUE(ps->IsPaused());
    Step(8, kFrame);
    EXPECT_EQ(ps->ParticleCount(), 4);
    EXPECT_EQ(ps->Particles()[0].position, before);
    // Four frames ran before the pause; the eight paused ones add nothing, neither to the clock
    // nor to the emission. The four after Play then bring the time to 1 s and the count to 8.
    EXPECT_FLOAT_EQ(ps->GetTime(), 0.5f);
    ps->Play();
    Step(4, kFrame);
    EXPECT_EQ(ps->ParticleCount(), 8) << "resumed where it paused";
    EXPECT_FLOAT_EQ(ps->GetTime(), 1.0f);
}

TEST_F(ParticleSystemTest, PrewarmStartsAsIfOneCycleHadRunOnlyForLoopingSystems) {
    // Rate 8, lifetime 1 s: after a whole cycle the last second's 8 particles are alive.
    struct Case {
        bool prewarm, loop;
        int count;
    };
    for (const Case c : {Case{true, true, 8}, Case{false, true, 0}, Case{true, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "prewarm " << c.prewarm << " loop " << c.loop);
        ParticleSystem* ps = Add();
        ps->duration = 2;
        ps->rateOverTime = ParticleCurve::Of(8);
        ps->startLifetime = ParticleCurve::Of(1);
        ps->prewarm = c.prewarm;
        ps->loop = c.loop;
        ps->Play();
        // There is no Step before this check: Play itself runs the prewarm. In 2 s the rate makes
        // 16 particles, of which the first 8 have died. A one-shot system ignores the flag.
        EXPECT_EQ(ps->ParticleCount(), c.count);
        EXPECT_FLOAT_EQ(ps->GetTime(), 0) << "a prewarmed cycle ends where the next begins";
        Destroy(ps->GetSceneObject());
    }
}

TEST_F(ParticleSystemTest, HugeTimesAreCutToWhatOneSimulationRuns) {
    // A prewarm of a cycle of a billion seconds and a speed of a billion: each runs at most ten
    // minutes of particle time at once instead of hanging the frame.
    ParticleSystem* ps = Add();
    ps->duration = 1e9f;
    ps->prewarm = true;
    ps->rateOverTime = ParticleCurve::Of(1);
    ps->startLifetime = ParticleCurve::Of(1e9f);
    // The pool and the billion-second lifetime are set so high that only the cut in time limits
    // the counts.
    ps->maxParticles = ParticleSystem::MAX_POOL;
    ps->Play();
    // Ten minutes at one particle a second. The frame below asks for 0.125 s times a billion, is
    // cut to ten minutes as well and adds another 600.
    EXPECT_EQ(ps->ParticleCount(), 600);
    ps->simulationSpeed = 1e9f;
    Step(1, kFrame);
    EXPECT_EQ(ps->ParticleCount(), 1200);
}

TEST_F(ParticleSystemTest, PrewarmAndSimulateStopAtTheirWorkBudgets) {
    // Four full pools prewarmed over ten minutes (7.7e9 particle updates before the budget): the
    // first call stops at its own budget, the frame's budget then leaves little for the rest.
    int64_t steps = 0;
    for (int i = 0; i < 4; ++i) {
        ParticleSystem* ps = Add();
        ps->duration = 600;
        ps->prewarm = true;
        ps->maxParticles = ParticleSystem::MAX_POOL;
        // That is 31,250 particles in each step of 1/32 s, so a pool is full early and nearly
        // every step costs a full pool of updates.
        ps->rateOverTime = ParticleCurve::Of(1e6f);
        ps->startLifetime = ParticleCurve::Of(1e9f);
        ps->Play();
        if (i == 0) {
            EXPECT_EQ(ps->ParticleCount(), ParticleSystem::MAX_POOL) << "the first call fills its pool";
        }
        // A complete prewarm would end at time 0. One that was cut short stays where it stopped,
        // so the time tells how far it came.
        EXPECT_LT(ps->GetTime(), 10) << "most of the ten minutes is refused";
        // At 32 steps a second, the time reached gives the number of steps that really ran.
        steps += std::lround(ps->GetTime() * 32);
    }
    // The sum counts every step as a full pool, the most it can cost. The extra four pools leave
    // each of the four calls room to overrun by one step.
    EXPECT_LE(steps * ParticleSystem::MAX_POOL, ParticleSystem::MAX_WORK_PER_FRAME + 4 * ParticleSystem::MAX_POOL);
    // Counts the warnings in the fixture's log. One is expected from each of the four Play calls,
    // and the log is cleared before the next frame so that only new ones would count there.
    auto warned = [&] {
        return std::count_if(log.Lines().begin(), log.Lines().end(), [](const testsupport::LogLine& l) {
            return l.level == LogLevel::Warning && l.text.find("past the work budget") != std::string::npos;
        });
    };
    EXPECT_EQ(warned(), 4);
    log.Clear();
    Step(1, kFrame);  // a new frame: a new budget, and an ordinary step fits it
    EXPECT_EQ(warned(), 0);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheirObjectAndWorldParticlesStayPut) {
    struct Case {
        ParticleSimulationSpace space;
        float drawnX;  // after the object moved from x 2 to x 7
    };
    for (const Case c : {Case{ParticleSimulationSpace::Local, 7}, Case{ParticleSimulationSpace::World, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.space));
        ParticleSystem* ps = Add();
        ps->simulationSpace = c.space;
        // Point shape and zero speed leave the object's own move as the only thing that can shift
        // the particle. The drawn quad is checked, not the stored position, so the result is what
        // a camera would see in either space.
        ps->shapeType = ParticleShapeType::Point;
        ps->GetSceneObject()->localPosition = {2, 3, 0};
        ps->Play();
        ps->Emit(1);
        Step(1, kFrame);
        EXPECT_NEAR(DrawnCentre(*ps, 0).x, 2, 1e-5f);
        ps->GetSceneObject()->localPosition = {7, 3, 0};
        Step(1, kFrame);
        EXPECT_NEAR(DrawnCentre(*ps, 0).x, c.drawnX, 1e-5f);
        EXPECT_NEAR(DrawnCentre(*ps, 0).y, 3, 1e-5f);
        Destroy(ps->GetSceneObject());
    }
}

TEST_F(ParticleSystemTest, GravityAndTheOverLifetimeValuesShapeEachParticle) {
    ParticleSystem* ps = Add();
    ps->shapeType = ParticleShapeType::Point;
    ps->startLifetime = ParticleCurve::Of(1);
    ps->startSize = ParticleCurve::Of(4);
    ps->gravityModifier = 1;
    ps->sizeOverLifetime = ParticleCurve::Over(AnimationCurve::Linear(0, 1, 1, 0));
    ps->rotationOverLifetime = ParticleCurve::Of(90);
    ps->colorOverLifetime.mode = ParticleGradientMode::Gradient;
    ps->colorOverLifetime.gradient = {{0, Color{1, 1, 1, 1}}, {1, Color{1, 0, 0, 0}}};
    ps->Play();
    ps->Emit(1);
    Step(4, kFrame);
    // Emitted before the first step, the particle is exactly 0.5 s old, half its life. The size
    // curve falls from 1 to 0 and stands at 0.5, so 4 becomes 2. The rotation of 90 has come to
    // 45, green and alpha are halfway from 1 to 0, and gravity has added -9.81 * 0.5 to the speed.
    const Particle& p = ps->Particles()[0];
    EXPECT_FLOAT_EQ(p.size, 2);
    EXPECT_FLOAT_EQ(p.rotation, 45);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-6f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-6f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
    EXPECT_LT(p.position.y, 0);
}

TEST_F(ParticleSystemTest, ShownAgainASystemStartsAfresh) {
    ParticleSystem* ps = Add();
    // Play on awake is what starts the system again when its object is shown; hiding the object
    // has removed the particles. The clock starts over too, so one frame is enough for the burst.
    ps->playOnAwake = true;
    ps->bursts = {{0, 4, 1, 0.01f}};
    ps->Play();
    Step(2, kFrame);
    ASSERT_EQ(ps->ParticleCount(), 4);
    ps->GetSceneObject()->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->GetSceneObject()->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    Step(1, kFrame);
    EXPECT_EQ(ps->ParticleCount(), 4) << "the burst at 0 fires again";
}

class ParticleRenderTest : public RenderTest {};

TEST_F(ParticleRenderTest, ParticlesAreCameraFacingQuadsInOneBatchOrderedLikeOtherRenderers) {
    // Two systems of 1-pixel units at the centre of a 64x64 pixel camera: red ones of 16 pixels,
    // green ones of 8 on top (higher sorting order).
    auto add = [](Color color, float size, int order) {
        SceneObject* o = SceneObject::Create("fx");
        o->localPosition = {32, 32, 0};
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->Stop(true);
        ps->useAutoRandomSeed = false;
        ps->rateOverTime = ParticleCurve::Of(0);
        ps->startSpeed = ParticleCurve::Of(0);
        ps->startSize = ParticleCurve::Of(size);
        ps->startColor.color = color;
        ps->shapeType = ParticleShapeType::Point;
        ps->SetSortingOrder(order);
        ps->Play();
        ps->Emit(50);
        return ps;
    };
    // Green is added first although it must end up on top, so the sorting order has to decide and
    // not the order of creation.
    add(Color{0, 1, 0, 1}, 8, 1);
    add(Color{1, 0, 0, 1}, 16, 0);
    DrawList list;
    AppendRenderers(camera, EVERYTHING_MASK, list);
    // Fifty particles each, and the two systems share texture and material: one batch.
    EXPECT_EQ(list.Batches().size(), 1u);
    auto px = Draw(list);
    // Around the centre at 32, green reaches 4 pixels each way (28 to 36) and red 8 (24 to 40). So
    // 26 across and 38 up or down show red, while 20 and 45 lie outside both.
    EXPECT_TRUE(Near(At(px, 32, 32), kGreen));
    EXPECT_TRUE(Near(At(px, 26, 32), kRed));
    EXPECT_TRUE(Near(At(px, 32, 38), kRed));
    EXPECT_TRUE(Near(At(px, 20, 32), kBlack));
    EXPECT_TRUE(Near(At(px, 32, 45), kBlack));
}

TEST_F(ParticleRenderTest, TheMaterialsMainTextureIsDrawnOnEveryParticle) {
    Texture2D* t = Texture2D::Create(2, 1);
    // Point sampling keeps the two texels from mixing, so each half of the quad has one plain
    // colour.
    t->sampling.filter = FilterMode::Point;
    t->SetPixel(0, 0, Color{0, 0, 1, 1});
    t->SetPixel(1, 0, Color{1, 1, 1, 1});
    Material* m = Material::Create("UI/Default");
    m->SetTexture("_MainTex", t);
    SceneObject* o = SceneObject::Create("fx");
    o->localPosition = {32, 32, 0};
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Stop(true);
    ps->useAutoRandomSeed = false;
    ps->startSpeed = ParticleCurve::Of(0);
    ps->startSize = ParticleCurve::Of(32);
    ps->startColor.color = Color{1, 0, 0, 1};
    ps->shapeType = ParticleShapeType::Point;
    ps->SetSharedMaterial(m);
    ps->Play();
    ps->Emit(1);
    DrawList list;
    AppendRenderers(camera, EVERYTHING_MASK, list);
    auto px = Draw(list);
    // The quad of 32 pixels spans 16 to 48 and its texture is two texels wide: x 24 falls in the
    // blue left half, x 40 in the white right half. The tint multiplies channel by channel, so
    // blue (0, 0, 1) times red (1, 0, 0) leaves nothing.
    EXPECT_TRUE(Near(At(px, 24, 32), kBlack)) << "blue texel times red tint";
    EXPECT_TRUE(Near(At(px, 40, 32), kRed)) << "white texel times red tint";
}

}  // namespace
