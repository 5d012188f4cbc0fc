#pragma once
// Tweens of scene objects' transforms (and of images), started at once and targeted at the
// object, so they die with it. A missing or destroyed object gives an inert, killed tween.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenPath.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class Graphic;
class CanvasGroup;

// Euler rotations: Fast turns the shortest way to the end angles (at most 180 degrees an axis);
// FastBeyond360 turns through every degree between start and end (720 is two full turns).
enum class RotateMode : int32_t { Fast = 0, FastBeyond360 = 1 };

std::shared_ptr<Tweener> DOMove(SceneObject* object, Vector3 end, float duration);
std::shared_ptr<Tweener> DOMoveX(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> DOMoveY(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> DOMoveZ(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> DOLocalMove(SceneObject* object, Vector3 end, float duration);
std::shared_ptr<Tweener> DOLocalMoveX(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> DOLocalMoveY(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> DOLocalMoveZ(SceneObject* object, float end, float duration);
// World / local rotation to Euler angles in degrees.
std::shared_ptr<Tweener> DORotate(SceneObject* object, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
std::shared_ptr<Tweener> DOLocalRotate(SceneObject* object, Vector3 endEuler, float duration,
                                       RotateMode mode = RotateMode::Fast);
std::shared_ptr<Tweener> DORotateQuaternion(SceneObject* object, Quaternion end, float duration);
std::shared_ptr<Tweener> DOLocalRotateQuaternion(SceneObject* object, Quaternion end, float duration);
// Local scale.
std::shared_ptr<Tweener> DOScale(SceneObject* object, Vector3 end, float duration);
std::shared_ptr<Tweener> DOScaleX(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> DOScaleY(SceneObject* object, float end, float duration);
std::shared_ptr<Tweener> DOScaleZ(SceneObject* object, float end, float duration);
// Along `waypoints` from the current (world / local) position; relative: the waypoints are
// offsets from it.
std::shared_ptr<Tweener> DOPath(SceneObject* object, std::vector<Vector3> waypoints, float duration,
                                PathType type = PathType::Linear);
std::shared_ptr<Tweener> DOLocalPath(SceneObject* object, std::vector<Vector3> waypoints, float duration,
                                     PathType type = PathType::Linear);

// Graphics: an image's colour and its alpha (the colour's alpha channel).
std::shared_ptr<Tweener> DOColor(Graphic* graphic, Color end, float duration);
std::shared_ptr<Tweener> DOFade(Graphic* graphic, float endAlpha, float duration);
std::shared_ptr<Tweener> DOFade(CanvasGroup* group, float endAlpha, float duration);

}  // namespace engine
