#pragma once
// The registry of the panels the tutorial guide points into: every GUIDE component (one per
// guided panel root) joins `roots` when created and leaves when destroyed; the list is emptied
// when the engine is reset. Lookups skip entries whose objects are gone.
//
// GetTrans("MainPanel/Bottom/BtnBag") finds the first root whose name is the path's head
// followed by "/" ("MainPanel") and looks the rest up under it; the root's own name gives the
// root. Search finds an active root by exact name. CopyButton makes a highlighted copy of a
// button that shares the very click event of the original.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace Marrowby {

class GUIDE : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.GUIDE";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D&) {}

    static std::vector<engine::Handle<GUIDE>> roots;
    static engine::Handle<engine::SceneObject> rootTmp;  // free for the scripts

    // "guide module ---> " and the name of every existing root, in order of creation.
    static void Log();
    static engine::SceneObject* GetTrans(const std::string& fullPath);
    // The first root active in the scene named `head`: the child at `path` under it; with no
    // path the root itself for index < 0, else its child number `index` (none past the last).
    static engine::SceneObject* Search(const std::string& head, const std::string& path, int32_t index);
    // A copy of `originalGO` beside it at local (1, 1, 1) whose click event is the original's.
    static engine::Button* CopyButton(engine::SceneObject* originalGO);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Marrowby
