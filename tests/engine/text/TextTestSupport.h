#pragma once
// Fonts and helpers for the text tests: the player's default font (WenQuanYi Micro Hei, Latin
// and CJK) and DejaVu Sans (Latin only) as a face that needs a fallback for CJK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/TextGenerator.h"
#include "support/EngineFixture.h"

namespace texttest {

inline const char* const kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
inline const char* const kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextLayoutTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        cjk = engine::Font::LoadFromFile(kCjkFont, 0, &error);
        ASSERT_NE(cjk, nullptr) << error;
    }
    // Settings of a box of this size with its pivot at the bottom-left corner.
    engine::TextGenerationSettings Settings(float width, float height, int size = 20) const {
        engine::TextGenerationSettings s;
        s.font = cjk;
        s.fontSize = size;
        s.generationExtents = {width, height};
        s.pivot = {0, 0};
        return s;
    }
    engine::Font* cjk = nullptr;
};

// The box of the quad of unit `unit` (vertices 4u .. 4u+3).
inline engine::Rect QuadBox(const std::vector<engine::UIVertex>& v, size_t unit) {
    float minX = v[unit * 4].position.x, maxX = minX, minY = v[unit * 4].position.y, maxY = minY;
    for (size_t i = unit * 4; i < unit * 4 + 4; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}
inline bool Draws(const std::vector<engine::UIVertex>& v, size_t unit) {
    engine::Rect r = QuadBox(v, unit);
    return r.width > 0 && r.height > 0;
}

}  // namespace texttest
