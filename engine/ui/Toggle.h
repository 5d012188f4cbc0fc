#pragma once
// Toggles and their groups.
//
// A click flips isOn (while interactable); graphic (the check mark) is enabled exactly while it
// is on. onValueChanged(isOn) runs on every change, not on a set to the same value.
// In an active ToggleGroup at most one toggle is on: turning one on turns the others off; and
// unless the group allowSwitchOff, the toggle that is on cannot be turned off by itself (a
// click on it does nothing), so once one is on one stays on.
#include <memory>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class Toggle;

class ToggleGroup : public Component {
public:
    static constexpr const char* kTypeName = "engine.ToggleGroup";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    }
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles of the group that are on.
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off (allowed whatever allowSwitchOff says).
    void SetAllTogglesOff(bool sendCallback = true);

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // `on` was turned on: the others go off.
    void NotifyToggleOn(Toggle* on, bool sendCallback);
    std::vector<Handle<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "engine.Toggle";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Selectable::DescribeFields(d);
        d.Property("isOn", &Toggle::GetIsOn, &Toggle::SetIsOn);
        d.Property("group", &Toggle::GetGroup, &Toggle::SetGroup);
        d.Property("graphic", &Toggle::GetGraphic, &Toggle::SetGraphic);
    }
    ~Toggle() override;

    std::shared_ptr<UIEventBool> onValueChanged = std::make_shared<UIEventBool>();

    bool GetIsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* GetGroup() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* GetGraphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData&) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Handle<ToggleGroup> group_;
    Handle<Graphic> graphic_;
};

}  // namespace engine
