/*
 * Draws cameras' batch lists with OpenGL ES 3 into a surface or an off-screen target. BeginFrame
 * zeroes the figures and drops textures whose asset is gone, Render does one camera at a time
 * (viewport, clear, batches, post effect), and EndFrame presents. For each batch, DrawBatch gets a
 * program from ProgramFor and a GL texture from TextureId, both filled on first use and cached,
 * then SetUniforms loads the material's values. One vertex array with its two buffers is shared by
 * the batches and the post effect's quad, and refilled for each. The GL objects belong to the
 * surface's context, so that context must be current whenever they are touched.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Fixed attribute slots, bound by name before linking, so the one vertex array set up in the
// constructor fits every program.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kColorAttribute = 1;
constexpr GLuint kUvAttribute = 2;

// Returns 0 with the compiler's log in `error` on failure; the log is cut at 1023 characters. On
// success the caller owns the shader and deletes it after linking.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The source with ALPHA_CLIP defined (1 for the mask-writing program, else 0) on the line after
// `#version`, which must stay the first line.
std::string WithAlphaClip(const std::string& source, bool alphaClip) {
    // For "#version 300 es\nprecision ..." the define lands between the two lines. A source
    // without a version line gets it at the very start, and one that is nothing but a version line
    // gets a line break first.
    const std::string define = alphaClip ? "#define ALPHA_CLIP 1\n" : "#define ALPHA_CLIP 0\n";
    size_t at = 0;
    if (source.compare(0, 8, "#version") == 0) {
        at = source.find('\n');
        if (at == std::string::npos) return source + "\n" + define;
        ++at;
    }
    return source.substr(0, at) + define + source.substr(at);
}

// The value of a property: the renderer's block first, then the material.
const MaterialValue* Lookup(const std::string& name, const MaterialProperties& block, const Material& material) {
    // The returned pointer refers into one of the two maps, so it holds only as long as neither is
    // changed. A name in both gives the block's value, which lets renderers share a material and
    // still differ.
    auto it = block.Values().find(name);
    if (it != block.Values().end()) return &it->second;
    it = material.Values().find(name);
    if (it != material.Values().end()) return &it->second;
    return nullptr;
}

Vector4 AsVector(const MaterialValue* v, Vector4 fallback) {
    if (!v) return fallback;
    if (const Vector4* p = std::get_if<Vector4>(v)) return *p;
    if (const Color* c = std::get_if<Color>(v)) return {c->r, c->g, c->b, c->a};
    if (const float* f = std::get_if<float>(v)) return {*f, *f, *f, *f};
    return fallback;
}

}  // namespace

// One shader linked for either plain drawing or mask writing. An id of 0 marks a shader that
// failed to build. A location of -1 means the program has no such uniform, and GL silently ignores
// values set to it.
struct Renderer::Program {
    struct Uniform {
        std::string name;
        GLenum type = 0;
        GLint location = -1;
    };
    GLuint id = 0;
    GLint matrix = -1;
    GLint mainTexture = -1;
    GLint alphaClip = -1;
    std::vector<Uniform> properties;  // every other active uniform, set from material values
};

// The surface is held by reference and must outlive the renderer, whose destructor makes it
// current once more. If the context cannot be made current, the error is recorded and no GL object
// is made.
Renderer::Renderer(RenderSurface& surface) : surface_(surface) {
    if (!surface_.MakeCurrent()) {
        Fail("cannot make the surface's GL context current");
        return;
    }
    // One white pixel for batches and material properties without a texture: sampling it gives 1
    // in each channel, so a shader multiplying by it leaves its colour unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    ApplySamplingToBoundTexture({FilterMode::Point, WrapMode::Clamp});

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array must be bound first, since it records the index buffer binding and the
    // attribute layout. Render and ApplyPostEffect rely on this: they bind the vertex array and
    // fill the index buffer without binding it again.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // The attribute layout mirrors UIVertex: three floats of position, four of colour, two of uv.
    // A change to that struct's member types has to be repeated here.
    const auto stride = static_cast<GLsizei>(sizeof(UIVertex));
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(kColorAttribute);
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UIVertex, color)));
    glEnableVertexAttribArray(kUvAttribute);
    glVertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIVertex, uv)));
    glBindVertexArray(0);
}

// GL names mean something only in the context that made them, so nothing is deleted unless that
// context can be made current.
Renderer::~Renderer() {
    if (!surface_.MakeCurrent()) return;
    for (auto& [name, program] : programs_) {
        if (program->id) glDeleteProgram(program->id);
    }
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
    scratch_.reset();
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void Renderer::Fail(std::string message) {
    Log::Error("Renderer: " + message);
    lastError_ = std::move(message);
}

// Builds the program on first request and returns it from the cache afterwards, or null if it
// failed. The cache is keyed by name and mask flag, so a shader has up to two programs. A source
// changed after the first request is not picked up.
Renderer::Program* Renderer::ProgramFor(const std::string& shaderName, bool writesMask) {
    const auto key = std::make_pair(shaderName, writesMask);
    auto found = programs_.find(key);
    if (found != programs_.end()) return found->second->id ? found->second.get() : nullptr;

    auto program = std::make_unique<Program>();
    Program* result = nullptr;
    const Shader* shader = ShaderLibrary::Find(shaderName);
    // An unknown name is drawn with the default shader, yet cached under the name asked for, so
    // the search is not repeated for each batch.
    if (!shader) shader = ShaderLibrary::Find("UI/Default");
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, shader->vertexSource, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, WithAlphaClip(shader->fragmentSource, writesMask), error) : 0;
    if (vs && fs) {
        GLuint id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        // Attribute locations take effect at link time, so these calls have to come before
        // glLinkProgram.
        glBindAttribLocation(id, kPositionAttribute, "a_position");
        glBindAttribLocation(id, kColorAttribute, "a_color");
        glBindAttribLocation(id, kUvAttribute, "a_uv");
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (ok) {
            program->id = id;
            result = program.get();
        } else {
            char log[1024] = {};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            error = log;
            glDeleteProgram(id);
        }
    }
    // A shader attached to a linked program is only marked here and goes away with the program.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!result) {
        // Kept as a failed entry, so a broken shader is reported once and then skipped (once for
        // both programs: the other one's failure was the same shader's).
        auto other = programs_.find(std::make_pair(shaderName, !writesMask));
        if (other == programs_.end() || other->second->id != 0)
            Fail(fmt::format("shader \"{}\" failed: {}", shaderName, error));
        programs_[key] = std::move(program);
        return nullptr;
    }

    program->matrix = glGetUniformLocation(program->id, "u_matrix");
    program->mainTexture = glGetUniformLocation(program->id, "_MainTex");
    program->alphaClip = glGetUniformLocation(program->id, "u_alphaClip");
    GLint count = 0;
    glGetProgramiv(program->id, GL_ACTIVE_UNIFORMS, &count);
    // Asks the linked program which uniforms it really uses, so a new shader property needs no
    // code here: SetUniforms looks it up in the material by its uniform name. The three skipped
    // names are set by SetUniforms itself.
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program->id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        std::string n = name;
        if (n == "u_matrix" || n == "_MainTex" || n == "u_alphaClip") continue;
        program->properties.push_back({n, type, glGetUniformLocation(program->id, name)});
    }
    // The map takes over the unique_ptr, but the Program stays where it is on the heap, so
    // `result` remains valid.
    programs_[key] = std::move(program);
    return result;
}

// Returns the GL texture for an asset, uploading its pixels only when it is new or its revision
// has moved on. A null or zero-sized texture gives the white pixel.
uint32_t Renderer::TextureId(Texture2D* texture) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return whiteTexture_;
    GpuTexture& entry = textures_[texture];
    // The map key is a bare address, which a later texture may reuse. The handle tells the two
    // apart; the GL name is then kept, but pixels and sampling are set anew.
    bool fresh = entry.id == 0 || entry.texture.Get() != texture;
    if (fresh) {
        // A new texture, or another texture at the address of a destroyed one.
        if (entry.id == 0) glGenTextures(1, &entry.id);
        entry.texture = texture;
    }
    glBindTexture(GL_TEXTURE_2D, entry.id);
    if (fresh || entry.revision != texture->Revision()) {
        // Texture rows are top row first; GL's texture rows start at v = 0, the bottom.
        const int w = texture->Width();
        const int h = texture->Height();
        const size_t row = static_cast<size_t>(w) * 4;
        const std::vector<uint8_t>& pixels = texture->Pixels();
        std::vector<uint8_t> flipped(pixels.size());
        // With three rows, GL row 0 is copied from source row 2, row 1 from row 1 and row 2 from
        // row 0. The pixel vector has to hold w * h * 4 bytes.
        for (int y = 0; y < h; ++y) {
            std::memcpy(&flipped[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(h - 1 - y) * row], row);
        }
        // Rows are packed without padding. Under a leftover alignment of 8, a row of 3 pixels (12
        // bytes) would be read as 16 and the image would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Allocates the storage again along with the pixels, so a texture may also change its size
        // between revisions.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        entry.revision = texture->Revision();
    }
    // Checked apart from the revision, so a change of filter or wrap mode costs no new upload.
    if (fresh || !(entry.sampling == texture->sampling)) {
        ApplySamplingToBoundTexture(texture->sampling);
        entry.sampling = texture->sampling;
    }
    return entry.id;
}

// Call before the frame's first Render, as the figures add up over all its cameras. A texture
// destroyed during a frame keeps its GL memory until this sweep.
void Renderer::BeginFrame() {
    drawCalls_ = 0;
    batches_ = 0;
    vertices_ = 0;
    if (!surface_.MakeCurrent()) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.texture) {
            glDeleteTextures(1, &it->second.id);
            // erase returns the next entry, so the iterator advances only in the other branch.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Read-backs of the surface belong before this call, since a window's back buffer need not keep
// its contents after a swap.
void Renderer::EndFrame() { surface_.Present(); }

void Renderer::BindTarget(RenderTarget* target, PixelRect viewport) {
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Framebuffer() : surface_.Framebuffer());
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void Renderer::SetUniforms(Program& program, const Material& material, const MaterialProperties& block,
                           uint32_t mainTexture, const Matrix4x4& matrix, bool alphaClip) {
    glUseProgram(program.id);
    // GL_FALSE means the matrix is passed as it is stored, which GL reads column by column.
    glUniformMatrix4fv(program.matrix, 1, GL_FALSE, matrix.m.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mainTexture);
    glUniform1i(program.mainTexture, 0);
    glUniform1f(program.alphaClip, alphaClip ? 1.0f : 0.0f);
    // Every property uniform is set on every draw (a missing value gets its default), so no
    // value of an earlier material with the same shader is left behind.
    GLint unit = 1;
    for (const Program::Uniform& u : program.properties) {
        const MaterialValue* v = Lookup(u.name, block, material);
        // A missing _Color counts as opaque white, where zeros would turn a tinted shader's output
        // black and transparent. Other vector properties default to zeros.
        Vector4 fallback = u.name == "_Color" ? Vector4{1, 1, 1, 1} : Vector4{};
        switch (u.type) {
            case GL_FLOAT: {
                // Only a float value is accepted here; a vector or colour stored under the name
                // gives 0.
                const float* f = v ? std::get_if<float>(v) : nullptr;
                glUniform1f(u.location, f ? *f : 0.0f);
                break;
            }
            case GL_FLOAT_VEC2: {
                Vector4 x = AsVector(v, fallback);
                glUniform2f(u.location, x.x, x.y);
                break;
            }
            case GL_FLOAT_VEC3: {
                Vector4 x = AsVector(v, fallback);
                glUniform3f(u.location, x.x, x.y, x.z);
                break;
            }
            case GL_FLOAT_VEC4: {
                Vector4 x = AsVector(v, fallback);
                glUniform4f(u.location, x.x, x.y, x.z, x.w);
                break;
            }
            case GL_SAMPLER_2D: {
                const Handle<Texture2D>* t = v ? std::get_if<Handle<Texture2D>>(v) : nullptr;
                uint32_t id = TextureId(t ? t->Get() : nullptr);
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, id);
                glUniform1i(u.location, unit);
                ++unit;
                glActiveTexture(GL_TEXTURE0);
                break;
            }
            default:
                break;  // other uniform types have no material property kind
        }
    }
}

// Draws one index range of the buffers Render has just filled. It sets the scissor and stencil
// state in full for each batch, so a batch does not depend on the one before it.
void Renderer::DrawBatch(const Batch& batch, const Matrix4x4& matrix) {
    if (batch.indexCount == 0) return;
    const Material& material = batch.material ? *batch.material : *Material::DefaultUI();
    const bool writesMask = batch.kind != Batch::Kind::Draw;
    Program* program = ProgramFor(material.ShaderName(), writesMask);
    // A batch whose shader failed is skipped. If it was a mask push, the stencil stays as it was
    // and content one level deeper finds no matching pixels.
    if (!program) return;

    Texture2D* texture = batch.texture.Get();
    // The batch's own texture wins over the material's _MainTex.
    if (!texture) texture = material.GetTexture("_MainTex");
    uint32_t mainTexture = TextureId(texture);

    if (batch.clip.scissor) {
        const PixelRect& r = batch.clip.scissorRect;
        glEnable(GL_SCISSOR_TEST);
        // GL rejects a negative width or height and would keep the previous rectangle. Clamped to
        // 0, an empty clip draws nothing.
        glScissor(r.x, r.y, std::max(0, r.width), std::max(0, r.height));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }

    const auto level = static_cast<GLint>(batch.clip.stencilLevel);
    switch (batch.kind) {
        case Batch::Kind::Draw:
            // Content inside masks appears only where the stencil equals its level, that is, where
            // every enclosing mask has drawn. At level 0 there is no mask and the test is off.
            if (level > 0) {
                glEnable(GL_STENCIL_TEST);
                glStencilFunc(GL_EQUAL, level, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            } else {
                glDisable(GL_STENCIL_TEST);
            }
            break;
        // Raises the stencil by one where the mask's shape overlaps the enclosing level. A push at
        // level 1 turns 1 into 2 inside the shape and leaves pixels at 0 alone, so a nested mask
        // never reaches outside its parent.
        case Batch::Kind::MaskPush:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, level, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            break;
        // Undoes the push of the same level: a pop at level 1 finds the pixels at 2 and lowers
        // them to 1. It has to cover the same shape as the push, or raised pixels stay behind.
        case Batch::Kind::MaskPop:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, level + 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            break;
    }
    // Hides a mask's own picture while its stencil writes still happen.
    if (!batch.writeColor) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);

    SetUniforms(*program, material, batch.properties, mainTexture, matrix, writesMask);
    // With an index buffer bound, the last argument is a byte offset: firstIndex 6 starts at byte
    // 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
    // Draw calls include mask pushes and pops, and post effects too; batches count visible content
    // only.
    ++drawCalls_;
    if (batch.kind == Batch::Kind::Draw) ++batches_;

    // The colour mask also limits glClear, so leaving it off would stop the next camera's
    // background from being cleared.
    if (!batch.writeColor) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Draws one camera completely. Each call sets the GL state it needs, and a camera with an empty
// list still clears and runs its post effect.
void Renderer::Render(const Camera& camera, const DrawList& list) {
    if (!surface_.MakeCurrent()) {
        Fail("cannot make the surface's GL context current");
        return;
    }
    RenderTarget* target = camera.targetTexture;
    int targetWidth = target ? target->Width() : surface_.Width();
    int targetHeight = target ? target->Height() : surface_.Height();
    PixelRect viewport = camera.Viewport(targetWidth, targetHeight);
    // An empty viewport has nothing to show, and a height of 0 would divide by zero in the aspect
    // below.
    if (viewport.width <= 0 || viewport.height <= 0) return;
    BindTarget(target, viewport);

    // Clears stay inside the viewport; the stencil always starts at 0 so masks nest from there.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    GLbitfield clear = GL_STENCIL_BUFFER_BIT;
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (camera.clearFlags == CameraClearFlags::DepthOnly) {
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    // Clearing obeys the stencil write mask, so it has to be fully open for each pixel in the
    // viewport to return to 0.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(clear);
    glDisable(GL_SCISSOR_TEST);

    // Without a depth test, batches cover each other purely in list order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75. With the colour factors it would stay at 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    if (!list.Batches().empty()) {
        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // The whole list is uploaded once and the batches then draw ranges of it, so both buffers
        // must be filled before the first DrawBatch.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(UIVertex)),
                     list.Vertices().data(), GL_STREAM_DRAW);
        vertices_ += static_cast<int64_t>(list.Vertices().size());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Indices().size() * sizeof(uint32_t)),
                     list.Indices().data(), GL_STREAM_DRAW);
        // The aspect comes from the viewport, not the target: a camera on the left half of an 800
        // x 600 target gets 400 / 600, so its picture is not stretched.
        float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
        Matrix4x4 matrix = camera.WorldToClipMatrix(aspect);
        for (const Batch& batch : list.Batches()) DrawBatch(batch, matrix);
        glBindVertexArray(0);
    }
    // The last batch may leave either test on. A scissor would crop the post effect's copy and its
    // quad, and a stencil test would cut holes in the quad.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);

    if (camera.postEffect) ApplyPostEffect(camera, target, viewport);

    // GL queues errors, so the loop empties the queue; otherwise they would be blamed on a later
    // camera.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) Fail(fmt::format("GL error 0x{:x}", e));
}

// Lower depths are drawn first and later cameras paint over them. The sort is stable: depths 0,
// -1, 0 draw the -1 first, then the two zeros in the order given.
void Renderer::Render(const std::vector<std::pair<const Camera*, const DrawList*>>& passes) {
    auto ordered = passes;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first->depth < b.first->depth; });
    for (const auto& [camera, list] : ordered) {
        if (camera && list) Render(*camera, *list);
    }
}

void Renderer::Render(const std::vector<RenderPass>& passes) {
    // Sorting pointers avoids copying whole draw lists. They point into `passes`, which must stay
    // unchanged until the call returns.
    std::vector<std::pair<const Camera*, const DrawList*>> refs;
    refs.reserve(passes.size());
    for (const RenderPass& p : passes) refs.emplace_back(&p.camera, &p.list);
    Render(refs);
}

// Runs after the camera's batches, on its viewport only. If the shader or the scratch target
// fails, the camera's image stays as drawn, without the effect.
void Renderer::ApplyPostEffect(const Camera& camera, RenderTarget* target, PixelRect viewport) {
    Program* program = ProgramFor(camera.postEffect->ShaderName(), false);
    if (!program) return;
    // The scratch target is kept between calls and remade only when the viewport's size differs,
    // so cameras with effects and different sizes make it anew each time they alternate.
    if (!scratch_ || scratch_->Width() != viewport.width || scratch_->Height() != viewport.height) {
        std::string error;
        scratch_ = RenderTarget::Create(viewport.width, viewport.height, &error);
        if (!scratch_) {
            Fail("post effect: " + error);
            return;
        }
    }
    // Copy the camera's image aside, then draw it back through the effect's material.
    GLuint source = target ? target->Framebuffer() : surface_.Framebuffer();
    // A texture cannot be sampled while it is being drawn into, hence the copy. The blit moves the
    // viewport's rectangle to the scratch target's origin at the same size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch_->Framebuffer());
    glBlitFramebuffer(viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height, 0, 0,
                      viewport.width, viewport.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindTarget(target, viewport);

    Mesh quad;
    // With the identity matrix these are clip coordinates: from -1 to 1 both ways, which fills the
    // viewport.
    quad.AddQuad({-1, -1, 2, 2}, Color{1, 1, 1, 1});
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.vertices.size() * sizeof(UIVertex)), quad.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.triangles.size() * sizeof(uint32_t)),
                 quad.triangles.data(), GL_STREAM_DRAW);
    // The effect's output replaces the image, alpha included, instead of being blended over the
    // picture it was made from.
    glDisable(GL_BLEND);
    SetUniforms(*program, *camera.postEffect, MaterialProperties{}, scratch_->ColorTexture(), Matrix4x4::Identity(), false);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quad.triangles.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    glEnable(GL_BLEND);
    glBindVertexArray(0);
}

// The target lives in this renderer's context and has to be freed with that context current.
std::unique_ptr<RenderTarget> Renderer::CreateTarget(int width, int height, std::string* error) {
    if (!surface_.MakeCurrent()) {
        if (error) *error = "cannot make the surface's GL context current";
        return nullptr;
    }
    return RenderTarget::Create(width, height, error);
}

// Null reads the surface itself. An empty result means that the context could not be made current;
// no error is recorded for it here.
std::vector<uint8_t> Renderer::ReadPixels(RenderTarget* target) {
    if (!surface_.MakeCurrent()) return {};
    if (target) return target->ReadPixels();
    return ReadFramebufferPixels(surface_.Framebuffer(), surface_.Width(), surface_.Height());
}

}  // namespace engine
