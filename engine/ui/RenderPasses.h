#pragma once
// The frame's render passes from the scene: what whoever presents a frame hands the renderer.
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

}  // namespace engine
