#pragma once
// Static helpers for the scripts, one topic source file per subsystem (CSToolChat.cpp: chat
// history files, inline sprite tags, clipping rich text, line breaks, a nanosecond clock and
// plain substring helpers).
//
// Text is UTF-8; lengths and positions count 16-bit text units (a character outside the basic
// plane is two). A cut never splits such a character: it falls before it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "framework/text/TextPattern.h"

namespace engine {
class CameraComponent;
class Canvas;
class Component;
class Material;
class Object;
class SceneObject;
}  // namespace engine

namespace Marrowby {

struct CSTool {
    // ---- chat ----------------------------------------------------------------------------------
    // Chat text comes from other players: every search over it is linear in its length (the
    // tag scans below, patterns of bounded match length), so a long message costs time in
    // proportion and is never cut.

    // Inline sprite tag: "[", optional "-", digits, "<", a name, optionally ":" and an argument, ">]".
    static const TextPattern& inputTagRegex();
    // One inline sprite tag of a text: unit spans (end exclusive) of the whole tag and of its
    // atlas number (possibly empty), name and argument (argument.begin is npos without one).
    struct InputTag {
        TextPattern::Match whole, atlas, name, argument;
    };
    // The matches of inputTagRegex over `text` with its groups, left to right without overlap,
    // in time linear in the text's length and whatever the length of a tag (the pattern alone
    // searches to the end of the text from every "[<", which is quadratic on a long run of
    // "[<[<[<", and gives up on a long tag at its match limit). `out` is emptied first.
    static void FindInputTags(std::u16string_view text, std::vector<InputTag>& out);

    // Any rich-text tag: "<", 6 to 13 characters, ">".
    static const TextPattern& richTextRegex_1();
    // A whole coloured span: "<color=", 9 to 30 characters, the closing colour tag.
    static const TextPattern& richTextRegex_2();

    // Writes `context` (after a UTF-8 byte-order mark) to the persistent folder + "/" + `path`,
    // replacing the file atomically. The folder must exist. Throws std::runtime_error on a file
    // error or a path that is absolute or leads out of the persistent folder.
    static void SaveChat(const std::string& path, const std::string& context);
    // The file's text without its byte-order mark; empty when the file does not exist.
    static std::string GetChat(const std::string& path);
    static bool IsEmoji(const std::string& text);
    // Without leading and trailing NUL characters.
    static std::string ReplaceSpace(const std::string& content);
    // `content` clipped to `number` visible characters (units outside rich-text tags), keeping
    // the tags of colour spans; the visible text of the result is a prefix of the message's.
    static std::string GetValidChatContent(const std::string& content, int32_t number);
    // A "\n" after the first `brNumber` units when 1 <= brNumber < length.
    static std::string ChatAutoBr(const std::string& content, int32_t brNumber);
    // Nanoseconds since 1970-01-01 00:00 UTC, in steps of 100.
    static int64_t GetNanoTime();
    static bool SubStringIsContainsInStr(const std::string& str, const std::string& subString);
    // Every occurrence of `oldStr` replaced by `newStr`; an empty `oldStr` changes nothing.
    static std::string ReplaceStr(const std::string& str, const std::string& oldStr, const std::string& newStr);

    // ---- skeletons (CSToolSkeleton.cpp) ---------------------------------------------------------
    // `trans` carries the skeleton: a UI skeleton (engine::SkeletonGraphic) for the "Graphic"
    // operations, a world skeleton (engine::SkeletonAnimation) for the "Animation" ones. An
    // object without one is a script error (std::runtime_error); an unknown animation name is
    // logged by the skeleton's state and plays nothing.

    // Initialises the UI skeleton if needed and sets the animation on the track; when not
    // looping, `endCallback` (if given) runs once, on the first completion.
    static void PlaySkeletonGraphic(engine::SceneObject* trans, int32_t trackIndex, const std::string& animationName,
                                    bool loop, std::function<void()> endCallback);
    static void AddPlaySkeletonGraphic(engine::SceneObject* trans, int32_t trackIndex, const std::string& animationName,
                                       bool loop, float delay);
    static void ClearSkeletonGraphicTrack(engine::SceneObject* trans, int32_t trackIndex);
    static void SetSkeletionGraphicColor(engine::SceneObject* trans, float r, float g, float b, float a);
    static void SetSkeletionGraphicMaterial(engine::SceneObject* trans, engine::Material* material);
    static void SetSkeletionGraphicFreeze(engine::SceneObject* trans, bool freeze);
    static void UpdateGraphic(engine::SceneObject* trans, float delta);
    static void PlaySkeletonAnimation(engine::SceneObject* trans, int32_t trackIndex, const std::string& animationName,
                                      bool loop, std::function<void()> endCallback);
    static void UpdateAnimation(engine::SceneObject* trans, float delta);
    // A copy of the renderer's shared material that this skeleton draws instead of it; the copy
    // belongs to the renderer (destroyed with it).
    static engine::Material* OverrideSkeletonAnimationMaterial(engine::SceneObject* trans);
    // Copies the skeleton data and initial horizontal flip of the UI skeleton in template
    // `fullName` into the world skeleton on `anime` and re-initialises it from scratch; the
    // template reference is given back. False (logged) when either skeleton is missing.
    static bool LoadDataFromGraphicToAnimation(engine::SceneObject* anime, const std::string& fullName);
    // Adds IMGColor, IMGAlpha, IMGMove, IMGScale, IMGAnime and IMGShaker, in that order (the
    // registered ones; a type that is not registered is logged and skipped).
    static void InitStoryRole(engine::SceneObject* role);

    // The persistent-folder path of a chat history file (the checks of SaveChat and GetChat,
    // the scripts' file rule included); throws when refused.
    static std::string ChatFilePath(const std::string& path, bool forWriting);

    // ---- objects, positions and picking (framework/scene/CSToolTransform.cpp) --------------------
    // Screen points are pixels from the bottom-left corner of the camera's target (the screen for
    // an overlay canvas); canvas points are in the canvas's own rectangle space.

    // Destroys the object at the end of the frame.
    static void DestoryObj(engine::SceneObject* obj);
    // The components of that kind (this system's own kinds first, then the engine's) on the
    // object and its descendants, hierarchy order; inactive objects only with `includeInactive`.
    static std::vector<engine::Component*> GetComponentsInChildren(engine::SceneObject* obj, const std::string& kind,
                                                                   bool includeInactive);
    // A screen point (its z ignored) in the canvas's local space through the canvas's camera; z 0.
    static engine::Vector3 GetUIPosByScreenPos(engine::Canvas* canvas, engine::Vector3 screenPoint);
    static void GetUIPosXYByScreenPos(engine::Canvas* canvas, float screenX, float screenY, float& x, float& y);
    // World point -> screen through the scene camera -> the canvas's local point.
    static engine::Vector2 WorldPosToUIPos(engine::CameraComponent* sceneCamera, engine::Vector3 world,
                                           engine::Canvas* canvas);
    static void TransWorldPosToUIPos(engine::CameraComponent* sceneCamera, engine::SceneObject* transform,
                                     engine::Canvas* canvas, float& x, float& y);
    // A UI element's world point -> screen through the canvas's camera -> world point through
    // the scene camera at depth 0.
    static engine::Vector3 UIPosToWorldPos(engine::CameraComponent* sceneCamera, engine::Vector3 uiWorldPoint,
                                           engine::Canvas* canvas);
    // A screen point at depth 0 through the camera: world x and y.
    static void ScreenToWorldPoint(engine::CameraComponent* camera, float screenX, float screenY, float& x, float& y);
    // Rebuilds the layout of an object with a content-size fitter at once.
    static void ResizeContent(engine::SceneObject* transform);
    // The direction from start to end in degrees counter-clockwise from +x (-90 to 270) and the
    // distance; the angle is not a number for two equal points.
    static void CalcAngelAndDistance(float startX, float startY, float endX, float endY, float& angle, float& distance);
    static float DistanceFromPointToPoint(float startX, float startY, float endX, float endY);
    // The name of the object whose 2D collider is under the pointer (the first touch, else the
    // mouse) through the camera, within 1000 units along the camera ray's direction in the
    // plane; "" when none.
    static std::string GetRaycastName(engine::CameraComponent* camera);
    static constexpr float RAYCAST_NAME_DISTANCE = 1000;

    // ---- platform queries and utilities (framework/platform/CSToolPlatform.cpp) ------------------
    // 1 reachable through a carrier's data network, 2 through a local network, 0 not reachable.
    static int32_t CheckNetworkStatus();
    // Opens the address with the system's handler (http and https only; false otherwise).
    static bool OpenUrl(const std::string& url);
    // This desktop player: not the editor, Windows-like, neither phone.
    static bool IsEditor() { return false; }
    static bool IsWindows() { return true; }
    static bool IsAndroid() { return false; }
    static bool IsIphone() { return false; }
    // True for none or a destroyed engine object.
    static bool CsObjIsNull(const engine::Object* obj) { return obj == nullptr; }
    // Composite formatting: "{0}", "{1}" ... (optionally with ",alignment" and ":format" parts,
    // which are not applied) replaced by the argument of that index; "{{" and "}}" are braces.
    // A placeholder without argument, or a brace that starts none, stays as written (a warning).
    static std::string StringFormat(const std::string& basestring, const std::vector<std::string>& pars);
    // start + (target - start) * rate on 32-bit floats, rate clamped to 0..1 (not a number:
    // 0), truncated toward zero and clamped to signed 32 bits.
    static int32_t MoveTo(float start, float target, float rate);
    // Writes `context` (UTF-8, no byte-order mark) to the application data folder + "/" + `path`,
    // replacing the file atomically. False (an error line) for an absolute path, one leading out
    // of the folder, or a failed write.
    static bool SaveTextToFile(const std::string& path, const std::string& context);
};

}  // namespace Marrowby
