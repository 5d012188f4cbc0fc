#pragma once
// Tweens of scene objects' transforms, started at once and targeted at the object, so they die
// with it; a missing or destroyed object gives an inert, killed tween. The colour and alpha of
// UI graphics and canvas groups: engine/ui/GraphicTweens.h.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenPath.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// Euler rotations: Fast turns the shortest way to the end angles (at most 180 degrees an axis);
// FastBeyond360 turns through every degree between start and end (720 is two full turns).
enum class RotateMode : int32_t { Fast = 0, FastBeyond360 = 1 };

std::shared_ptr<Tweener> TweenMove(SceneObject* object, Vector3 end, float duration);
std::shared_ptr<Tweener> TweenMoveX(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> TweenMoveY(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> TweenMoveZ(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> TweenLocalMove(SceneObject* object, Vector3 end, float duration);
std::shared_ptr<Tweener> TweenLocalMoveX(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> TweenLocalMoveY(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> TweenLocalMoveZ(SceneObject* object, float end, float duration);
// World / local rotation to Euler angles in degrees.
std::shared_ptr<Tweener> TweenRotate(SceneObject* object, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
std::shared_ptr<Tweener> TweenLocalRotate(SceneObject* object, Vector3 endEuler, float duration,
                                       RotateMode mode = RotateMode::Fast);
std::shared_ptr<Tweener> TweenRotateQuaternion(SceneObject* object, Quaternion end, float duration);
std::shared_ptr<Tweener> TweenLocalRotateQuaternion(SceneObject* object, Quaternion end, float duration);
// Local scale.
std::shared_ptr<Tweener> TweenScale(SceneObject* object, Vector3 end, float duration);
std::shared_ptr<Tweener> TweenScaleX(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> TweenScaleY(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> TweenScaleZ(SceneObject* object, float end, float duration);
// Along `waypoints` from the current (world / local) position; relative: the waypoints are
// offsets from it.
std::shared_ptr<Tweener> TweenAlongPath(SceneObject* object, std::vector<Vector3> waypoints, float duration,
                                PathType type = PathType::Linear);
std::shared_ptr<Tweener> TweenAlongLocalPath(SceneObject* object, std::vector<Vector3> waypoints, float duration,
                                     PathType type = PathType::Linear);

}  // namespace engine
