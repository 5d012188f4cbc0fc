#pragma once
// A path of points for tweens to follow: straight segments or a Catmull-Rom curve through every
// point. Positions along it are found by distance, so a tween moves at an even speed.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PathType : int32_t { Linear = 0, CatmullRom = 1 };

class TweenPath {
public:
    TweenPath() = default;
    // `points` in order (the first is where the path starts).
    TweenPath(std::vector<Vector3> points, PathType type);

    // The point at `fraction` (0..1, clamped) of the path's length: exactly the first point at 0
    // and the last at 1. An empty path gives the origin.
    Vector3 PointAt(float fraction) const;
    float Length() const { return length_; }
    const std::vector<Vector3>& Points() const { return points_; }

    // Curve segments are measured in this many straight pieces each.
    static constexpr int SAMPLES_PER_SEGMENT = 16;

private:
    Vector3 SegmentPoint(size_t segment, float t) const;
    std::vector<Vector3> points_;
    PathType type_ = PathType::Linear;
    // Measured pieces: (segment, t at the piece's end, distance from the start at its end).
    struct Sample {
        uint32_t segment;
        float t;
        float distance;
    };
    std::vector<Sample> samples_;
    float length_ = 0;
};

}  // namespace engine
