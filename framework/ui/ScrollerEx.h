#pragma once
// A paged horizontal swiper over the scroll view on its object: a swipe longer than
// `firstItemLength` screen pixels turns one page (left: the next, right: the previous), eased to
// the page's normalised position over 0.2 s. The pages are the buttons under the view's
// content, counted before the first frame; with fewer than two there is nothing to turn.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
class Tweener;
}

namespace Marrowby {

class ScrollerEx : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "Marrowby.ScrollerEx";
    static constexpr float PAGE_DURATION = 0.2f;
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("firstItemLength", &ScrollerEx::firstItemLength);
    }
    float firstItemLength = 780;
    float beginMousePositionX = 0;
    float endMousePositionX = 0;
    engine::Handle<engine::ScrollRect> scrollRect;
    int32_t totalItemNum = 0;
    int32_t currentIndex = 0;
    float bilv = 0;  // normalised step per page
    float currentBilv = 0;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void TurnTo(float position);
    std::shared_ptr<engine::Tweener> tween_;
};

}  // namespace Marrowby
