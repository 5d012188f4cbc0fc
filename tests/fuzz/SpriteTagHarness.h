#pragma once
// Fuzz harness of the inline sprite tag scan: arbitrary bytes as rich text. The one-pass scan
// must give exactly the tag pattern's own matches (whole tags and their groups) and every span
// must lie inside the text, in order and without overlap. The pattern alone is only asked on
// texts short enough for its match limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/CSTool.h"
#include "framework/text/TextUnits.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzing {

inline int RunSpriteTags(const uint8_t* data, size_t size) {
    using Marrowby::CSTool;
    using Marrowby::TextPattern;
    std::u16string text = Marrowby::TextUnits::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    static std::vector<CSTool::InputTag> tags;
    CSTool::FindInputTags(text, tags);
    size_t last = 0;
    auto inside = [&](const TextPattern::Match& m, const TextPattern::Match& whole) {
        return m.begin <= m.end && m.begin >= whole.begin && m.end <= whole.end;
    };
    for (const auto& t : tags) {
        Expect(t.whole.begin >= last && t.whole.end <= text.size() && t.whole.end >= t.whole.begin + 5,
               "tags lie in the text in order");
        Expect(inside(t.atlas, t.whole) && inside(t.name, t.whole) && t.name.end > t.name.begin, "groups lie in their tag");
        Expect(t.argument.begin == TextPattern::npos || inside(t.argument, t.whole), "the argument lies in its tag");
        last = t.whole.end;
    }
    if (text.size() <= 512) {
        std::vector<TextPattern::Match> groups;
        size_t i = 0, from = 0;
        for (auto m = CSTool::inputTagRegex().Find(text, from, groups); m;
             from = m->end, ++i, m = CSTool::inputTagRegex().Find(text, from, groups)) {
            Expect(i < tags.size(), "the scan finds every match of the pattern");
            Expect(tags[i].whole.begin == m->begin && tags[i].whole.end == m->end, "the scan's tag is the pattern's match");
            Expect(tags[i].name.begin == groups[1].begin && tags[i].name.end == groups[1].end, "the same name");
            Expect(tags[i].argument.begin == groups[3].begin && tags[i].argument.end == groups[3].end, "the same argument");
        }
        Expect(i == tags.size(), "the scan finds no tag the pattern does not");
    }
    return 0;
}

}  // namespace fuzzing
