#pragma once
// The frame's render passes from the scene: what whoever presents a frame hands the renderer.
#include <string>
#include <vector>

#include "engine/render/RenderPass.h"

namespace engine {

// Appends this frame's passes for a screen of screenW x screenH pixels, in drawing order:
// for each enabled camera by depth, its own pass (the world renderers it sees, by AppendRenderers,
// then what CameraComponent::AddDrawHook hooks add), then one pass for each world-space canvas it sees and each
// screen-camera canvas it draws; then one pass for each screen-overlay canvas, by sortingOrder
// and hierarchy. The first overlay pass clears the screen to black when there is no camera.
// The passes keep their order under Renderer::Render's stable sort by depth.
void CollectRenderPasses(std::vector<RenderPass>& passes, int screenW, int screenH);

class CameraComponent;
// One camera's share of the above: its own pass, then the canvases it draws.
void CollectCameraPasses(CameraComponent& camera, std::vector<RenderPass>& passes);
// Draws that camera now, into its target (or the screen), with the capture renderer
// (engine/render/RenderTexture.h): what the frame would draw for it, at once, also on a player
// without a presenter. False, with `error`, when nothing can be drawn here.
bool RenderCameraNow(CameraComponent& camera, std::string* error = nullptr);

}  // namespace engine
