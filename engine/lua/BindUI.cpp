// Cameras, canvases, rect transforms and graphics as scripts see them.
#include <optional>
#include <tuple>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/lua/Class.h"
#include "engine/lua/ComponentClass.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RenderPasses.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine::lua {

namespace {

// Copies the fixed array into a vector, keeping the order, so both corner getters of RectTransform
// hand scripts a list of four points.
std::vector<Vector3> Corners(const std::array<Vector3, 4>& c) { return {c.begin(), c.end()}; }

// The camera's view and target size, or none for a screen-overlay canvas.
struct View {
    // Empty when no camera was given; the two rectangle functions turn that into a null camera
    // pointer with a target size of 0 by 0.
    std::optional<Camera> camera;
    int w = 0, h = 0;
};
// With a null `cam` the View keeps its defaults. Otherwise it holds its own Camera, so a caller
// may point into the View for as long as that View lives.
View ViewOf(CameraComponent* cam) {
    View v;
    if (cam) {
        v.camera = cam->ToCamera();
        v.w = cam->TargetWidth();
        v.h = cam->TargetHeight();
    }
    return v;
}

}  // namespace

// Registration order counts: a class chains to the tables of its base, so Graphic is bound ahead
// of Image, RawImage and Text, and Shadow ahead of Outline. A Doc() call belongs to the function
// registered just before it and must name as many parameters as that signature has, or none. The
// object a method is called on is not among them, so `SetInsetAndSizeFromParentEdge` lists three
// names. A property given without a setter is read-only for scripts.
void BindUI(State& lua) {
    ComponentClass<CameraComponent>(lua)
        .Enum<CameraClearFlags>("ClearFlags")
        .Property("pixelWidth", &CameraComponent::PixelWidth)
        .Property("pixelHeight", &CameraComponent::PixelHeight)
        .Property("aspect", &CameraComponent::Aspect)
        .Method("WorldToScreenPoint", &CameraComponent::WorldToScreenPoint)
        .Doc("A world point in screen pixels (z: the distance from the camera).", {"worldPoint"})
        .Method("ScreenToWorldPoint", &CameraComponent::ScreenToWorldPoint)
        .Doc("A screen point (z: distance) in world space.", {"screenPoint"})
        .Method("ScreenPointToRay", [](const CameraComponent& c, Vector3 screen) {
            // The z of the script's vector is dropped here, so (100, 50, 0) and (100, 50, 7) give
            // the same ray.
            return c.ScreenPointToRay({screen.x, screen.y});
        })
        .Doc("The ray from the near plane through a screen point.", {"screenPoint"})
        .Property("targetTexture", [](const CameraComponent& c) { return c.targetRenderTexture.Get(); },
                  [](CameraComponent& c, RenderTexture* rt) { c.targetRenderTexture = rt; })
        // Draws this camera now (also on a headless player); an error for the caller when
        // nothing can be drawn here.
        .Method("Render", [](CameraComponent& c) {
            // Filled by RenderCameraNow when it returns false. The exception puts "Camera:Render:
            // " in front, so the script can tell which call failed.
            std::string error;
            if (!RenderCameraNow(c, &error)) throw std::runtime_error("Camera:Render: " + error);
        })
        .Doc("Renders the camera into its target now.")
        .StaticProperty("main", [] { return CameraComponent::Main(); })
        .StaticProperty("allCameras", [] { return CameraComponent::AllCameras(); });

    // Axis and Edge are spelled out as numbers rather than taken from a native enum type as
    // ClearFlags is, so a renumbering on the native side has to be repeated in these lists.
    // `changeCount` leaves as a double, which represents whole numbers exactly up to 2^53.
    ComponentClass<RectTransform>(lua)
        .Enum("Axis", {{"Horizontal", 0}, {"Vertical", 1}})
        .Enum("Edge", {{"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3}})
        .Property("rect", &RectTransform::GetRect)
        .Property("changeCount", [](const RectTransform& r) { return static_cast<double>(r.ChangeCount()); })
        .Method("GetLocalCorners", [](const RectTransform& r) { return Corners(r.GetLocalCorners()); })
        .Doc("The rectangle's four corners in local space.")
        .Method("GetWorldCorners", [](const RectTransform& r) { return Corners(r.GetWorldCorners()); })
        .Doc("The rectangle's four corners in world space.")
        .Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors)
        .Doc("Sets the size along an axis, keeping the anchors.", {"axis", "size"})
        .Method("SetInsetAndSizeFromParentEdge", &RectTransform::SetInsetAndSizeFromParentEdge)
        .Doc("Anchors the rectangle to one edge of the parent, `inset` away from it, with a size.", {"edge", "inset", "size"})
        .Method("Refresh", &RectTransform::Refresh)
        .Doc("Brings the cached parent rectangle up to date with the parent chain.")
        // The camera that draws the rectangle, or nil for a screen-overlay canvas; returns success
        // and the point.
        .Function("ScreenPointToLocalPointInRectangle",
                  [](RectTransform* rect, Vector2 screen, CameraComponent* cam) {
                      // With a nil `rect` the `&&` below ends before the call: the script then
                      // gets false and this point as constructed here, not an error.
                      Vector2 local;
                      View v = ViewOf(cam);
                      // The camera pointer aims into `v`, which therefore has to stay in scope
                      // until the call returns.
                      bool ok = rect && RectTransform::ScreenPointToLocalPointInRectangle(
                                            *rect, screen, v.camera ? &*v.camera : nullptr, v.w, v.h, &local);
                      return std::make_tuple(ok, local);
                  })
        .Doc("The local point of `rect` under a screen point; false when it misses the plane.", {"rect", "screenPoint", "camera"})
        .Function("ScreenPointToWorldPointInRectangle", [](RectTransform* rect, Vector2 screen, CameraComponent* cam) {
            // Same steps as for the local point. The flag comes first in the returned pair, so a
            // script should test it before it uses the point.
            Vector3 world;
            View v = ViewOf(cam);
            bool ok = rect && RectTransform::ScreenPointToWorldPointInRectangle(
                                  *rect, screen, v.camera ? &*v.camera : nullptr, v.w, v.h, &world);
            return std::make_tuple(ok, world);
        })
        .Doc("The world point on `rect`'s plane under a screen point; false when it misses the plane.", {"rect", "screenPoint", "camera"});

    // `ForceUpdateCanvases` is a Function, so it sits on the class table and is called without an
    // instance, while the properties need a canvas to read from.
    ComponentClass<Canvas>(lua)
        .Enum<RenderMode>("RenderMode")
        .Property("isRootCanvas", &Canvas::IsRootCanvas)
        .Property("rootCanvas", &Canvas::RootCanvas)
        .Property("scaleFactor", &Canvas::ScaleFactor)
        .Function("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases)
        .Doc("Runs the layout and mesh steps now.");
    ComponentClass<CanvasScaler>(lua)
        .Enum<ScaleMode>("ScaleMode");
    ComponentClass<CanvasGroup>(lua);
    ComponentClass<GraphicRaycaster>(lua).Property("canvas", &GraphicRaycaster::GetCanvas);

    // The members declared here serve Image, RawImage and Text too: a name missing from the
    // derived class's own tables is looked up in these.
    ComponentClass<Graphic>(lua)
        // Nil: the default UI material.
        .Property("material", &Graphic::GetMaterial, &Graphic::SetMaterial)
        .Property("canvas", &Graphic::GetCanvas)
        .Property("rectTransform", &Graphic::GetRectTransform)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
        .Doc("Rebuilds the mesh in the next meshes phase.")
        .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
        .Doc("Takes a new draw state in the next meshes phase.")
        .Method("SetAllDirty", &Graphic::SetAllDirty)
        .Doc("Rebuilds layout, mesh and draw state in the next frame.");
    // There are five origin tables because one number means different places in them: 1 is Right
    // in OriginHorizontal, Top in OriginVertical, TopLeft in Origin90, Left in Origin180 and Right
    // in Origin360. A script has to take the value from the table that matches its fill method.
    ComponentClass<Image, Graphic>(lua)
        .Enum<Image::Type>("Type")
        .Enum<Image::FillMethod>("FillMethod")
        .Enum("OriginHorizontal", {{"Left", 0}, {"Right", 1}})
        .Enum("OriginVertical", {{"Bottom", 0}, {"Top", 1}})
        .Enum("Origin90", {{"BottomLeft", 0}, {"TopLeft", 1}, {"TopRight", 2}, {"BottomRight", 3}})
        .Enum("Origin180", {{"Bottom", 0}, {"Left", 1}, {"Top", 2}, {"Right", 3}})
        .Enum("Origin360", {{"Bottom", 0}, {"Right", 1}, {"Top", 2}, {"Left", 3}})
        .Property("alpha", &Image::GetAlpha, &Image::SetAlpha)
        .Property("isFading", &Image::IsFading)
        .Method("CrossFadeAlpha", &Image::CrossFadeAlpha)
        .Doc("Fades the alpha to `target` over `duration` seconds of unscaled (ignoreTimeScale) or game time.", {"alpha", "duration", "ignoreTimeScale"})
        .Method("SetNativeSize", &Image::SetNativeSize)
        .Doc("Sizes the rectangle to the sprite's size in pixels.");
    ComponentClass<RawImage, Graphic>(lua);
    // The layout of the last mesh build, and the sizes the text asks of the automatic layout.
    ComponentClass<Text, Graphic>(lua)
        .Property("supportRichText", &Text::GetRichText, &Text::SetRichText)
        .Property("pixelsPerUnit", &Text::PixelsPerUnit)
        .Property("preferredWidth", &Text::PreferredWidth)
        .Property("preferredHeight", &Text::PreferredHeight)
        .Property("lines", [](const Text& t) { return t.CachedTextGenerator().Lines(); })
        .Property("lineCount", [](const Text& t) { return t.CachedTextGenerator().LineCount(); })
        .Property("characterCount", [](const Text& t) { return t.CachedTextGenerator().CharacterCount(); })
        .Property("extents", [](const Text& t) { return t.CachedTextGenerator().Extents(); })
        .Property("fontSizeUsedForBestFit", [](const Text& t) { return t.CachedTextGenerator().FontSizeUsed(); })
        .Method("GetGenerationSettings", &Text::GetGenerationSettings)
        .Doc("The settings the text is laid out with in a rectangle of `extents`.", {"extents"});
    ComponentClass<Shadow>(lua);
    // Names Shadow as its base, so it has to stay below the line that binds Shadow; SetupInstances
    // throws when the base has no method table yet.
    ComponentClass<Outline, Shadow>(lua);
    ComponentClass<Mask>(lua);
    ComponentClass<RectMask2D>(lua);
}

}  // namespace engine::lua
