/*
 * Builds the tweens that move, turn and scale a scene object. The public functions at the end only
 * choose a field, an axis or world against local space and pass it to a helper, which refuses an
 * unusable object with a dead tween and otherwise creates the tweener, ties it to the object and
 * hands it to the manager. Start values are read in Startup, when the delay has run out, so a
 * delayed tween leaves from wherever the object is by then. From is the exception: it fixes the
 * start when it is called.
 */
#include "engine/anim/TweenShortcuts.h"

#include <cmath>
#include <optional>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

bool Usable(const Object* o) { return o && !o->IsDestroyPending(); }

// One axis (0 x, 1 y, 2 z) of a vector read and written through an object's accessors.
float& Axis(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The whole position is read again on each update and only one axis replaced, so changes made to
// the other axes meanwhile survive: with the object at (1, 2, 3), an x value of 5 writes (5, 2,
// 3). Tweens of different axes can therefore run together.
std::shared_ptr<Tweener> WorldAxis(SceneObject* o, int axis, float end, float duration) {
    if (!Usable(o)) return DeadTween();
    Handle<SceneObject> h(o);
    return TweenTargetTo<float>(
        o, [h, axis] { Vector3 p = h->GetPosition(); return Axis(p, axis); },
        [h, axis](const float& v) {
            // The lambda holds a handle instead of a raw pointer, so it can tell that the object
            // has gone.
            if (!h) return;
            Vector3 p = h->GetPosition();
            Axis(p, axis) = v;
            h->SetPosition(p);
        },
        end, duration);
}

// The member pointer selects the vector field. Only one float of it is written in place, so the
// other two need no reading back.
std::shared_ptr<Tweener> MemberAxis(SceneObject* o, Vector3 SceneObject::*member, int axis, float end,
                                    float duration) {
    if (!Usable(o)) return DeadTween();
    Handle<SceneObject> h(o);
    return TweenTargetTo<float>(
        o, [h, member, axis] { Vector3 p = (*h).*member; return Axis(p, axis); },
        [h, member, axis](const float& v) {
            if (SceneObject* p = h.Get()) Axis(p->*member, axis) = v;
        },
        end, duration);
}

// A vector member of the target (local position, local scale) written in place: the commonest
// tweens, kept free of the setter's indirection since thousands may run at once.
class MemberTweener : public Tweener {
public:
    MemberTweener(SceneObject* o, Vector3 SceneObject::*member, Vector3 end, float duration)
        : member_(member), end_(end) {
        // NaN, infinite and negative durations become 0. For a speed-based tween this number is a
        // speed until Startup turns it into a duration.
        duration_ = std::isfinite(duration) && duration > 0 ? duration : 0;
        SetTarget(o);
    }
    // Swaps the roles of the two values: the given one becomes the start and the current one the
    // end. With the field at 2 and a given value of 5, From(false) plays from 5 to 2 and
    // From(true) from 7 to 2.
    Tweener& From(bool relative) override {
        SceneObject* o = Object();
        if (started_ || !o || o->IsDestroyPending()) return *this;
        Vector3 current = o->*member_;
        Vector3 from = relative ? current + end_ : end_;
        from_ = from;
        end_ = current;
        // The end is now an absolute value; if the flag stayed set, Startup would add the start to
        // it.
        relative_ = false;
        // Written now, so the object already shows the start value while a delay runs.
        o->*member_ = from;
        return *this;
    }

protected:
    void Startup() override {
        SceneObject* o = Object();
        // A start fixed by From wins over whatever the field holds by now.
        start_ = from_ ? *from_ : (o ? o->*member_ : Vector3());
        if (relative_) end_ = start_ + end_;
        // Needs the final end, so it comes after the relative step. A distance of 10 at speed 2
        // gives 5 seconds; speed 0 gives duration 0.
        if (speedBased_) duration_ = duration_ > 0 ? Vector3::Distance(start_, end_) / duration_ : 0;
    }
    void Apply(double eased, int loop) override {
        SceneObject* o = Object();
        if (!o) return;
        auto t = static_cast<float>(eased);
        // Each later loop is shifted by the whole change: from 0 to 10, loop 2 has base 20 and
        // runs from 20 to 30.
        if (loop > 0 && GetLoopType() == LoopType::Incremental) {
            Vector3 change = end_ - start_;
            Vector3 base = start_ + change * static_cast<float>(loop);
            o->*member_ = base + change * t;
        } else {
            o->*member_ = start_ + (end_ - start_) * t;
        }
    }

private:
    // The cast is unchecked, so the target of this tweener must stay a SceneObject.
    SceneObject* Object() const { return static_cast<SceneObject*>(Target()); }
    Vector3 SceneObject::*member_;
    Vector3 start_, end_;
    std::optional<Vector3> from_;
};

std::shared_ptr<Tweener> Member(SceneObject* o, Vector3 SceneObject::*member, Vector3 end, float duration) {
    if (!Usable(o)) return DeadTween();
    auto t = std::make_shared<MemberTweener>(o, member, end, duration);
    TweenManager::Add(t);
    return t;
}

// Each axis of `end` the shortest way from `start`.
void ShortestWay(Vector3& start, Vector3& end) {
    auto wrap = [](float from, float to) {
        // fmod keeps the sign of the difference and leaves it within 360 either way, so one
        // correction is enough. From 350 to 10 the difference is -340, which becomes 20, and the
        // end is 370: ends may lie outside 0..360.
        float d = std::fmod(to - from, 360.0f);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return from + d;
    };
    end = {wrap(start.x, end.x), wrap(start.y, end.y), wrap(start.z, end.z)};
}

std::shared_ptr<Tweener> Euler(SceneObject* o, bool world, Vector3 end, float duration, RotateMode mode) {
    if (!Usable(o)) return DeadTween();
    Handle<SceneObject> h(o);
    auto t = ValueTweener<Vector3>::Create(
        [h, world] { return world ? h->GetEulerAngles() : h->GetLocalEulerAngles(); },
        [h, world](const Vector3& v) {
            if (!h) return;
            if (world) h->SetEulerAngles(v);
            else h->SetLocalEulerAngles(v);
        },
        end, duration);
    // Runs in Startup after a relative end has been added, so in this mode a relative turn of 270
    // from 0 becomes -90. Other modes keep the end as given.
    if (mode == RotateMode::Fast) t->SetAdjust(&ShortestWay);
    t->SetTarget(o);
    TweenManager::Add(t);
    return t;
}

// A quaternion holds only an orientation and is interpolated the short way; turns of more than
// half a circle need the Euler tweens.
std::shared_ptr<Tweener> Rotation(SceneObject* o, bool world, Quaternion end, float duration) {
    if (!Usable(o)) return DeadTween();
    Handle<SceneObject> h(o);
    return TweenTargetTo<Quaternion>(
        o, [h, world] { return world ? h->GetRotation() : h->localRotation; },
        [h, world](const Quaternion& q) {
            if (!h) return;
            if (world) h->SetRotation(q);
            else h->localRotation = q;
        },
        end, duration);
}

// Moves along a path that starts where the object is when the tween starts.
class PathTweener : public Tweener {
public:
    PathTweener(Handle<SceneObject> object, bool world, std::vector<Vector3> waypoints, float duration, PathType type)
        : object_(std::move(object)), world_(world), waypoints_(std::move(waypoints)), type_(type) {
        duration_ = std::isfinite(duration) && duration > 0 ? duration : 0;
    }
    // The path has no single value to come from: From is not offered for paths.
    Tweener& From(bool) override { return *this; }

protected:
    void Startup() override {
        Vector3 start = world_ ? object_->GetPosition() : object_->localPosition;
        std::vector<Vector3> points;
        points.reserve(waypoints_.size() + 1);
        points.push_back(start);
        // Relative waypoints are all offsets from the start, not from the point before: start 1
        // with offsets 2 and 5 gives 3 and 6.
        for (const Vector3& w : waypoints_) points.push_back(relative_ ? start + w : w);
        path_ = TweenPath(std::move(points), type_);
        // Speed is measured along the path, so the path must be built first.
        if (speedBased_) duration_ = duration_ > 0 ? path_.Length() / duration_ : 0;
    }
    // The loop number is ignored, so incremental loops begin again at the path's start. PointAt
    // clamps, so an overshooting ease stops at the path's ends.
    void Apply(double eased, int) override {
        if (!object_) return;
        Vector3 p = path_.PointAt(static_cast<float>(eased));
        if (world_) object_->SetPosition(p);
        else object_->localPosition = p;
    }

private:
    Handle<SceneObject> object_;
    bool world_;
    std::vector<Vector3> waypoints_;
    PathType type_;
    TweenPath path_;
};

std::shared_ptr<Tweener> Path(SceneObject* o, bool world, std::vector<Vector3> waypoints, float duration, PathType type) {
    if (!Usable(o)) return DeadTween();
    auto t = std::make_shared<PathTweener>(Handle<SceneObject>(o), world, std::move(waypoints), duration, type);
    t->SetTarget(o);
    TweenManager::Add(t);
    return t;
}

}  // namespace

// Writes all three axes on each update, so it overrides a single-axis move running on the same
// object, or is overridden by it, whichever is applied last.
std::shared_ptr<Tweener> TweenMove(SceneObject* o, Vector3 end, float duration) {
    if (!Usable(o)) return DeadTween();
    Handle<SceneObject> h(o);
    return TweenTargetTo<Vector3>(
        o, [h] { return h->GetPosition(); }, [h](const Vector3& v) { if (h) h->SetPosition(v); }, end, duration);
}
std::shared_ptr<Tweener> TweenMoveX(SceneObject* o, float end, float d) { return WorldAxis(o, 0, end, d); }
std::shared_ptr<Tweener> TweenMoveY(SceneObject* o, float end, float d) { return WorldAxis(o, 1, end, d); }
std::shared_ptr<Tweener> TweenMoveZ(SceneObject* o, float end, float d) { return WorldAxis(o, 2, end, d); }
std::shared_ptr<Tweener> TweenLocalMove(SceneObject* o, Vector3 end, float d) {
    return Member(o, &SceneObject::localPosition, end, d);
}
std::shared_ptr<Tweener> TweenLocalMoveX(SceneObject* o, float end, float d) {
    return MemberAxis(o, &SceneObject::localPosition, 0, end, d);
}
std::shared_ptr<Tweener> TweenLocalMoveY(SceneObject* o, float end, float d) {
    return MemberAxis(o, &SceneObject::localPosition, 1, end, d);
}
std::shared_ptr<Tweener> TweenLocalMoveZ(SceneObject* o, float end, float d) {
    return MemberAxis(o, &SceneObject::localPosition, 2, end, d);
}
std::shared_ptr<Tweener> TweenRotate(SceneObject* o, Vector3 end, float d, RotateMode mode) {
    return Euler(o, true, end, d, mode);
}
std::shared_ptr<Tweener> TweenLocalRotate(SceneObject* o, Vector3 end, float d, RotateMode mode) {
    return Euler(o, false, end, d, mode);
}
std::shared_ptr<Tweener> TweenRotateQuaternion(SceneObject* o, Quaternion end, float d) { return Rotation(o, true, end, d); }
std::shared_ptr<Tweener> TweenLocalRotateQuaternion(SceneObject* o, Quaternion end, float d) {
    return Rotation(o, false, end, d);
}
std::shared_ptr<Tweener> TweenScale(SceneObject* o, Vector3 end, float d) { return Member(o, &SceneObject::localScale, end, d); }
std::shared_ptr<Tweener> TweenScaleX(SceneObject* o, float end, float d) {
    return MemberAxis(o, &SceneObject::localScale, 0, end, d);
}
std::shared_ptr<Tweener> TweenScaleY(SceneObject* o, float end, float d) {
    return MemberAxis(o, &SceneObject::localScale, 1, end, d);
}
std::shared_ptr<Tweener> TweenScaleZ(SceneObject* o, float end, float d) {
    return MemberAxis(o, &SceneObject::localScale, 2, end, d);
}
std::shared_ptr<Tweener> TweenAlongPath(SceneObject* o, std::vector<Vector3> waypoints, float d, PathType type) {
    return Path(o, true, std::move(waypoints), d, type);
}
std::shared_ptr<Tweener> TweenAlongLocalPath(SceneObject* o, std::vector<Vector3> waypoints, float d, PathType type) {
    return Path(o, false, std::move(waypoints), d, type);
}

}  // namespace engine
