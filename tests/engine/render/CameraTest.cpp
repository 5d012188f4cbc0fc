/*
 * Checks how a camera maps world points to screen and viewport points and back, for orthographic,
 * perspective and rotated views. Screen points are in pixels, and their z is the distance ahead of
 * the camera, which the way back needs to find the world point. Each test builds its own cameras
 * and passes the screen size with every call. The last test covers the matrix inverse.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component; round trips through pixel values in the
// hundreds pass a looser one to allow for float rounding.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraTest, OrthographicScreenPointsArePixelsOfTheViewport) {
    Camera c = Camera::PixelAligned(200, 100);
    // One world unit is one pixel, and the depth of 10 shows the camera sits at z -10.
    ExpectNear(c.WorldToScreenPoint({10, 20, 0}, 200, 100), {10, 20, 10});
    ExpectNear(c.ScreenToWorldPoint({10, 20, 10}, 200, 100), {10, 20, 0});
    // orthographicSize is half the height; the width follows the viewport's aspect.
    Camera centred;
    centred.position = {0, 0, -10};
    centred.orthographicSize = 5;
    ExpectNear(centred.WorldToScreenPoint({0, 0, 0}, 200, 100), {100, 50, 10});
    // Half the height is 5 and the aspect is 2, so half the width is 10 and (10, 5) is the top
    // right corner. The depth is 3 + 10.
    ExpectNear(centred.WorldToScreenPoint({10, 5, 3}, 200, 100), {200, 100, 13});
    ExpectNear(centred.ScreenToWorldPoint({0, 0, 4}, 200, 100), {-10, -5, -6});
    // A viewport shifts and scales screen points.
    centred.pixelRect = {50, 0, 100, 100};
    ExpectNear(centred.WorldToScreenPoint({0, 0, 0}, 200, 100), {100, 50, 10});
    // The viewport is square, so half its width is 5 units and x 5 lands on its right edge, 50 +
    // 100.
    ExpectNear(centred.WorldToScreenPoint({5, 5, 0}, 200, 100), {150, 100, 10});
    ExpectNear(centred.WorldToViewportPoint({5, 5, 0}, 200, 100), {1, 1, 10});
}

TEST(CameraTest, PerspectivePointsFollowTheFieldOfView) {
    Camera c;
    c.orthographic = false;
    c.fieldOfView = 90;  // at distance d the view is 2d high
    c.position = {1, 2, -10};
    ExpectNear(c.WorldToScreenPoint({1, 2, 0}, 100, 100), {50, 50, 10});
    ExpectNear(c.WorldToScreenPoint({11, 12, 0}, 100, 100), {100, 100, 10});
    // At distance 5 half the view is 5 units, so a point 5 to the right is on the edge.
    ExpectNear(c.WorldToScreenPoint({6, 2, -5}, 100, 100), {100, 50, 5});
    ExpectNear(c.ScreenToWorldPoint({100, 100, 10}, 100, 100), {11, 12, 0});
    // Aspect 2: at distance 4 the view is 8 high and 16 wide.
    ExpectNear(c.ScreenToWorldPoint({75, 25, 4}, 200, 100), {-1, 0, -6});
}

TEST(CameraTest, RotatedCameraRoundTripsScreenAndWorld) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera c;
        c.orthographic = ortho;
        c.position = {3, -2, 7};
        c.rotation = Quaternion::Euler(20, 135, 10);
        for (Vector3 screen : {Vector3{0, 0, 1}, Vector3{320, 240, 5}, Vector3{639, 10, 50}}) {
            Vector3 world = c.ScreenToWorldPoint(screen, 640, 480);
            ExpectNear(c.WorldToScreenPoint(world, 640, 480), screen, 2e-2f);
        }
        // The centre of the screen lies straight ahead.
        Vector3 ahead = c.position + c.rotation * Vector3{0, 0, 8};
        ExpectNear(c.WorldToScreenPoint(ahead, 640, 480), {320, 240, 8}, 1e-2f);
    }
}

TEST(CameraTest, MatrixInverseUndoesTransforms) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 40, 50), {2, 3, 4});
    Vector3 p{5, -6, 7};
    // Uneven scale combined with rotation means that transposing the rotation part would not be
    // enough to undo the transform.
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    ExpectNear(m.MultiplyPoint({0, 0, 0}), {1, 2, 3});
    // A singular matrix has no inverse: the identity stands in.
    Matrix4x4 flat = Matrix4x4::TRS({0, 0, 0}, Quaternion::Identity(), {1, 0, 1});
    EXPECT_EQ(flat.Inverse().m, Matrix4x4::Identity().m);
}

}  // namespace
