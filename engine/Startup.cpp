#include "engine/audio/AudioSource.h"
#include "engine/audio/CueSheet.h"
#include "engine/audio/MoviePlayer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/device/Gestures.h"
#include "engine/device/WebView.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CarouselView.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GestureArea.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Each engine folder with template components lists them here.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Image>();
    registry.Register<WebView>();
    registry.Register<SpriteRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<RectTransform>();
    registry.Register<CameraComponent>();
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<CanvasGroup>();
    registry.Register<RawImage>();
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
    registry.Register<ToggleGroup>();
    registry.Register<Slider>();
    registry.Register<Scrollbar>();
    registry.Register<ScrollRect>();
    registry.Register<InputField>();
    registry.Register<LoopScrollList>();
    registry.Register<CarouselView>();
    registry.Register<CarouselItem>();
    registry.Register<EventTrigger>();
    registry.Register<AudioSource>();
    registry.Register<AtomSource>();
    registry.Register<MoviePlayer>();
    registry.Register<TweenAnimation>();
    registry.Register<Animator>();
    registry.Register<SkeletonAnimation>();
    registry.Register<BoneFollower>();
    registry.Register<SkeletonGraphic>();
    registry.Register<BoneFollowerGraphic>();
    registry.Register<BoxCollider2D>();
    registry.Register<CircleCollider2D>();
    registry.Register<PolygonCollider2D>();
    registry.Register<Physics2DRaycaster>();
    registry.Register<TimelineDirector>();
    // Base classes that are no components of their own, looked up by kind ("Graphic" finds an
    // image or a text).
    registry.RegisterKind<Graphic>(Graphic::kTypeName);
    registry.RegisterKind<RendererComponent>(RendererComponent::kTypeName);
    registry.Register<TwistRecognizer>();
    registry.Register<PinchRecognizer>();
    registry.Register<CameraRigView>();
    registry.Register<CameraRigController>();
    // Gesture recognisers on a UI object take fingers that go down inside its rectangle.
    Gestures::SetAreaTest(&RectContainsScreenPoint);
}

}  // namespace engine
