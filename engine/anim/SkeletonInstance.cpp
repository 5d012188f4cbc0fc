/*
 * Builds a posed skeleton and its animation state from a data asset, advances them with time, and
 * turns shown attachments into mesh triangles. Initialize must succeed before Update or AppendAll
 * has an effect, and AppendSlot relies on its caller having checked that a skeleton exists. The
 * second half keeps two lists of component callbacks in one static object; the frame step runs the
 * skeleton updates first, then the followers.
 */
#include "engine/anim/SkeletonInstance.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

bool SkeletonInstance::Initialize(bool overwrite) {
    // A changed data asset forces a rebuild even without `overwrite`, because the asset the
    // skeleton was made from no longer matches.
    if (skeleton_ && !overwrite && madeFrom_.Get() == dataAsset_.Get()) return true;
    SkeletonData* data = dataAsset_.Get();
    // Clearing comes before the null check, so initialising with no asset also drops the old
    // skeleton.
    Clear();
    if (!data) return false;
    skeleton_ = std::make_shared<Skeleton>(data);
    state_ = std::make_shared<AnimationState>(data->Model());
    madeFrom_ = data;
    skeleton_->flipX = initialFlipX;
    skeleton_->flipY = initialFlipY;
    if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
    // A name the asset lacks is skipped, leaving track 0 unset.
    if (!startingAnimation.empty() && data->HasAnimation(startingAnimation))
        state_->SetAnimation(0, startingAnimation, startingLoop);
    // Poses the skeleton at once, so it can be drawn before the first Update.
    state_->Apply(*skeleton_);
    return true;
}

void SkeletonInstance::Clear() {
    state_.reset();
    skeleton_.reset();
    madeFrom_ = nullptr;
}

bool SkeletonInstance::Update(float seconds) {
    if (!skeleton_) return false;
    // Frozen: neither time nor pose moves, yet the skeleton still counts as present.
    if (freeze) return true;
    // A handler may clear or remake the skeleton while the state updates: hold both.
    std::shared_ptr<AnimationState> state = state_;
    state->Update(seconds * timeScale);
    // If a handler cleared or remade the skeleton, the old state must not pose the new one;
    // Initialize has already applied the new state.
    if (!skeleton_ || state_ != state) return skeleton_ != nullptr;
    state_->Apply(*skeleton_);
    return true;
}

Texture2D* SkeletonInstance::PageTexture() const {
    SkeletonData* data = skeleton_ ? skeleton_->GetData() : nullptr;
    SpriteAtlas* atlas = data ? data->GetAtlas() : nullptr;
    return atlas ? atlas->GetTexture() : nullptr;
}

void SkeletonInstance::AppendSlot(int slot, Color tint, const SkeletonMeshTransform& to, Mesh& mesh) const {
    const Skeleton& sk = *skeleton_;
    const SkeletonSlot& s = sk.slots[static_cast<size_t>(slot)];
    if (s.attachment < 0) return;
    SkeletonData* data = sk.GetData();
    Sprite* sprite = data ? data->AttachmentSprite(s.attachment) : nullptr;
    Texture2D* texture = sprite ? sprite->GetTexture() : nullptr;
    // Also keeps the divisions by page size below from dividing by zero.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return;
    const SkeletonAttachmentData& a = sk.Model().attachments[static_cast<size_t>(s.attachment)];
    const SkeletonBone& bone = sk.bones[static_cast<size_t>(sk.Model().slots[static_cast<size_t>(slot)].bone)];
    const Color c{tint.r * s.color.r * a.color.r, tint.g * s.color.g * a.color.g, tint.b * s.color.b * a.color.b,
                  tint.a * s.color.a * a.color.a};
    if (c.a <= 0) return;
    const Rect r = sprite->GetRect();
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    // Taken before any vertex is added: with 4 vertices already in the mesh, triangle 0, 1, 2
    // becomes 4, 5, 6.
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    const size_t points = a.vertices.size() / 2;
    for (size_t i = 0; i < points; ++i) {
        const Vector2 p = bone.LocalToWorld({a.vertices[2 * i], a.vertices[2 * i + 1]});
        // Maps a fraction of the sprite's rectangle to the whole page: x 64, width 32, fraction
        // 0.5 on a page 256 wide gives 80 / 256 = 0.3125.
        const float u = (r.x + a.uvs[2 * i] * r.width) / tw;
        const float v = (r.y + a.uvs[2 * i + 1] * r.height) / th;
        mesh.vertices.push_back({to.Apply(p.x, p.y), c, {u, v}});
    }
    for (uint32_t t : a.triangles) mesh.triangles.push_back(base + t);
}

void SkeletonInstance::AppendAll(Color tint, const SkeletonMeshTransform& to, Mesh& mesh) const {
    if (!skeleton_) return;
    for (int slot : skeleton_->drawOrder) AppendSlot(slot, tint, to, mesh);
}

namespace SkeletonSystem {
namespace {
// Only one callback is set, depending on which list holds the entry.
struct Entry {
    Handle<Component> owner;
    std::function<void(float)> update;
    std::function<void()> follow;
};
struct System {
    std::vector<Entry> skeletons;
    std::vector<Entry> followers;
};
System& Get() {
    static System system;
    return system;
}

bool Runs(const Handle<Component>& h) {
    Component* c = h.Get();
    return c && c->IsActiveAndEnabled() && !c->IsDestroyPending();
}

void Step() {
    System& s = Get();
    const float dt = static_cast<float>(Time::DeltaTime());
    // Indexes, not iterators: an update may add skeletons (a handler instancing a template).
    for (size_t i = 0; i < s.skeletons.size(); ++i)
        if (Runs(s.skeletons[i].owner)) {
            // Runs a copy, since an update that adds a skeleton can reallocate the vector and
            // destroy the stored function mid-call.
            auto update = s.skeletons[i].update;
            update(dt);
        }
    // Followers wait until the skeleton updates are done, so they see this frame's poses.
    for (size_t i = 0; i < s.followers.size(); ++i)
        if (Runs(s.followers[i].owner)) {
            auto follow = s.followers[i].follow;
            follow();
        }
    // Erased only after both loops, so indexes stay valid. A disabled owner loses its entry and
    // must be added again to run.
    std::erase_if(s.skeletons, [](const Entry& e) { return !Runs(e.owner); });
    std::erase_if(s.followers, [](const Entry& e) { return !Runs(e.owner); });
}

bool Listed(const std::vector<Entry>& list, Component* owner) {
    return std::any_of(list.begin(), list.end(), [owner](const Entry& e) { return e.owner.Get() == owner; });
}
}  // namespace

void AddSkeleton(Component* owner, std::function<void(float)> update) {
    System& s = Get();
    // Adding a listed owner again does nothing; its first callback stays.
    if (!Listed(s.skeletons, owner)) s.skeletons.push_back({Handle<Component>(owner), std::move(update), {}});
}

void AddFollower(Component* owner, std::function<void()> follow) {
    System& s = Get();
    if (!Listed(s.followers, owner)) s.followers.push_back({Handle<Component>(owner), {}, std::move(follow)});
}
}  // namespace SkeletonSystem


FrameSystem SkeletonFrameSystem() {
    return {FramePhase::Animation, PhaseStage::Skeletons, &SkeletonSystem::Step, [] {
                SkeletonSystem::Get().skeletons.clear();
                SkeletonSystem::Get().followers.clear();
            }};
}

}  // namespace engine
