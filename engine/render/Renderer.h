#pragma once
// Draws cameras' draw lists with OpenGL ES 3 into their targets or the surface. Owns the GL
// objects drawing needs: compiled shader programs (by shader name), uploaded textures (by
// texture, uploaded again when the texture's pixels change) and the vertex buffers. Main
// thread only; the surface's context is made current for every call that touches GL. The
// surface must outlive the renderer.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class Renderer {
public:
    explicit Renderer(RenderSurface& surface);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderSurface& Surface() { return surface_; }

    // Starts a frame: the draw call count goes back to 0 and GL textures of destroyed textures
    // are freed.
    void BeginFrame();
    // Draws one camera's list: clears its viewport as it says, draws the batches in order, then
    // applies its post effect.
    void Render(const Camera& camera, const DrawList& list);
    // Draws several cameras in increasing depth (equal depths keep their given order).
    void Render(const std::vector<std::pair<const Camera*, const DrawList*>>& passes);
    // The same for a frame's passes as the scene and the presenter collect them.
    void Render(const std::vector<RenderPass>& passes);
    // Finishes the frame: the surface shows it.
    void EndFrame();

    // Draw calls issued since BeginFrame (batches, masks and post-effect copies).
    int DrawCalls() const { return drawCalls_; }
    // Of those, the batches that drew a mesh (not masks or post-effect copies), and the vertices
    // uploaded for the frame's draw lists.
    int Batches() const { return batches_; }
    int64_t Vertices() const { return vertices_; }
    // The last GL or shader failure, for the log; empty when there was none.
    const std::string& LastError() const { return lastError_; }

    // A render target in this renderer's context (GL objects belong to the context that made
    // them); none with `error` set when refused. Drop targets before the renderer.
    std::unique_ptr<RenderTarget> CreateTarget(int width, int height, std::string* error = nullptr);
    // Pixels of a target (or of the surface for none), RGBA8, top row first.
    std::vector<uint8_t> ReadPixels(RenderTarget* target = nullptr);

private:
    struct Program;
    struct GpuTexture {
        Handle<Texture2D> texture;
        uint32_t id = 0;
        uint64_t revision = 0;
        TextureSampling sampling;
    };

    // The shader's program for drawing, or for writing stencil masks (ALPHA_CLIP 1); each is
    // compiled on first use.
    Program* ProgramFor(const std::string& shaderName, bool writesMask);
    uint32_t TextureId(Texture2D* texture);
    void BindTarget(RenderTarget* target, PixelRect viewport);
    void DrawBatch(const Batch& batch, const Matrix4x4& matrix);
    void SetUniforms(Program& program, const Material& material, const MaterialProperties& block, uint32_t mainTexture,
                     const Matrix4x4& matrix, bool alphaClip);
    void ApplyPostEffect(const Camera& camera, RenderTarget* target, PixelRect viewport);
    void Fail(std::string message);

    RenderSurface& surface_;
    std::map<std::pair<std::string, bool>, std::unique_ptr<Program>> programs_;  // by shader name, writesMask
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
    std::unique_ptr<RenderTarget> scratch_;  // the camera image a post effect reads
    uint32_t whiteTexture_ = 0;
    uint32_t vertexArray_ = 0;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    int drawCalls_ = 0;
    int batches_ = 0;
    int64_t vertices_ = 0;
    std::string lastError_;
};

}  // namespace engine
