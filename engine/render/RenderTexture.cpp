#include "engine/render/RenderTexture.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Presenter.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct OffscreenContext {
    std::unique_ptr<OffscreenSurface> surface;
    std::unique_ptr<Renderer> renderer;
};

// A released target kept for the next render texture of its size: captures make and release
// one each time, and a new framebuffer of a large size costs more than drawing into it.
struct SpareTarget {
    Renderer* owner;
    std::unique_ptr<RenderTarget> target;
};
constexpr size_t MAX_SPARE_TARGETS = 2;

struct CaptureState {
    std::unique_ptr<OffscreenContext> offscreen;
    Handle<RenderTexture> active;
    std::vector<SpareTarget> spare;
};

CaptureState& State();

// Frees a target in the context that made it, or forgets its names when that context is gone.
void FreeTarget(Renderer* owner, std::unique_ptr<RenderTarget> target) {
    if (!target) return;
    if (!(CaptureRendering::IsAlive(owner) && owner->Surface().MakeCurrent())) target->Abandon();
    target.reset();
}

CaptureState& State() {
    static CaptureState state;
    // Runs before the asset store is cleared: the targets still in it see their renderer gone
    // and leave their GL names to the dying context.
    static bool hooked = (Engine::AddResetHook([] {
                              for (auto& s : state.spare) FreeTarget(s.owner, std::move(s.target));
                              state = CaptureState{};
                          }),
                          true);
    (void)hooked;
    return state;
}

}  // namespace

Renderer* CaptureRendering::Get(std::string* error) {
    if (Presenter* p = Presenter::Current()) return &p->GetRenderer();
    CaptureState& s = State();
    if (!s.offscreen) {
        std::string why;
        auto surface = OffscreenSurface::Create(Screen::Width(), Screen::Height(), &why);
        if (!surface) {
            if (error) *error = "no off-screen drawing here: " + why;
            return nullptr;
        }
        auto ctx = std::make_unique<OffscreenContext>();
        ctx->surface = std::move(surface);
        ctx->renderer = std::make_unique<Renderer>(*ctx->surface);
        s.offscreen = std::move(ctx);
    }
    return s.offscreen->renderer.get();
}

bool CaptureRendering::IsAlive(const Renderer* renderer) {
    if (!renderer) return false;
    if (Presenter* p = Presenter::Current(); p && &p->GetRenderer() == renderer) return true;
    const CaptureState& s = State();
    return s.offscreen && s.offscreen->renderer.get() == renderer;
}

RenderTexture::RenderTexture(int width, int height, int depth, Renderer* owner, std::unique_ptr<RenderTarget> target)
    : width_(width), height_(height), depth_(depth), owner_(owner), target_(std::move(target)) {}

RenderTexture* RenderTexture::Create(int width, int height, int depth, std::string* error) {
    auto fail = [&](std::string why) -> RenderTexture* {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
        return fail("size " + std::to_string(width) + " x " + std::to_string(height) + " out of range 1.." +
                    std::to_string(MAX_SIDE));
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
        return fail("depth " + std::to_string(depth) + " is not 0, 16, 24 or 32");
    std::string why;
    Renderer* renderer = CaptureRendering::Get(&why);
    if (!renderer) return fail(why);
    std::unique_ptr<RenderTarget> target;
    auto& spare = State().spare;
    for (auto it = spare.begin(); it != spare.end(); ++it) {
        if (it->owner == renderer && it->target->Width() == width && it->target->Height() == height) {
            target = std::move(it->target);
            spare.erase(it);
            break;
        }
    }
    if (!target) target = renderer->CreateTarget(width, height, &why);
    if (!target) return fail(why);
    return AssetStore::Add(std::make_unique<RenderTexture>(width, height, depth, renderer, std::move(target)));
}

RenderTexture::~RenderTexture() {
    // GL names belong to the context that made them: kept for reuse, freed there, or not at
    // all when that context is gone (its objects went with it).
    if (!target_) return;
    auto& spare = State().spare;
    if (CaptureRendering::IsAlive(owner_) && spare.size() < MAX_SPARE_TARGETS) {
        spare.push_back({owner_, std::move(target_)});
        return;
    }
    FreeTarget(owner_, std::move(target_));
}

Renderer* RenderTexture::Owner() const { return CaptureRendering::IsAlive(owner_) ? owner_ : nullptr; }

RenderTarget* RenderTexture::Target() const { return Owner() ? target_.get() : nullptr; }

std::vector<uint8_t> RenderTexture::ReadPixels() const {
    Renderer* r = Owner();
    return r ? r->ReadPixels(target_.get()) : std::vector<uint8_t>{};
}

RenderTexture* RenderTexture::GetActive() { return State().active.Get(); }
void RenderTexture::SetActive(RenderTexture* texture) { State().active = texture; }

}  // namespace engine
