#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Most quads one tiled image makes; smaller tiles are drawn larger so the mesh stays bounded.
// Rows and columns of a tiled area, each: past them the tiles grow to fit.
constexpr int kMaxTileRows = 100;
constexpr int kMaxTileColumns = 100;
constexpr float kPi = 3.14159265358979f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

void AddQuad(Mesh& mesh, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
    // Drops empty cells, such as those of a border of width 0.
    if (x1 <= x0 || y1 <= y0) return;
    mesh.AddQuad({x0, y0, x1 - x0, y1 - y0}, c, {u0, v0, u1 - u0, v1 - v0});
}

// The nine-slice grid of a sliced or tiled image: column and row edges in the rectangle and in the
// sprite's uv. Borders keep their size, shrunk together when the rectangle is smaller than both.
struct SliceGrid {
    float xs[4], ys[4], us[4], vs[4];
    static SliceGrid Of(Rect r, Rect uv, Vector2 spriteSize, Vector4 border) {
        // The border is packed as left, bottom, right, top.
        float bl = border.x, bb = border.y, br = border.z, bt = border.w;
        // Borders of 20 and 20 in a width of 30 scale by 0.75 to 15 each, which leaves the middle
        // column empty. The uv edges are not scaled, so the whole border art is squeezed in. The
        // test for a sum above 0 prevents a division by zero.
        float sx = bl + br > r.width && bl + br > 0 ? r.width / (bl + br) : 1;
        float sy = bb + bt > r.height && bb + bt > 0 ? r.height / (bb + bt) : 1;
        float pu = uv.width / spriteSize.x, pv = uv.height / spriteSize.y;
        return {{r.x, r.x + bl * sx, r.x + r.width - br * sx, r.x + r.width},
                {r.y, r.y + bb * sy, r.y + r.height - bt * sy, r.y + r.height},
                {uv.x, uv.x + bl * pu, uv.x + uv.width - br * pu, uv.x + uv.width},
                {uv.y, uv.y + bb * pv, uv.y + uv.height - bt * pv, uv.y + uv.height}};
    }
};

// A point of the unit square (s, t) mapped into the drawing rectangle and the sprite's uv.
struct Square {
    Rect pos;
    Rect uv;
    Color color;
    UIVertex At(float s, float t) const {
        return {{pos.x + pos.width * s, pos.y + pos.height * t, 0}, color, {uv.x + uv.width * s, uv.y + uv.height * t}};
    }
};

// Where the ray from `c` at `angle` (radians) leaves the unit square.
Vector2 SquareExit(Vector2 c, float angle) {
    // Angles are those of the unit square, not of the drawn rectangle: 45 degrees from a corner is
    // the rectangle's diagonal whatever its shape.
    float dx = std::cos(angle), dy = std::sin(angle);
    // In floats the cosine of 90 degrees is a tiny negative number. From a centre at x = 0 the
    // left edge would then be hit at distance 0 and the exit point would collapse onto the centre,
    // so such components are set to 0.
    if (std::fabs(dx) < 1e-6f) dx = 0;
    if (std::fabs(dy) < 1e-6f) dy = 0;
    float t = 1e9f;
    // The nearest of the edges the ray heads towards is where it leaves.
    if (dx > 0) t = std::min(t, (1 - c.x) / dx);
    if (dx < 0) t = std::min(t, -c.x / dx);
    if (dy > 0) t = std::min(t, (1 - c.y) / dy);
    if (dy < 0) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0;
    // Rounding could put the point just outside the square, and so its uv outside the sprite.
    return {std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
}

// The part of the square swept from `start` by `sweep` degrees (positive counter-clockwise)
// around `centre`, as a triangle fan.
void AddSector(Mesh& mesh, const Square& sq, Vector2 centre, float startDeg, float sweepDeg) {
    if (std::fabs(sweepDeg) < 1e-4f) return;
    float dir = sweepDeg > 0 ? 1.0f : -1.0f;
    float span = std::fabs(sweepDeg);
    // The rim holds the start point, the square's corners passed on the way and the end point.
    // Without the corners the fan would cut straight across them.
    std::vector<std::pair<float, Vector2>> rim;  // (angle offset along the sweep, point)
    rim.push_back({0, SquareExit(centre, startDeg * kPi / 180)});
    const Vector2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vector2 k : corners) {
        Vector2 d = k - centre;
        // A corner that is the centre itself has no direction.
        if (d.Magnitude() < 1e-5f) continue;
        float a = std::atan2(d.y, d.x) * 180 / kPi;
        // Distance in degrees from the start, measured in the sweep's direction and brought into 0
        // to 360. From centre (0, 0), start 90 and sweep -90, corner (1, 1) lies at 45 and is
        // kept; (0, 1) at 0 and (1, 0) at 90 are the end points already, so the margins below
        // leave them out.
        float offset = std::fmod((a - startDeg) * dir, 360.0f);
        if (offset < 0) offset += 360;
        if (offset > 1e-3f && offset < span - 1e-3f) rim.push_back({offset, k});
    }
    rim.push_back({span, SquareExit(centre, (startDeg + sweepDeg) * kPi / 180)});
    // Corners were added in a fixed order, while the fan needs them in sweep order.
    std::sort(rim.begin(), rim.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Indices count from the vertices already in the mesh.
    auto first = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(sq.At(centre.x, centre.y));
    for (auto& [offset, p] : rim) mesh.vertices.push_back(sq.At(p.x, p.y));
    // A rim of n points gives n - 1 triangles around the centre. Their winding follows the sweep,
    // so clockwise and counter-clockwise fills wind in opposite ways.
    for (uint32_t i = 1; i + 1 < rim.size() + 1; ++i) {
        mesh.triangles.insert(mesh.triangles.end(), {first, first + i, first + i + 1});
    }
}

// Fills `area` with copies of the texture rectangle `uv`, each tileW x tileH, from the area's
// bottom-left corner; the last row and column are cut, and so is their texture rectangle (the
// sprite may sit in an atlas: no wrapping). A tile size of 0 stretches one copy instead.
void AddTiles(Mesh& mesh, Rect area, Rect uv, float tileW, float tileH, Color c) {
    if (!(area.width > 0) || !(area.height > 0) || !std::isfinite(area.width) || !std::isfinite(area.height)) return;
    if (!(tileW > 0)) tileW = area.width;
    if (!(tileH > 0)) tileH = area.height;
    // Counted in integers (a float step below one ulp never ends); a cut below 1e-4 is dropped.
    auto count = [](float length, float& tile, int cap) {
        double n = std::ceil((static_cast<double>(length) - 1e-4) / tile);
        if (!(n >= 1)) return 1;
        if (n > cap) {
            tile = length / static_cast<float>(cap);
            return cap;
        }
        return static_cast<int>(n);
    };
    const int columns = count(area.width, tileW, kMaxTileColumns);
    const int rows = count(area.height, tileH, kMaxTileRows);
    const float right = area.x + area.width, top = area.y + area.height;
    for (int j = 0; j < rows; ++j) {
        float y = area.y + static_cast<float>(j) * tileH;
        float y1 = j == rows - 1 ? top : std::min(y + tileH, top);
        for (int i = 0; i < columns; ++i) {
            float x = area.x + static_cast<float>(i) * tileW;
            float x1 = i == columns - 1 ? right : std::min(x + tileW, right);
            AddQuad(mesh, x, y, x1, y1, uv.x, uv.y, uv.x + uv.width * std::min((x1 - x) / tileW, 1.0f),
                    uv.y + uv.height * std::min((y1 - y) / tileH, 1.0f), c);
        }
    }
}

}  // namespace

void Image::SetSprite(Sprite* sprite) {
    // A destroyed sprite counts as a change even if the pointers compare equal, so mesh and layout
    // are still refreshed.
    if (sprite == sprite_.Get() && !sprite_.WasDestroyed()) return;
    sprite_ = sprite;
    SetAllDirty();
    // Its preferred size follows the sprite: the layout around it may have to move.
    if (auto* rect = GetSceneObject() ? GetSceneObject()->GetComponent<RectTransform>() : nullptr)
        LayoutRebuilder::MarkLayoutForRebuild(rect);
}

float Image::MinWidth() const {
    Sprite* s = GetSprite();
    // Only these types have borders to keep at full size; the others may shrink to nothing.
    if (!s || (type_ != Type::Sliced && type_ != Type::Tiled)) return 0;
    return s->GetBorder().x + s->GetBorder().z;
}

float Image::PreferredWidth() const {
    Sprite* s = GetSprite();
    return s ? s->GetRect().width : 0;
}

float Image::MinHeight() const {
    Sprite* s = GetSprite();
    if (!s || (type_ != Type::Sliced && type_ != Type::Tiled)) return 0;
    return s->GetBorder().y + s->GetBorder().w;
}

float Image::PreferredHeight() const {
    Sprite* s = GetSprite();
    return s ? s->GetRect().height : 0;
}

void Image::SetFillAmount(float amount) {
    // A clamp would let NaN through, so values that are not finite leave the old amount in place.
    if (!std::isfinite(amount)) return;
    Set(fillAmount_, std::clamp(amount, 0.0f, 1.0f));
}

void Image::SetNativeSize() {
    Sprite* s = GetSprite();
    RectTransform* rt = GetRectTransform();
    if (!s || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s->GetRect().width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s->GetRect().height);
}

void Image::SetAlpha(float alpha) {
    // Ends a running fade, which would otherwise overwrite this alpha in the next Update.
    fadeRemaining_ = 0;
    Set(alpha_, alpha);
}

void Image::CrossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
    // Update divides by the duration, so a fade is only started with a positive one.
    if (duration <= 0) {
        SetAlpha(target);
        return;
    }
    // Starting from the current alpha lets a new fade take over a running one without a jump.
    fadeFrom_ = alpha_;
    fadeTarget_ = target;
    fadeDuration_ = duration;
    fadeRemaining_ = duration;
    fadeUnscaled_ = ignoreTimeScale;
}

void Image::Update() {
    if (fadeRemaining_ <= 0) return;
    float dt = static_cast<float>(fadeUnscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    // Stopping at 0 makes the last t exactly 1. Fading from 1 to 0 over 2 seconds, after 0.5
    // seconds 1.5 remain, t is 0.25 and alpha 0.75.
    fadeRemaining_ = std::max(0.0f, fadeRemaining_ - dt);
    float t = 1.0f - fadeRemaining_ / fadeDuration_;
    Set(alpha_, fadeFrom_ + (fadeTarget_ - fadeFrom_) * t);
}

Texture2D* Image::MainTexture() const {
    Sprite* s = GetSprite();
    return s ? s->GetTexture() : nullptr;
}

void Image::OnPopulateMesh(Mesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Rect r = rt->GetRect();
    Color c = GetColor();
    c.a *= alpha_;

    Sprite* sprite = GetSprite();
    Texture2D* tex = sprite ? sprite->GetTexture() : nullptr;
    // These defaults stand when there is no usable texture. The sprite size of 0 then turns off
    // the aspect fit and makes sliced and tiled images a plain quad.
    Rect uv{0, 0, 1, 1};
    Vector2 spriteSize{0, 0};
    Vector4 border;
    if (tex && tex->Width() > 0 && tex->Height() > 0) {
        Rect sr = sprite->GetRect();
        float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
        uv = {sr.x / tw, sr.y / th, sr.width / tw, sr.height / th};
        spriteSize = {sr.width, sr.height};
        border = sprite->GetBorder();
    }

    // Simple and filled images may keep the sprite's aspect, centred on the pivot's side.
    if (preserveAspect_ && (type_ == Type::Simple || type_ == Type::Filled) && spriteSize.x > 0 && spriteSize.y > 0 &&
        r.width > 0 && r.height > 0) {
        float aspect = spriteSize.x / spriteSize.y;
        // A 200 x 100 sprite (aspect 2) in a 400 x 100 rectangle gets width 200, and a pivot of
        // 0.5 moves it right by half of the spare 200.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * rt->GetPivot().x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * rt->GetPivot().y;
            r.height = h;
        }
    }

    switch (type_) {
        case Type::Simple:
            mesh.AddQuad(r, c, uv);
            return;
        case Type::Sliced: {
            // The slice grid divides by the sprite's size.
            if (spriteSize.x <= 0) {
                mesh.AddQuad(r, c, uv);
                return;
            }
            const SliceGrid g = SliceGrid::Of(r, uv, spriteSize, border);
            const float(&xs)[4] = g.xs;
            const float(&ys)[4] = g.ys;
            const float(&us)[4] = g.us;
            const float(&vs)[4] = g.vs;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    if (i == 1 && j == 1 && !fillCenter_) continue;
                    AddQuad(mesh, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], c);
                }
            return;
        }
        case Type::Tiled: {
            if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) {
                mesh.AddQuad(r, c, uv);
                return;
            }
            // Borders stay as a sliced image has them; the edges repeat along their length and
            // the middle repeats both ways, each at the sprite's own pixel size.
            const SliceGrid g = SliceGrid::Of(r, uv, spriteSize, border);
            const float(&xs)[4] = g.xs;
            const float(&ys)[4] = g.ys;
            const float(&us)[4] = g.us;
            const float(&vs)[4] = g.vs;
            // A corner's tile is the size of its cell, so it is drawn once. The middle repeats
            // what the borders leave: 32 for a sprite 64 wide with borders of 16.
            float tileW[3] = {xs[1] - xs[0], spriteSize.x - border.x - border.z, xs[3] - xs[2]};
            float tileH[3] = {ys[1] - ys[0], spriteSize.y - border.y - border.w, ys[3] - ys[2]};
            // Without borders the middle cell is the whole image, so it is drawn even when
            // fillCenter_ is off.
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    if (!(i == 1 && j == 1 && !fillCenter_ && (border.x + border.z + border.y + border.w) > 0))
                        AddTiles(mesh, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                                 {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, tileW[i], tileH[j], c);
            return;
        }
        case Type::Filled:
            break;
    }

    // Only filled images get here; an amount of 0 leaves the mesh empty.
    float f = fillAmount_;
    if (f <= 0) return;
    Square sq{r, uv, c};
    switch (fillMethod_) {
        case FillMethod::Horizontal: {
            bool fromRight = fillOrigin_ == static_cast<int>(OriginHorizontal::Right);
            // Position and uv are cut by the same fractions, so the sprite is uncovered, not
            // squeezed: 0.25 from the right shows 0.75 to 1.
            float s0 = fromRight ? 1 - f : 0, s1 = fromRight ? 1 : f;
            AddQuad(mesh, Lerp(r.x, r.x + r.width, s0), r.y, Lerp(r.x, r.x + r.width, s1), r.y + r.height,
                    Lerp(uv.x, uv.x + uv.width, s0), uv.y, Lerp(uv.x, uv.x + uv.width, s1), uv.y + uv.height, c);
            return;
        }
        case FillMethod::Vertical: {
            bool fromTop = fillOrigin_ == static_cast<int>(OriginVertical::Top);
            float t0 = fromTop ? 1 - f : 0, t1 = fromTop ? 1 : f;
            AddQuad(mesh, r.x, Lerp(r.y, r.y + r.height, t0), r.x + r.width, Lerp(r.y, r.y + r.height, t1), uv.x,
                    Lerp(uv.y, uv.y + uv.height, t0), uv.x + uv.width, Lerp(uv.y, uv.y + uv.height, t1), c);
            return;
        }
        case FillMethod::Radial90: {
            // The corner the fill turns around, and the first angle of its quarter.
            static const Vector2 centres[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float lows[] = {0, -90, 180, 90};
            // The origin is a plain int shared by all fill methods, so it is clamped before it
            // indexes the tables.
            int o = std::clamp(fillOrigin_, 0, 3);
            // Clockwise fills begin at the far end of the quarter and sweep back: origin 2 at half
            // amount starts at 270 and ends at 225.
            float start = fillClockwise_ ? lows[o] + 90 : lows[o];
            AddSector(mesh, sq, centres[o], start, (fillClockwise_ ? -90 : 90) * f);
            return;
        }
        case FillMethod::Radial180: {
            static const Vector2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // The first angle of the half turn that faces into the square from the middle of each
            // side.
            static const float lows[] = {0, -90, 180, 90};
            int o = std::clamp(fillOrigin_, 0, 3);
            float start = fillClockwise_ ? lows[o] + 180 : lows[o];
            AddSector(mesh, sq, centres[o], start, (fillClockwise_ ? -180 : 180) * f);
            return;
        }
        case FillMethod::Radial360: {
            // Bottom, right, top and left, as angles from the centre.
            static const float starts[] = {-90, 0, 90, 180};
            int o = std::clamp(fillOrigin_, 0, 3);
            AddSector(mesh, sq, {0.5f, 0.5f}, starts[o], (fillClockwise_ ? -360 : 360) * f);
            return;
        }
    }
}

std::unique_ptr<Component> Image::CloneComponent() const {
    auto c = Graphic::CloneComponent();
    // The alpha reached so far is carried over by hand; the state of a running fade is not copied
    // here.
    if (auto* image = dynamic_cast<Image*>(c.get())) image->alpha_ = alpha_;
    return c;
}

}  // namespace engine
