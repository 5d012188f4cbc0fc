/*
 * Drives two kinds of tab bar: TapGroup tells its items whether they are selected, while
 * TapGroupClose sets outline styles and sprite pieces itself. A tap runs the listener installed by
 * Listen, which enters the group's onClick; that stores the sender's index, refreshes the items
 * and reports the index through OnClick. SetTags takes the same path from code with a given index,
 * and SetCount shows, hides or clones items to match a number. Callbacks may destroy a group or an
 * item midway, hence the handles and copies.
 */
#include "framework/ui/TapGroup.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/audio/AudioManager.h"

namespace Marrowby {

namespace {

// Null has two causes: an index out of range, which is logged, and an item that no longer exists,
// which is not.
template <class Item>
Item* ItemAt(const std::vector<engine::Handle<Item>>& items, int32_t index, const char* group) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) {
        engine::Log::Error(std::string(group) + ": no item " + std::to_string(index) + " among " +
                           std::to_string(items.size()));
        return nullptr;
    }
    return items[static_cast<size_t>(index)].Get();
}

template <class Item>
int32_t IndexOf(const std::vector<engine::Handle<Item>>& items, const TapGroupItemBase* sender) {
    // Without this test a null sender would match the first slot whose item is gone.
    if (!sender) return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Get() == sender) return static_cast<int32_t>(i);
    return -1;
}

// Runs `group`'s onClick for `item`, then the tab sound.
template <class Group>
void Listen(Group* group, TapGroupItemBase* item) {
    if (!item) return;
    // The listener holds handles, not pointers, because a tap may come after the group is gone,
    // and onClick itself may destroy it. The sound is played in either case.
    engine::Handle<Group> g(group);
    engine::Handle<TapGroupItemBase> i(item);
    item->SetTapListener([g, i] {
        if (Group* owner = g.Get()) owner->onClick(i.Get());
        if (AudioManager* audio = AudioManager::Instance()) audio->Play(TAB_SOUND_SHEET, TAB_SOUND_CUE, nullptr);
    });
}

// Shows the first `newCount` items and makes the missing ones from `templ`, under `parent`;
// every shown item gets the group's tap listener. False when the count is beyond the budget.
template <class Group, class Item>
bool ShowAndCreate(Group* group, std::vector<engine::Handle<Item>>& items, const engine::Handle<Item>& templ,
                   int32_t newCount, const char* name) {
    if (newCount > MAX_TAB_COUNT) {
        engine::Log::Error(std::string(name) + ".SetCount: " + std::to_string(newCount) + " tabs, more than " +
                           std::to_string(MAX_TAB_COUNT));
        return false;
    }
    // Tested after each activation, since that may run code that destroys the group, and `items`
    // belongs to the group.
    engine::Handle<Group> self(group);
    for (size_t i = 0; i < items.size(); ++i) {
        Item* item = items[i].Get();
        // A dead item keeps its slot and still counts towards the size, so no copy is made in its
        // place.
        if (!item) continue;
        bool shown = static_cast<int32_t>(i) < newCount;
        item->GetSceneObject()->SetActive(shown);
        if (!self) return false;  // an item's activation destroyed the group
        if (shown) Listen(group, item);
    }
    // Surplus items were hidden, not destroyed, so a later larger count reuses them. With 3 items
    // and a count of 5, two copies are made.
    while (static_cast<int32_t>(items.size()) < newCount) {
        Item* t = templ.Get();
        if (!t) {
            engine::Log::Error(std::string(name) + ".SetCount: no template to copy");
            // Still true: the existing items are shown and wired, and the caller carries on with
            // those.
            return true;
        }
        engine::SceneObject* copy = t->GetSceneObject()->Clone(group->GetSceneObject());
        copy->SetPosition({0, 0, 0});
        copy->SetRotation(engine::Quaternion::Identity());
        copy->SetActive(true);
        if (!self) return false;
        Item* item = copy->template GetComponent<Item>();
        Listen(group, item);
        items.emplace_back(item);
    }
    return true;
}

}  // namespace

TapGroupItemBase* TapGroup::Item(int32_t index) const { return ItemAt(items, index, "TapGroup"); }

// The first call attaches the tap listeners, unless SetCount has already done so. An index that
// matches no item leaves all of them unselected and is still reported.
void TapGroup::SetTags(int32_t inedx) {
    if (!Inited) {
        Inited = true;
        Restart();
    }
    selected = inedx;
    Refresh();
    if (OnClick) {
        // Calls a copy because OnDestroy clears OnClick, which would otherwise destroy the
        // function while it runs.
        auto call = OnClick;
        call(inedx);
    }
}

// Moves the highlight without calling OnClick.
void TapGroup::SetShowIndex(int32_t value) {
    selected = value;
    Refresh();
}

// Attaches no tap listener; Restart or SetCount does that.
void TapGroup::Add(TapGroupItemBase* item) { items.emplace_back(item); }

void TapGroup::SetCount(int32_t newCount) {
    if (!ShowAndCreate(this, items, template_, newCount, "TapGroup")) return;
    Inited = true;
}

void TapGroup::Restart() {
    Refresh();
    for (auto& h : items) Listen(this, h.Get());
}

// A sender that is not in the list selects nothing and is reported as -1.
void TapGroup::onClick(TapGroupItemBase* sender) {
    selected = IndexOf(items, sender);
    Refresh();
    if (OnClick) {
        auto call = OnClick;  // it may destroy the group
        call(selected);
    }
}

void TapGroup::Refresh() {
    auto shown = items;  // Fresh may change the list through the scripts
    for (size_t i = 0; i < shown.size(); ++i)
        if (TapGroupItemBase* item = shown[i].Get()) item->Fresh(static_cast<int32_t>(i) == selected);
}

void TapGroup::OnDestroy() {
    OnClick = nullptr;
    items.clear();
}

TapGroupCloseItem* TapGroupClose::Item(int32_t index) const { return ItemAt(items, index, "TapGroupClose"); }

void TapGroupClose::SetTags(int32_t inedx) {
    if (!Inited) {
        Inited = true;
        Restart();
    }
    selected = inedx;
    Refresh();
    if (OnClick) {
        auto call = OnClick;
        call(inedx);
    }
}

void TapGroupClose::Add(TapGroupCloseItem* item) { items.emplace_back(item); }

void TapGroupClose::SetCount(int32_t newCount) {
    if (newCount > MAX_TAB_COUNT) {
        engine::Log::Error("TapGroupClose.SetCount: " + std::to_string(newCount) + " tabs, more than " +
                           std::to_string(MAX_TAB_COUNT));
        return;
    }
    // Set before the refresh below, which finds the bar's last piece from it.
    showNum = newCount;
    engine::Handle<TapGroupClose> self(this);
    if (newCount > 1) {
        if (!ShowAndCreate(this, items, template_, newCount, "TapGroupClose")) return;
    } else {
        // A single tab is no bar: none is shown.
        auto all = items;
        // Walks a copy, since hiding an item may change the list or destroy the group.
        for (auto& h : all) {
            if (TapGroupCloseItem* item = h.Get()) item->GetSceneObject()->SetActive(false);
            if (!self) return;
        }
    }
    Inited = true;
    Refresh();
}

void TapGroupClose::Restart() {
    Refresh();
    for (auto& h : items) Listen(this, h.Get());
}

void TapGroupClose::onClick(TapGroupItemBase* sender) {
    selected = IndexOf(items, sender);
    Refresh();
    if (OnClick) {
        auto call = OnClick;
        call(selected);
    }
}

void TapGroupClose::Refresh() {
    // With fewer than two tabs nothing is shown, so there is nothing to style.
    if (showNum < 2) return;
    for (size_t k = 0; k < items.size(); ++k) {
        TapGroupCloseItem* item = items[k].Get();
        if (!item) continue;
        int32_t i = static_cast<int32_t>(k);
        bool on = i == selected;
        ApplyOutlineStyle(item->text.Get(), on ? TextMaterial_Selected : TextMaterial_UnSelect);
        // With 4 tabs and the first selected, item 0 gets the selected start, 1 and 2 the
        // unselected middle and 3 the unselected end. The end is judged by showNum, not by the
        // list's size, because hidden items may follow it.
        engine::Sprite* piece = i == 0              ? (on ? Sprite_Selected_Start : Sprite_UnSelect_Start).Get()
                                : i == showNum - 1 ? (on ? Sprite_Selected_End : Sprite_UnSelect_End).Get()
                                                   : (on ? Sprite_Selected_Middle : Sprite_UnSelect_Middle).Get();
        if (engine::Image* image = item->img.Get()) image->SetSprite(piece);
    }
}

}  // namespace Marrowby
