// Drawing one camera at once (scripts' camera:Render(), captures), outside the frame's Render
// phase and also on a player without a presenter.
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RenderPasses.h"

namespace engine {

bool RenderCameraNow(CameraComponent& camera, std::string* error) {
    // A script target is drawn by the renderer whose context holds it.
    Renderer* renderer = nullptr;
    if (RenderTexture* rt = camera.targetRenderTexture.Get()) {
        renderer = rt->Owner();
        if (!renderer) {
            if (error) *error = "the camera's render texture lost its renderer";
            return false;
        }
    } else {
        renderer = CaptureRendering::Get(error);
        if (!renderer) return false;
    }
    std::vector<RenderPass> passes;
    CollectCameraPasses(camera, passes);
    renderer->Render(passes);  // GL failures are logged by the renderer
    return true;
}

}  // namespace engine
