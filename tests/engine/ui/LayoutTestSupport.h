#pragma once
// A panel to lay out in, with helpers that build children and read where they landed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace layouttest {

// Left, top (both measured from the panel's top-left corner, y downwards), width, height: the
// way a layout reads.
struct Box {
    float left, top, width, height;
};

inline void ExpectBox(Box expected, Box actual, const std::string& what = "") {
    SCOPED_TRACE(what);
    EXPECT_NEAR(expected.left, actual.left, 1e-3f);
    EXPECT_NEAR(expected.top, actual.top, 1e-3f);
    EXPECT_NEAR(expected.width, actual.width, 1e-3f);
    EXPECT_NEAR(expected.height, actual.height, 1e-3f);
}

struct Sizes {
    float minWidth = -1, preferredWidth = -1, flexibleWidth = -1;
    float minHeight = -1, preferredHeight = -1, flexibleHeight = -1;
};

// A child with a RectTransform of `size` and, when `sizes` sets any, a LayoutElement.
inline engine::RectTransform* AddChild(engine::SceneObject* parent, const std::string& name,
                                       engine::Vector2 size = {10, 10}, const Sizes* sizes = nullptr) {
    auto* object = engine::SceneObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    if (sizes) {
        auto* e = object->AddComponent<engine::LayoutElement>();
        e->SetMinWidth(sizes->minWidth);
        e->SetPreferredWidth(sizes->preferredWidth);
        e->SetFlexibleWidth(sizes->flexibleWidth);
        e->SetMinHeight(sizes->minHeight);
        e->SetPreferredHeight(sizes->preferredHeight);
        e->SetFlexibleHeight(sizes->flexibleHeight);
    }
    return rect;
}

class LayoutTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panelObject = engine::SceneObject::Create("panel");
        panel = panelObject->AddComponent<engine::RectTransform>();
        panel->SetSizeDelta({400, 300});
    }

    // Where `rect` lies in the panel, from the panel's top-left corner.
    Box InPanel(const engine::RectTransform* rect) const {
        auto corners = rect->GetWorldCorners();
        auto lo = panelObject->InverseTransformPoint(corners[0]);
        auto hi = panelObject->InverseTransformPoint(corners[2]);
        engine::Rect p = panel->GetRect();
        return {lo.x - p.x, p.y + p.height - hi.y, hi.x - lo.x, hi.y - lo.y};
    }

    // One frame: the Layout phase lays out what was marked or changed.
    void Frame() { Step(1); }

    engine::SceneObject* panelObject = nullptr;
    engine::RectTransform* panel = nullptr;
};

}  // namespace layouttest
