/*
 * Measures a path once, at construction, so that points can be looked up by distance travelled
 * instead of by curve parameter. The constructor walks the segments and records the running
 * distance in samples_; PointAt searches that table, and SegmentPoint evaluates the spot found.
 * The distances never decrease, which the binary search relies on.
 */
#include "engine/anim/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type) : points_(std::move(points)), type_(type) {
    if (points_.size() < 2) return;
    // A straight segment is exact as one piece: three points give 2 samples when linear, 32 when
    // curved.
    int pieces = type_ == PathType::Linear ? 1 : SAMPLES_PER_SEGMENT;
    float distance = 0;
    for (size_t seg = 0; seg + 1 < points_.size(); ++seg) {
        Vector3 prev = points_[seg];
        for (int i = 1; i <= pieces; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(pieces);
            Vector3 p = SegmentPoint(seg, t);
            distance += Vector3::Distance(prev, p);
            samples_.push_back({static_cast<uint32_t>(seg), t, distance});
            prev = p;
        }
    }
    length_ = distance;
}

Vector3 TweenPath::SegmentPoint(size_t segment, float t) const {
    const Vector3& p1 = points_[segment];
    const Vector3& p2 = points_[segment + 1];
    if (type_ == PathType::Linear) return Vector3::Lerp(p1, p2, t);
    // The ends repeat their point as the missing neighbour.
    const Vector3& p0 = segment > 0 ? points_[segment - 1] : p1;
    const Vector3& p3 = segment + 2 < points_.size() ? points_[segment + 2] : p2;
    float t2 = t * t;
    float t3 = t2 * t;
    // Gives p1 at t = 0 and p2 at t = 1, so neighbouring segments join.
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

Vector3 TweenPath::PointAt(float fraction) const {
    if (points_.empty()) return {};
    // The negated test sends NaN to the first point too.
    if (!(fraction > 0) || points_.size() < 2) return points_.front();
    if (fraction >= 1) return points_.back();
    if (!(length_ > 0)) return fraction < 1 ? points_.front() : points_.back();
    float want = fraction * length_;
    auto it = std::lower_bound(samples_.begin(), samples_.end(), want,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (it == samples_.end()) return points_.back();
    float prevDistance = it == samples_.begin() ? 0 : (it - 1)->distance;
    // t restarts at 0 in each segment. With linear segments of length 10 and 30, fraction 0.5
    // wants 20, lands in the second and gives t = (20 - 10) / 30.
    float prevT = (it == samples_.begin() || (it - 1)->segment != it->segment) ? 0 : (it - 1)->t;
    float span = it->distance - prevDistance;
    float k = span > 0 ? (want - prevDistance) / span : 1;
    return SegmentPoint(it->segment, prevT + (it->t - prevT) * k);
}

}  // namespace engine
