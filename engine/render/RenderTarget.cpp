/*
 * Creates framebuffers that draw into a texture, with a combined depth and stencil buffer beside
 * it, and reads framebuffer pixels back to memory. A GL context must be current for all of it,
 * destruction included. The functions change GL bindings without restoring them, so code that
 * draws afterwards has to bind what it needs.
 */
#include "engine/render/RenderTarget.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace engine {

// Works on whichever texture is bound to GL_TEXTURE_2D in the active unit, so the caller binds
// first.
void ApplySamplingToBoundTexture(TextureSampling sampling) {
    GLint filter = sampling.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = sampling.wrap == WrapMode::Repeat ? GL_REPEAT
                 : sampling.wrap == WrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                     : GL_CLAMP_TO_EDGE;
    // The minifying filter is set explicitly because GL's default expects mipmaps, and a texture
    // with a single level would count as incomplete under it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, std::string* error) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        if (error) *error = "render target size out of range";
        return nullptr;
    }
    // Owned from the start, so the early return for an incomplete framebuffer also releases the GL
    // objects made so far.
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->width_ = width;
    t->height_ = height;
    glGenTextures(1, &t->texture_);
    glBindTexture(GL_TEXTURE_2D, t->texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySamplingToBoundTexture({});
    glGenRenderbuffers(1, &t->depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &t->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t->depthStencil_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Binding 0 leaves the new target unselected, even on success; the status has been taken
    // before this.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "render target framebuffer incomplete";
        return nullptr;
    }
    return t;
}

RenderTarget::~RenderTarget() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    if (texture_) glDeleteTextures(1, &texture_);
}

void RenderTarget::SetSampling(TextureSampling sampling) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    ApplySamplingToBoundTexture(sampling);
}

std::vector<uint8_t> RenderTarget::ReadPixels() const { return ReadFramebufferPixels(framebuffer_, width_, height_); }

// GL returns the bottom row first, so the rows are copied in reverse: at height 3, output row 0
// comes from row 2. An empty size gives an empty vector without touching GL.
std::vector<uint8_t> ReadFramebufferPixels(uint32_t framebuffer, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // Widened before multiplying, so large sizes don't overflow int.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Rows must be packed tightly to fit the buffer. With an alignment of 8 left set elsewhere, a
    // row of 3 pixels would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    return topDown;
}

}  // namespace engine
