/*
 * Moves, animates and fades skeleton actors. Move records the start, direction and length of a
 * trip, Step replays the curve against them on each fixed update, and Arrive closes the trip and
 * reports it. A distance above 0 is what marks a trip as running. The animation calls go through
 * one lookup that may yield null, and the fade runs in a tween that reaches its component through
 * a handle.
 */
#include "framework/battle/SkeletonActor.h"

#include <cmath>

#include "engine/core/CurveField.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Marrowby {

using engine::Vector3;

namespace {
float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// The curve's input clamped to 0..1.
float Correct(float t) { return t <= 0 ? 0 : (t > 1 ? 1 : t); }
}  // namespace

void SkeletonMove::Awake() {
    if (engine::SceneObject* o = GetSceneObject()) self = o->GetComponent<engine::RectTransform>();
}

void SkeletonMove::Move(Vector3 pos, float _duration, const std::string& curveJson, bool look,
                        std::function<void(Vector3)> _onReachCallBack) {
    engine::SceneObject* o = GetSceneObject();
    if (!o) return;
    origin = o->GetPosition();
    destination = pos;
    try {
        trackCurve = engine::CurveFromJsonText(curveJson);
    } catch (const std::exception&) {
        trackCurve = engine::AnimationCurve();
    }
    duration = _duration;
    // From (0,0,0) to (3,4,0) the length is 5 and the direction (0.6, 0.8, 0); a curve value of
    // 0.5 then gives sum 2.5 and the position (1.5, 2, 0).
    const Vector3 v = destination - o->GetPosition();
    const float length = Length(v);
    // Too short to normalise: the zero vector.
    direction = length > 1e-5f ? v * (1 / length) : Vector3{0, 0, 0};
    if (look) Forward(direction);
    distance = length;
    sum = 0;
    // The callback of a replaced move is overwritten here without being called.
    onReachCallBack = std::move(_onReachCallBack);
    ticker = 0;
    // No time to travel (or none that divides): the whole way at once.
    if (distance > 0 && !(duration > 0 && std::isfinite(duration))) {
        ticker = 1;
        sum = distance * trackCurve.Evaluate(1);
        o->SetPosition(origin + direction * sum);
        Arrive();
    }
}

void SkeletonMove::Teleport(Vector3 pos, bool look) {
    if (look) Forward(pos);
    if (engine::SceneObject* o = GetSceneObject()) o->SetPosition(pos);
}

// Replaces the whole local scale; a way with x of 0 faces right.
void SkeletonMove::Forward(Vector3 way) {
    if (engine::SceneObject* o = GetSceneObject()) o->localScale = way.x < 0 ? Vector3{-1, 1, 1} : Vector3{1, 1, 1};
}

// Reads back the sign that Forward left in the scale; without an object it answers right.
Vector3 SkeletonMove::Front() const {
    const engine::SceneObject* o = GetSceneObject();
    return {o ? o->localScale.x : 1, 0, 0};
}

void SkeletonMove::FixedUpdate() { Step(static_cast<float>(engine::Time::FixedDeltaTime())); }

void SkeletonMove::Step(float step) {
    engine::SceneObject* o = GetSceneObject();
    if (!(distance > 0) || !o) return;
    // Move finishes a duration that is not positive and finite by itself, so a move it leaves
    // running divides by a usable number. With a duration of 0.5, a step of 0.02 adds 0.04.
    ticker += step / duration;
    const float f = trackCurve.Evaluate(Correct(ticker));
    sum = distance * f;
    o->SetPosition(origin + direction * sum);
    // Arrived when the whole way is covered, or when the time is up for a curve that ends
    // short of (or past) 1: the actor stays where the curve put it, and the caller hears of it.
    if (distance == sum || ticker >= 1) Arrive();
}

void SkeletonMove::Arrive() {
    // Cleared before the callback runs; clearing it afterwards would cancel a move started from
    // inside the callback.
    distance = 0;
    engine::SceneObject* o = GetSceneObject();
    // Taken first: the callback may start the next move with a callback of its own.
    auto callback = std::move(onReachCallBack);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    onReachCallBack = nullptr;
    if (callback && o) callback(o->GetPosition());
}

// Null when the component, its data or the named animation is missing, which turns both callers
// into no-ops.
engine::AnimationState* SkeletonAnime::State(const std::string& name) const {
    engine::SkeletonAnimation* a = anime.Get();
    engine::SkeletonData* data = a ? a->GetSkeletonDataAsset() : nullptr;
    if (!a || !data || !data->HasAnimation(name)) return nullptr;
    a->Initialize(false);
    return a->GetAnimationState();
}

void SkeletonAnime::Action(const std::string& name, int layer, bool loop) {
    if (engine::AnimationState* s = State(name)) s->SetAnimation(layer, name, loop);
}

void SkeletonAnime::AddAction(const std::string& name, int layer, bool loop, float delay) {
    if (engine::AnimationState* s = State(name)) s->AddAnimation(layer, name, loop, delay);
}

void SkeletonColor::Awake() { mpb = std::make_shared<engine::MaterialPropertyBlock>(); }

void SkeletonColor::OnDestroy() {
    if (tween_) tween_->Kill(false);
    tween_.reset();
}

void SkeletonColor::ColorAsync(float alpha, float _duration, float delay, std::function<void()> onComplete) {
    // The setter below dereferences mpb, so it must exist even if Awake has not run yet.
    if (!mpb) mpb = std::make_shared<engine::MaterialPropertyBlock>();
    // The lambdas hold a handle instead of this, so a tween update after the component is gone
    // finds null and does nothing.
    engine::Handle<SkeletonColor> me(this);
    auto get = [me] { return me ? me->myAlpha : 0.0f; };
    auto set = [me](float v) {
        SkeletonColor* c = me.Get();
        if (!c) return;
        c->myAlpha = v;
        c->target.a = v;
        c->mpb->SetColor("_Color", c->target);
        // Without a renderer the alpha still advances; only the hand-over is skipped.
        if (engine::RendererComponent* r = c->mr.Get()) r->SetPropertyBlock(*c->mpb);
    };
    auto t = engine::TweenTo<float>(get, set, alpha, _duration);
    t->SetTarget(this);
    t->SetDelay(delay);
    // Attached only when set, since calling an empty std::function throws.
    if (onComplete) t->OnComplete([onComplete] { onComplete(); });
    tween_ = t;
}

}  // namespace Marrowby
