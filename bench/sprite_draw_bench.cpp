// Drawing sprites off-screen: 2,000 moving 32x32 sprites from 20 textures in a 1334x750 target,
// 20 draw calls a frame, on the same surfaceless EGL / OpenGL ES 3 set-up the renderer tests use
// (Mesa's software rasteriser where there is no GPU). Wall time per frame, each frame finished
// (glFinish) before the next starts.
//   BM_SpritesBaseline:  a minimal OpenGL ES 3 program drawing the same sprites: its own context,
//                        a colour-only framebuffer, one textured shader (texture x vertex colour),
//                        one clear, one vertex upload and 20 draw calls a frame.
//   BM_SpritesRenderer:  our Renderer drawing a DrawList of the same quads with a pixel camera.
//   BM_SpritesSceneFrame: a whole engine frame: 2,000 objects with a SpriteRenderer seen by a
//                        camera component, moved, collected and drawn through the Presenter.
// All three move the sprites the same way, so the pictures match and the CPU work is alike.
#include <benchmark/benchmark.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Presenter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RenderPasses.h"

using namespace engine;

namespace {

constexpr int WIDTH = 1334;
constexpr int HEIGHT = 750;
constexpr int SPRITES = 2000;
constexpr int TEXTURES = 20;
constexpr int SIZE = 32;
// Must divide evenly: 2000 / 20 = 100, so i / PER_TEXTURE runs from 0 to 19. With 2010 sprites it
// would still be 100, and sprite 2000 would index texture 20, past the end.
constexpr int PER_TEXTURE = SPRITES / TEXTURES;

// A disc with a soft edge and transparent corners, in a colour of its own per texture.
std::vector<uint8_t> SpritePixels(int index) {
    std::vector<uint8_t> rgba(SIZE * SIZE * 4);
    // For index 0 to 19 red runs from 60 to 231, green from 255 down to 46, and blue stays below
    // 240. From index 22 on, red would pass 255 and wrap in the cast.
    const auto r = static_cast<uint8_t>(60 + index * 9), g = static_cast<uint8_t>(255 - index * 11),
               b = static_cast<uint8_t>(40 + (index * 37) % 200);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // The half-pixel offset measures from pixel centres, so the disc is symmetrical:
            // column 0 gives -15.5 and column 31 gives +15.5.
            const float dx = static_cast<float>(x) + 0.5f - SIZE / 2.0f, dy = static_cast<float>(y) + 0.5f - SIZE / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque inside radius 13, then a linear fall to zero at 16. A distance of 14.5 gives
            // 0.5, stored as 127; a corner pixel, at about 21.9, gives 0.
            const float a = d < 13 ? 1.0f : d < 16 ? (16 - d) / 3 : 0.0f;
            uint8_t* p = &rgba[static_cast<size_t>(y * SIZE + x) * 4];
            // Transparent pixels keep the disc's colour, so linear filtering at the rim does not
            // mix in black.
            p[0] = r, p[1] = g, p[2] = b, p[3] = static_cast<uint8_t>(a * 255);
        }
    }
    return rgba;
}

// Sprite centres moving on fixed velocities, bouncing off the edges: the same motion for every
// case. Sprite i uses texture i / PER_TEXTURE, so each texture's sprites are drawn together.
struct Motion {
    std::vector<float> x, y, vx, vy;
    Motion() : x(SPRITES), y(SPRITES), vx(SPRITES), vy(SPRITES) {
        // The fixed seed, with the draws taken in a fixed order per sprite (x, y, vx, vy), gives
        // each Motion the same starting state. Adding or reordering a draw changes the picture in
        // all three cases.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits over 2^24 fit a float exactly, so the result is at least 0 and below
            // 1. The multiply above relies on unsigned wrap-around.
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < SPRITES; ++i) {
            // Centres start at least half a sprite inside the target, x between 16 and 1318.
            // Velocities below lie between -4 and 4 pixels a step.
            x[i] = 16 + next() * (WIDTH - 32);
            y[i] = 16 + next() * (HEIGHT - 32);
            vx[i] = (next() - 0.5f) * 8;
            vy[i] = (next() - 0.5f) * 8;
        }
    }
    void Step() {
        for (int i = 0; i < SPRITES; ++i) {
            x[i] += vx[i];
            y[i] += vy[i];
            // The test comes after the move, so a centre may pass the limit by less than one step
            // before it turns. From x = 17 with vx = -3 it reaches 14, vx becomes 3, and the next
            // step returns it to 17.
            if (x[i] < 16 || x[i] > WIDTH - 16) vx[i] = -vx[i];
            if (y[i] < 16 || y[i] > HEIGHT - 16) vy[i] = -vy[i];
        }
    }
};

void Report(benchmark::State& state, int drawCalls) {
    state.counters["draw calls"] = drawCalls;
    state.counters["sprites"] = SPRITES;
}

// ---- The baseline: plain OpenGL ES 3 ----------------------------------------------------------

const char* const kBaselineVertex = R"(#version 300 es
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform vec2 u_scale;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
}
)";

const char* const kBaselineFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_uv) * v_color;
}
)";

// Uploaded as raw bytes: 20 per vertex, with position at 0, uv at 8 and colour at 16. The
// attribute pointers in BM_SpritesBaseline repeat these offsets by hand, so change both together.
struct BaselineVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// The shader name is returned whether or not it compiled; a failure shows as the driver's log on
// stderr, cut to 511 characters.
GLuint CompileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "baseline shader: %s\n", log);
    }
    return shader;
}

void BM_SpritesBaseline(benchmark::State& state) {
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // The order matters: initialising needs a display, and eglCreateContext below makes a context
    // for whichever API is bound here.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API)) {
        state.SkipWithError("no surfaceless EGL display");
        return;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }

    // With no EGL surface there is no default framebuffer to draw to, so a renderbuffer takes the
    // picture. It has no depth attachment: later sprites simply blend over earlier ones.
    GLuint colour = 0, framebuffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, WIDTH, HEIGHT);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // No surface supplies a viewport size, so it has to be set explicitly.
    glViewport(0, 0, WIDTH, HEIGHT);

    GLuint textures[TEXTURES];
    glGenTextures(TEXTURES, textures);
    for (int t = 0; t < TEXTURES; ++t) {
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        // Rows top first, as the engine's textures keep them; v = 1 is the top row below.
        std::vector<uint8_t> pixels = SpritePixels(t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIZE, SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without them
        // the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    GLuint program = glCreateProgram();
    glAttachShader(program, CompileShader(GL_VERTEX_SHADER, kBaselineVertex));
    glAttachShader(program, CompileShader(GL_FRAGMENT_SHADER, kBaselineFragment));
    // Attribute locations take effect at link time, so they are bound before glLinkProgram. They
    // match the numbers used with glVertexAttribPointer.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_color");
    glLinkProgram(program);
    glUseProgram(program);
    // Maps pixels to clip space together with the shader's -1: x = 0 gives -1, 667 gives 0 and
    // 1334 gives 1. The program must already be in use, since glUniform writes to the current one.
    glUniform2f(glGetUniformLocation(program, "u_scale"), 2.0f / WIDTH, 2.0f / HEIGHT);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    GLuint vertexArray = 0, buffers[2];
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(2, buffers);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // The vertex array records the element buffer binding, so it is bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    std::vector<uint16_t> indices;
    for (int i = 0; i < SPRITES; ++i) {
        // Four vertices a sprite makes 7999 the highest index, well within 16 bits. Sprite 1 gets
        // 4, 5, 6, 6, 7, 4: two triangles sharing a diagonal.
        const auto b = static_cast<uint16_t>(i * 4);
        for (uint16_t k : {0, 1, 2, 2, 3, 0}) indices.push_back(static_cast<uint16_t>(b + k));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(BaselineVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0 and white leaves the texture
    // colour unchanged.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(16));

    glEnable(GL_BLEND);
    // Alpha has its own source factor so the target stays opaque: at 0.5 over 1 it gives 0.5 + 0.5
    // = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);

    Motion motion;
    std::vector<BaselineVertex> vertices(SPRITES * 4);
    for (auto _ : state) {
        motion.Step();
        for (int i = 0; i < SPRITES; ++i) {
            const float l = motion.x[i] - 16, r = motion.x[i] + 16, b = motion.y[i] - 16, t = motion.y[i] + 16;
            BaselineVertex* v = &vertices[static_cast<size_t>(i) * 4];
            // Corners go bottom left, top left, top right, bottom right. The top edge takes v = 0,
            // the first row uploaded, so the image stands upright with y pointing up.
            v[0] = {l, b, 0, 1, 255, 255, 255, 255};
            v[1] = {l, t, 0, 0, 255, 255, 255, 255};
            v[2] = {r, t, 1, 0, 255, 255, 255, 255};
            v[3] = {r, b, 1, 1, 255, 255, 255, 255};
        }
        // Replaces the whole 160,000-byte store each frame. The attribute pointers name the
        // buffer, not its storage, so they stay valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BaselineVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int t = 0; t < TEXTURES; ++t) {
            glBindTexture(GL_TEXTURE_2D, textures[t]);
            // The last argument is a byte offset into the index buffer: 100 sprites x 6 indices x
            // 2 bytes = 1200 a texture. Texture 3 starts at byte 3600, which is index 1800, sprite
            // 300.
            glDrawElements(GL_TRIANGLES, PER_TEXTURE * 6, GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(t * PER_TEXTURE * 6 * 2)));
        }
        glFinish();
    }
    Report(state, TEXTURES);

    // GL objects are deleted while their context is still current; only then is it released and
    // destroyed.
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    glDeleteTextures(TEXTURES, textures);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
}

// ---- Ours ----------------------------------------------------------------------------------------

std::vector<Texture2D*> MakeTextures() {
    std::vector<Texture2D*> textures;
    for (int t = 0; t < TEXTURES; ++t) {
        Texture2D* texture = Texture2D::Create(SIZE, SIZE);
        // The same pixels as the baseline's texture t, kept in index order so that i / PER_TEXTURE
        // picks the same one.
        texture->Resize(SIZE, SIZE, SpritePixels(t));
        textures.push_back(texture);
    }
    return textures;
}

void BM_SpritesRenderer(benchmark::State& state) {
    Log::ClearSinks();
    Engine::Reset();
    std::string error;
    auto surface = OffscreenSurface::Create(WIDTH, HEIGHT, &error);
    if (!surface) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<Texture2D*> textures = MakeTextures();
    {
        // The inner block destroys the renderer, which was built on the surface, before
        // surface.reset() below.
        Renderer renderer(*surface);
        Camera camera = Camera::PixelAligned(WIDTH, HEIGHT);
        Motion motion;
        DrawList list;
        Mesh quad;
        for (auto _ : state) {
            motion.Step();
            // The list is rebuilt inside the timed loop, matching the baseline, which refills its
            // vertices each frame.
            list.Clear();
            for (int i = 0; i < SPRITES; ++i) {
                quad.Clear();
                // The rectangle starts at the lower left corner, half a sprite from the centre: a
                // centre at x = 100 covers 84 to 116.
                quad.AddQuad({motion.x[i] - 16, motion.y[i] - 16, SIZE, SIZE}, Color{1, 1, 1, 1});
                list.AddMesh(quad, {textures[i / PER_TEXTURE]});
            }
            renderer.BeginFrame();
            renderer.Render(camera, list);
            renderer.EndFrame();
            glFinish();
        }
        // A count read from the renderer, not the constant the baseline reports, so it shows
        // whether the sprites really were grouped by texture. It must be read before the block
        // ends.
        Report(state, renderer.DrawCalls());
    }
    surface.reset();
    Engine::Reset();
}

void BM_SpritesSceneFrame(benchmark::State& state) {
    Log::ClearSinks();
    Engine::Reset();
    Screen::SetSize(WIDTH, HEIGHT);
    auto presenter = Presenter::Create();
    if (!presenter) {
        state.SkipWithError("no off-screen drawing");
        return;
    }
    presenter->AddPassProvider(CollectRenderPasses);
    std::vector<Texture2D*> textures = MakeTextures();
    SceneObject* cameraObject = SceneObject::Create("camera");
    // The middle of the target, (667, 375), set 10 units off the sprites' plane at z = 0.
    cameraObject->localPosition = {WIDTH / 2.0f, HEIGHT / 2.0f, -10};
    auto* camera = cameraObject->AddComponent<CameraComponent>();
    // Half the visible height: 375 either side of y = 375 spans 0 to 750, so one world unit is one
    // pixel and Motion's positions need no conversion.
    camera->orthographicSize = HEIGHT / 2.0f;
    Motion motion;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < SPRITES; ++i) {
        SceneObject* o = SceneObject::Create("sprite");
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->pixelsPerUnit = 1;
        // The centre pivot lets the object's position be the sprite's centre, so nothing is
        // subtracted here as it is in the other two cases. One pixel per unit keeps the sprite 32
        // units wide.
        sprite->SetSprite(Sprite::Create(textures[i / PER_TEXTURE], {0, 0, SIZE, SIZE}, {0.5f, 0.5f}));
        o->localPosition = {motion.x[i], motion.y[i], 0};
        objects.push_back(o);
    }
    for (auto _ : state) {
        motion.Step();
        for (int i = 0; i < SPRITES; ++i) objects[i]->localPosition = {motion.x[i], motion.y[i], 0};
        Engine::Get().RequestFrame();
        // A fixed time step, whatever the frame really took. Motion advances by calls, not by
        // time, so the sprites move as in the other cases.
        Engine::Get().StepFrame(1.0 / 60);
        glFinish();
    }
    // Read while the presenter still exists; it is then released before the engine is reset.
    Report(state, presenter->LastDrawCalls());
    presenter.reset();
    Engine::Reset();
}

}  // namespace

// Real time is measured because drawing may run on the GPU or on the rasteriser's own threads,
// which this thread's CPU time would miss.
BENCHMARK(BM_SpritesBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
