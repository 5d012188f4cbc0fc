#pragma once
// A prelude: sentence objects copied from a template one by one, each with its own animator
// whose named triggers the scripts set (PlaySenetence).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Marrowby {

class PreludeSentence : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.PreludeSentence";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("anime", &PreludeSentence::anime);
        d.Field("label", &PreludeSentence::label);
    }
    engine::Handle<engine::Animator> anime;
    engine::Handle<engine::Text> label;
};

class PreludeStory : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.PreludeStory";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("layer", &PreludeStory::layer);
        d.Field("sentence", &PreludeStory::sentence);
        d.Field("wordBase", &PreludeStory::wordBase);
        d.Field("wordArea", &PreludeStory::wordArea);
    }
    std::vector<engine::Handle<engine::SceneObject>> layer;
    // Owned: Clear destroys their objects.
    std::vector<engine::Handle<PreludeSentence>> sentence;
    engine::Handle<engine::SceneObject> wordBase;
    engine::Handle<engine::SceneObject> wordArea;

    // A template without a PreludeSentence, or none set, is logged and adds nothing.
    void AddSentence(const std::string& str);
    void PlaySenetence(int32_t index, const std::string& args);
    void Clear();
    void Show();
    void Hide();
    void SetDecorate(engine::SceneObject* target, int32_t layer, float x, float y, float z);
};

}  // namespace Marrowby
