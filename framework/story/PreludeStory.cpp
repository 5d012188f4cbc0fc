/*
 * Keeps a list of sentence objects cloned from one template and plays them by their index in that
 * list. AddSentence appends, so the first one added to an empty list is index 0, and after Clear
 * the numbering starts again.
 */
#include "framework/story/PreludeStory.h"

#include "engine/core/Log.h"

namespace Marrowby {

void PreludeStory::AddSentence(const std::string& str) {
    if (!wordBase) {
        engine::Log::Error("PreludeStory: wordBase is not set; no sentence is added");
        return;
    }
    engine::SceneObject* copy = wordBase->Clone(wordArea.Get());
    auto* s = copy->GetComponent<PreludeSentence>();
    if (!s) {
        engine::Log::Error("PreludeStory: wordBase carries no PreludeSentence; no sentence is added");
        engine::Destroy(copy);
        return;
    }
    if (s->label) s->label->SetText(str);
    // Activated after the text is set, so a copy of an inactive template appears with its own
    // sentence.
    copy->SetActive(true);
    sentence.emplace_back(s);
}

void PreludeStory::PlaySenetence(int32_t index, const std::string& args) {
    // The sign is tested before the cast, because -1 as size_t would be a huge number.
    if (index < 0 || static_cast<size_t>(index) >= sentence.size()) {
        engine::Log::Error("index of sentences error : " + std::to_string(index));
        return;
    }
    PreludeSentence* s = sentence[static_cast<size_t>(index)].Get();
    if (s && s->anime) s->anime->SetTrigger(args);
}

void PreludeStory::Clear() {
    for (auto& s : sentence)
        if (s) engine::Destroy(s->GetSceneObject());
    sentence.clear();
}

void PreludeStory::Show() { GetSceneObject()->SetActive(true); }
void PreludeStory::Hide() { GetSceneObject()->SetActive(false); }
void PreludeStory::SetDecorate(engine::SceneObject*, int32_t, float, float, float) {}

}  // namespace Marrowby
