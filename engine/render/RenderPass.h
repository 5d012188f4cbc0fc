#pragma once
// One camera's share of a frame: the camera (by value: where and how to draw) and the list it
// draws. The parts of the engine that show things (scene cameras with their canvases and world
// renderers, screen-overlay canvases) each append passes for the frame; whoever presents the
// frame hands them to Renderer::Render, which orders them by camera depth.
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

struct RenderPass {
    Camera camera;
    DrawList list;
};

}  // namespace engine
