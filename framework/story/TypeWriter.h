#pragma once
// Horizontal dialogue reveal. Two masks move over the line text: VMask (a rectangle) uncovers
// the complete lines from the top, HMask (a horizontally filled image) uncovers the current line
// from left to right at `speed` pixels per second, after `delay` seconds. A tap finishes the
// line, or on a complete line calls the end action; the automatic mode advances by itself
// `waitTime` seconds after a line completes. Timed on the unscaled frame time.
#include <functional>
#include <memory>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Marrowby {

class TypeWriter : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.TypeWriter";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("showName", &TypeWriter::showName);
        d.Field("text", &TypeWriter::text);
        d.Field("next", &TypeWriter::next);
        d.Field("content", &TypeWriter::content);
        d.Property("speed", &TypeWriter::GetSpeed, &TypeWriter::SetSpeed);
        d.Property("delay", &TypeWriter::GetDelay, &TypeWriter::SetDelay);
        d.Field("showCounter", &TypeWriter::showCounter);
        d.Field("VMask", &TypeWriter::VMask);
        d.Field("HMask", &TypeWriter::HMask);
        d.Field("heightOffset", &TypeWriter::heightOffset);
        d.Field("waitTime", &TypeWriter::waitTime);
        d.Field("waitTimeMark", &TypeWriter::waitTimeMark);
        d.Field("openAuto", &TypeWriter::openAuto);
        d.Field("curParam", &TypeWriter::curParam);
        d.Field("time", &TypeWriter::time);
        d.Field("play", &TypeWriter::play);
        d.Field("inited", &TypeWriter::inited);
        d.Field("ignoreTouchTime", &TypeWriter::ignoreTouchTime);
        d.Field("realSpeed", &TypeWriter::realSpeed);
        d.Field("width", &TypeWriter::width);
        d.Field("lineHeight", &TypeWriter::lineHeight);
        d.Field("btn", &TypeWriter::btn);
        d.Field("canvasScaler", &TypeWriter::canvasScaler);
        d.Field("heightRatio", &TypeWriter::heightRatio);
    }

    engine::Handle<engine::Text> showName;
    engine::Handle<engine::Text> text;
    engine::Handle<engine::SceneObject> next;
    engine::Handle<engine::SceneObject> content;
    float speed = 0;
    float delay = 0;
    int32_t showCounter = 0;
    engine::Handle<engine::RectTransform> VMask;
    engine::Handle<engine::Image> HMask;
    float heightOffset = 1;
    float waitTime = 3;
    float waitTimeMark = 0;
    bool openAuto = false;
    engine::Vector2 curParam;
    float time = 0;
    bool play = false;
    bool inited = false;
    float ignoreTouchTime = 0;
    float realSpeed = 0;
    float width = 0;
    float lineHeight = 0;
    engine::Handle<engine::Button> btn;
    engine::Handle<engine::CanvasScaler> canvasScaler;
    float heightRatio = 0;
    // A slot for the scripts; never called here.
    std::function<void()> onTypeOver;
    // One-shot: dropped before it is called.
    std::function<void()> playOverAction;
    std::unique_ptr<std::vector<std::function<void()>>> onTypeOverCallBack;
    std::function<void()> endAction;

    float GetSpeed() const { return speed; }
    float GetDelay() const { return delay; }
    // Non-finite values are refused with an error line.
    void SetSpeed(float value);
    void SetDelay(float value);

    void Init();
    // Starts a line; a non-finite ignore time is refused with an error line (nothing changes).
    void PlayString(const std::string& nameStr, const std::string& str, float ignoreTouchTime);
    void Show(bool visible);
    // A non-finite wait is refused with an error line.
    void SetAutoPlay(bool openAuto, float waitTime);
    void SetPlayOverAction(std::function<void()> overAction) { playOverAction = std::move(overAction); }
    void AddTypeOver(std::function<void()> call);
    void SetEndAction(std::function<void()> action) { endAction = std::move(action); }
    // What the button's click does (also the end of the automatic countdown).
    void Tap();

protected:
    void Update() override;

private:
    void UpdateMask();
    // Marks the line complete and runs the over-callbacks; false when a callback destroyed this.
    bool FinishLine();
    // Logs a missing authored reference once per component.
    bool Has(bool present, const char* name);
    std::set<std::string> reported_;
    engine::Handle<engine::Button> listened_;  // the button whose click runs Tap
};

}  // namespace Marrowby
