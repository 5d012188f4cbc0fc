#include "framework/story/TypeWriter.h"

#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/story/StoryText.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Canvas.h"

namespace Marrowby {

namespace {
bool Refused(float value, const char* what) {
    if (std::isfinite(value)) return false;
    engine::Log::Error(std::string("TypeWriter: ") + what + " must be a finite number; left unchanged");
    return true;
}
}  // namespace

void TypeWriter::SetSpeed(float value) {
    if (!Refused(value, "speed")) speed = value;
}

void TypeWriter::SetDelay(float value) {
    if (!Refused(value, "delay")) delay = value;
}

bool TypeWriter::Has(bool present, const char* name) {
    if (!present && reported_.insert(name).second)
        engine::Log::Error(std::string("TypeWriter on ") + (GetSceneObject() ? GetSceneObject()->GetName() : "?") +
                           ": " + name + " is not set; the step that needs it is skipped");
    return present;
}

void TypeWriter::Init() {
    if (Has(text && text->GetSceneObject() && text->GetSceneObject()->GetComponent<engine::RectTransform>(), "text"))
        width = text->GetSceneObject()->GetComponent<engine::RectTransform>()->GetRect().width;
    engine::CameraComponent* camera = engine::CameraComponent::Main();
    int screenWidth = engine::Screen::Width();
    // A scene of overlay canvases alone has no camera: the speed then stays as it is.
    if (camera && screenWidth > 0)
        realSpeed = speed * static_cast<float>(camera->PixelWidth()) / static_cast<float>(screenWidth);
    else
        realSpeed = speed;
    engine::SceneObject* container = engine::Scenes().Find("GUIContainer");
    canvasScaler = container ? container->GetComponent<engine::CanvasScaler>() : nullptr;
    int screenHeight = engine::Screen::Height();
    if (Has(canvasScaler.IsAlive(), "\"GUIContainer\" with a canvas scaler") && screenHeight > 0)
        heightRatio = canvasScaler->referenceResolution.y / static_cast<float>(screenHeight);
    btn = GetSceneObject()->GetComponentInChildren<engine::Button>(true);
    // Listened to once, however often Init runs.
    if (Has(btn.IsAlive(), "the button") && !(listened_ == btn)) {
        listened_ = btn;
        engine::Handle<TypeWriter> self(this);
        btn->onClick->AddListener([self] {
            if (self && !self->IsDestroyPending()) self->Tap();
        });
    }
    inited = true;
}

void TypeWriter::PlayString(const std::string& nameStr, const std::string& str, float ignoreTouchTime_) {
    if (Refused(ignoreTouchTime_, "ignoreTouchTime")) return;
    if (!inited) Init();
    play = true;
    if (Has(showName.IsAlive(), "showName")) showName->SetText(StoryText::Unescape(nameStr));
    if (Has(text.IsAlive(), "text")) {
        text->SetText(StoryText::Unescape(str));
        // Lay the line out now: the reveal reads its lines from the first frame on, before the
        // frame's own UI rebuild.
        engine::Canvas::ForceUpdateCanvases();
    }
    ignoreTouchTime = ignoreTouchTime_;
    time = 0;
    curParam = {0, 0};
    UpdateMask();
    if (Has(next.IsAlive(), "next")) next->SetActive(false);
}

void TypeWriter::Show(bool visible) {
    showCounter = 2;
    if (content) content->SetActive(visible);
}

void TypeWriter::SetAutoPlay(bool openAuto_, float waitTime_) {
    if (Refused(waitTime_, "waitTime")) return;
    openAuto = openAuto_;
    waitTime = waitTime_;
    waitTimeMark = play ? 0 : waitTime;
}

void TypeWriter::AddTypeOver(std::function<void()> call) {
    if (!onTypeOverCallBack) onTypeOverCallBack = std::make_unique<std::vector<std::function<void()>>>();
    onTypeOverCallBack->push_back(std::move(call));
}

void TypeWriter::UpdateMask() {
    if (Has(VMask.IsAlive(), "VMask")) VMask->SetSizeDelta({VMask->GetSizeDelta().x, curParam.y});
    if (!Has(HMask.IsAlive(), "HMask")) return;
    if (auto* rect = HMask->GetSceneObject()->GetComponent<engine::RectTransform>()) {
        rect->SetSizeDelta({rect->GetSizeDelta().x, lineHeight});
        rect->SetAnchoredPosition({0, -curParam.y});
    }
    // A line area of no width has nothing to uncover gradually: it shows whole.
    HMask->SetFillAmount(width > 0 ? curParam.x / width : 1.0f);
}

bool TypeWriter::FinishLine() {
    engine::Handle<TypeWriter> self(this);
    auto alive = [&] { return self && !self->IsDestroyPending(); };
    play = false;
    if (Has(next.IsAlive(), "next")) next->SetActive(true);
    // Both taken out before any call: a callback may set up the next line's action and
    // callbacks, which must survive this line's clean-up.
    auto over = std::move(playOverAction);
    playOverAction = nullptr;
    auto calls = std::move(onTypeOverCallBack);
    if (over) {
        over();
        if (!alive()) return false;
    }
    if (calls) {
        for (auto& call : *calls) {
            if (call) call();
            if (!alive()) return false;
        }
    }
    return true;
}

void TypeWriter::Tap() {
    if (!play) {
        waitTimeMark = -1;
        if (auto action = std::move(endAction)) {
            endAction = nullptr;
            action();
        }
        return;
    }
    if (time < ignoreTouchTime) return;
    curParam = {1, 300};
    play = false;
    UpdateMask();
    FinishLine();
}

void TypeWriter::Update() {
    engine::Handle<TypeWriter> self(this);
    // Without a body to wait for, the box counts as shown.
    bool shown = Has(content.IsAlive(), "content") ? content->ActiveInHierarchy() : true;
    if (shown && showCounter > INT_MIN) --showCounter;
    if (showCounter > 0) return;
    float dt = static_cast<float>(engine::Time::UnscaledDeltaTime());
    if (waitTimeMark > 0) {
        waitTimeMark -= dt;
        if (waitTimeMark <= 0) {
            waitTimeMark = 0;
            Tap();
            if (!self || IsDestroyPending()) return;
        }
    }
    if (!play) return;
    time += dt;
    if (!(time > delay)) return;
    double p = (static_cast<double>(time) - delay) * realSpeed;
    int lineCount = text ? text->CachedTextGenerator().LineCount() : 0;
    // The line the position falls on: a position of exactly `width` stays on its line. A line
    // area of no width completes at once.
    double line = 0;
    if (width > 0 && p > width) {
        line = std::ceil(p / width) - 1;
        p -= line * width;
    }
    if (width > 0 && line < lineCount) {
        int l = static_cast<int>(line);
        const auto& lines = text->CachedTextGenerator().Lines();
        curParam.x = static_cast<float>(p);
        float top0 = lines[0].topY, topL = lines[static_cast<size_t>(l)].topY;
        curParam.y = top0 != 0 ? (top0 - topL) * heightRatio - heightOffset : 0;
        lineHeight = heightRatio * (lines[static_cast<size_t>(l)].height * text->GetLineSpacing()) - heightOffset;
        UpdateMask();
        return;
    }
    if (!FinishLine()) return;
    // A callback that started the next line keeps its countdown off that line.
    if (openAuto && !play) waitTimeMark = waitTime;
}

}  // namespace Marrowby
