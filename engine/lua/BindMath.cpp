// The engine's value types as scripts see them (engine.Vector2, Vector3, Quaternion, Color, Rect).
#include <charconv>

#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"
#include "engine/lua/Class.h"

namespace engine::lua {

namespace {

// Numbers in text: at most seven significant digits, no trailing zeros.
std::string Num(float v) {
    // Seven significant digits with sign, point and exponent need at most 13 characters, as in
    // -1.234567e-38 or -0.0001234567. The conversion therefore cannot run out of room in 32 bytes,
    // and r.ec is not checked.
    char buf[32];
    // The general format with precision 7 works like printf's %.7g, but independently of the
    // locale. The float nearest 0.1 prints as 0.1, 1234567 stays plain, and 12345678 becomes
    // 1.234568e+07.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    // to_chars writes no terminating zero, so the string is built from the range that ends at
    // r.ptr.
    return std::string(buf, r.ptr);
}

}  // namespace

void BindMath(State& lua) {
    Class<Vector2>(lua, "engine.Vector2")
        .ByValue()
        .Constructor([](std::optional<float> x, std::optional<float> y) { return Vector2(x.value_or(0), y.value_or(0)); })
        .Doc("A vector (0 for a missing component).", {"x", "y"})
        .Field("x", &Vector2::x)
        .Field("y", &Vector2::y)
        .Property("magnitude", &Vector2::Magnitude)
        .StaticProperty("zero", [] { return Vector2(0, 0); })
        .StaticProperty("one", [] { return Vector2(1, 1); })
        .Meta("__add", [](Vector2 a, Vector2 b) { return a + b; })
        .Meta("__sub", [](Vector2 a, Vector2 b) { return a - b; })
        .Meta("__mul", [](Vector2 a, float s) { return a * s; })
        .Meta("__mul", [](float s, Vector2 a) { return a * s; })
        .Meta("__div", [](Vector2 a, float s) { return a / s; })
        .Meta("__unm", [](Vector2 a) { return a * -1.0f; })
        .Meta("__tostring", [](Vector2 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ")"; });

    Class<Vector3>(lua, "engine.Vector3")
        .ByValue()
        .Constructor([](std::optional<float> x, std::optional<float> y, std::optional<float> z) {
            return Vector3(x.value_or(0), y.value_or(0), z.value_or(0));
        })
        .Doc("A vector (0 for a missing component).", {"x", "y", "z"})
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z)
        .Property("magnitude", &Vector3::Magnitude)
        .Property("normalized", &Vector3::Normalized)
        .StaticProperty("zero", [] { return Vector3::Zero(); })
        .StaticProperty("one", [] { return Vector3::One(); })
        .StaticProperty("up", [] { return Vector3(0, 1, 0); })
        .StaticProperty("right", [] { return Vector3(1, 0, 0); })
        .StaticProperty("forward", [] { return Vector3(0, 0, 1); })
        .Function("Dot", [](Vector3 a, Vector3 b) { return Vector3::Dot(a, b); })
        .Doc("The dot product.", {"a", "b"})
        .Function("Cross", [](Vector3 a, Vector3 b) { return Vector3::Cross(a, b); })
        .Doc("The cross product.", {"a", "b"})
        .Function("Distance", [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b); })
        .Doc("The distance between two points.", {"a", "b"})
        .Function("Lerp", [](Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); })
        .Doc("The point `t` (0..1) of the way from a to b.", {"a", "b", "t"})
        .Function("Scale", [](Vector3 a, Vector3 b) { return Vector3::Scale(a, b); })
        .Doc("The component-wise product.", {"a", "b"})
        .Meta("__add", [](Vector3 a, Vector3 b) { return a + b; })
        .Meta("__sub", [](Vector3 a, Vector3 b) { return a - b; })
        .Meta("__mul", [](Vector3 a, float s) { return a * s; })
        .Meta("__mul", [](float s, Vector3 a) { return a * s; })
        .Meta("__div", [](Vector3 a, float s) { return a / s; })
        .Meta("__unm", [](Vector3 a) { return -a; })
        .Meta("__tostring", [](Vector3 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")"; });

    Class<Quaternion>(lua, "engine.Quaternion")
        .ByValue()
        .Constructor([](float x, float y, float z, float w) { return Quaternion(x, y, z, w); })
        .Doc("A quaternion from its four components.", {"x", "y", "z", "w"})
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .Property("eulerAngles", &Quaternion::EulerAngles)
        .StaticProperty("identity", [] { return Quaternion::Identity(); })
        .Function("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .Doc("The rotation by Euler angles in degrees (z, then x, then y).", {"x", "y", "z"})
        .Function("Euler", [](Vector3 v) { return Quaternion::Euler(v); })
        .Names({"euler"})
        .Function("AngleAxis", [](float deg, Vector3 axis) { return Quaternion::AngleAxis(deg, axis); })
        .Doc("The rotation by `degrees` about an axis.", {"degrees", "axis"})
        .Function("Inverse", [](Quaternion q) { return q.Inverse(); })
        .Doc("The inverse rotation.", {"rotation"})
        .Meta("__mul", [](Quaternion a, Quaternion b) { return a * b; })
        .Meta("__mul", [](Quaternion q, Vector3 v) { return q * v; })
        .Meta("__tostring", [](Quaternion q) {
            return "(" + Num(q.x) + ", " + Num(q.y) + ", " + Num(q.z) + ", " + Num(q.w) + ")";
        });

    Class<Color>(lua, "engine.Color")
        .ByValue()
        .Constructor([](float r, float g, float b, std::optional<float> a) { return Color(r, g, b, a.value_or(1)); })
        .Doc("A colour from red, green, blue (0..1) and alpha (1 by default).", {"r", "g", "b", "a"})
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a)
        .StaticProperty("white", [] { return Color(1, 1, 1, 1); })
        .StaticProperty("black", [] { return Color(0, 0, 0, 1); })
        .StaticProperty("clear", [] { return Color(0, 0, 0, 0); })
        .Function("Lerp", [](Color a, Color b, float t) { return Color::Lerp(a, b, t); })
        .Doc("The colour `t` (0..1) of the way from a to b.", {"a", "b", "t"})
        .Meta("__add", [](Color a, Color b) { return Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a); })
        .Meta("__sub", [](Color a, Color b) { return Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a); })
        .Meta("__mul", [](Color a, Color b) { return a * b; })
        .Meta("__mul", [](Color a, float s) { return Color(a.r * s, a.g * s, a.b * s, a.a * s); })
        .Meta("__mul", [](float s, Color a) { return Color(a.r * s, a.g * s, a.b * s, a.a * s); })
        .Meta("__tostring", [](Color c) {
            return "RGBA(" + Num(c.r) + ", " + Num(c.g) + ", " + Num(c.b) + ", " + Num(c.a) + ")";
        });

    Class<Vector4>(lua, "engine.Vector4")
        .ByValue()
        .Constructor([](std::optional<float> x, std::optional<float> y, std::optional<float> z, std::optional<float> w) {
            return Vector4(x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0));
        })
        .Doc("A vector of four components (0 for a missing one).", {"x", "y", "z", "w"})
        .Field("x", &Vector4::x)
        .Field("y", &Vector4::y)
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w)
        .Meta("__tostring", [](Vector4 v) {
            return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ", " + Num(v.w) + ")";
        });

    Class<Rect>(lua, "engine.Rect")
        .ByValue()
        .Constructor([](float x, float y, float w, float h) { return Rect{x, y, w, h}; })
        .Doc("A rectangle from its corner and size.", {"x", "y", "width", "height"})
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height)
        .Meta("__tostring", [](Rect r) {
            return "(x:" + Num(r.x) + ", y:" + Num(r.y) + ", width:" + Num(r.width) + ", height:" + Num(r.height) + ")";
        });
}

}  // namespace engine::lua
