// The UI folder's components, registered by the engine's top (engine/Startup.cpp).
#include "engine/core/ComponentRegistry.h"
#include "engine/device/Gestures.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CarouselView.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GestureArea.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TweenAnimation.h"

namespace engine {

// Hands the UI classes to the registry the caller passes in, one template call per type. Register
// is given a single class, so a subclass such as Toggle needs its own line even though its base
// Selectable has one. The function keeps no record of earlier calls: a repeated call goes through
// the whole list again.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Image>();
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<CanvasGroup>();
    registry.Register<RawImage>();
    // Text describes its fields as properties, so a value applied through them passes its setters:
    // setting fontSize to the size it already has returns early and leaves the layout alone.
    registry.Register<Text>();
    registry.Register<Shadow>();
    registry.Register<Outline>();
    registry.Register<Mask>();
    registry.Register<RectMask2D>();
    registry.Register<LayoutElement>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<VerticalLayoutGroup>();
    registry.Register<GridLayoutGroup>();
    registry.Register<ContentSizeFitter>();
    registry.Register<EventSystem>();
    registry.Register<GraphicRaycaster>();
    registry.Register<Selectable>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    // A group is a component of its own, not a part of Toggle: a toggle refers to it by handle
    // through its "group" property, and several toggles can name the same one.
    registry.Register<ToggleGroup>();
    registry.Register<Slider>();
    registry.Register<Scrollbar>();
    registry.Register<ScrollRect>();
    registry.Register<InputField>();
    registry.Register<LoopScrollList>();
    registry.Register<CarouselView>();
    registry.Register<CarouselItem>();
    registry.Register<EventTrigger>();
    // The names of its animationType, easeType and loopType values come from the EnumFieldNames
    // specialisations in TweenAnimation.h, so a new animation type needs an entry there as well as
    // a case in CreateTween.
    registry.Register<TweenAnimation>();
    registry.Register<SkeletonGraphic>();
    registry.Register<BoneFollowerGraphic>();
    // A base class that is no component of its own, looked up by kind ("Graphic" finds an image
    // or a text).
    registry.RegisterKind<Graphic>(Graphic::kTypeName);
    // Gesture recognisers on a UI object take fingers that go down inside its rectangle.
    Gestures::SetAreaTest(&RectContainsScreenPoint);
}

}  // namespace engine
