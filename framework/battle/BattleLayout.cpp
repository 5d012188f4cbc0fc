/*
 * Answers where things stand on the battlefield and orders what is drawn there. A query enters at
 * Formation, which picks the board by camp and passes the question on; Board turns rows, columns
 * or positions into anchor indices and reads the anchors' world positions. Failures are logged
 * where they are found, and the callers above just pass on null or the zero vector. Depth is
 * handled apart from this: DepthByHeight rewrites its children's z each frame, while ZProject
 * changes sorting orders only when Refresh is called.
 */
#include "framework/battle/BattleLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace Marrowby {

using engine::Vector3;

namespace {
int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }
// Saturates instead of wrapping, so an oversized sum stays at the end of the range with its sign
// intact.
int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

void Anchor::Set(engine::SceneObject* rootTrans) const {
    const engine::SceneObject* self = GetSceneObject();
    if (rootTrans && self) rootTrans->SetPosition(self->GetPosition());
}

// Treats an index out of range, an empty handle and an anchor without an object alike. `out` is
// written only on success, so callers must not use it after false.
bool Board::PositionOf(int64_t i, const char* what, Vector3& out) const {
    const Anchor* a = i >= 0 && static_cast<size_t>(i) < anchors.size() ? anchors[static_cast<size_t>(i)].Get() : nullptr;
    if (!a || !a->GetSceneObject()) {
        engine::Log::Error(std::string("Board.") + what + ": the board has no anchor " + std::to_string(i));
        return false;
    }
    out = a->GetSceneObject()->GetPosition();
    return true;
}

Anchor* Board::Search(int32_t row, int32_t column) const {
    // Row 2, column 1 gives 5. The sum is 64-bit so large arguments cannot overflow, and a
    // negative result is held at -1, which the index search reports as missing.
    return Search(static_cast<int32_t>(std::clamp<int64_t>(int64_t(row) + int64_t(column) * 3, -1, INT32_MAX)));
}

Anchor* Board::Search(int32_t i) const {
    Anchor* a = i >= 0 && static_cast<size_t>(i) < anchors.size() ? anchors[static_cast<size_t>(i)].Get() : nullptr;
    if (!a) engine::Log::Error("Board.Search: the board has no anchor " + std::to_string(i));
    return a;
}

Vector3 Board::RowCenter(int32_t row) const {
    if (rowMax <= 0 || colMax <= 0) {
        engine::Log::Error("Board.RowCenter: the board has no rows or columns");
        return {};
    }
    // The check above guarantees rowMax - 1 is not negative. With three rows, row 9 becomes 2 and
    // row -4 becomes 0.
    const int32_t r = Clamp(row, 0, rowMax - 1);
    Vector3 sum{};
    for (int32_t i = 0; i < colMax; ++i) {
        Vector3 p;
        // Steps by rowMax because the anchors run column by column: row 1 of a 3 × 2 board reads 1
        // and 4. One missing anchor gives up the whole answer, as a mean of the rest would be off
        // centre.
        if (!PositionOf(int64_t(r) + int64_t(i) * rowMax, "RowCenter", p)) return {};
        sum = sum + p;
    }
    return sum * (1.0f / static_cast<float>(colMax));
}

Vector3 Board::ColumnCenter(int32_t column) const {
    if (rowMax <= 0 || colMax <= 0) {
        engine::Log::Error("Board.ColumnCenter: the board has no rows or columns");
        return {};
    }
    const int32_t c = Clamp(column, 0, colMax - 1);
    Vector3 sum{};
    for (int32_t i = 0; i < rowMax; ++i) {
        Vector3 p;
        // A column's anchors are adjacent: column 1 of a 3 × 2 board reads 3, 4 and 5.
        if (!PositionOf(int64_t(c) * rowMax + i, "ColumnCenter", p)) return {};
        sum = sum + p;
    }
    return sum * (1.0f / static_cast<float>(rowMax));
}

Vector3 Board::RowCenterPos(int32_t pos) const {
    if (anchors.size() < 6) {
        engine::Log::Error("Board.RowCenterPos: the board has fewer than six anchors");
        return {};
    }
    // The size is capped before the cast so that it fits 32 bits; the six-anchor check keeps the
    // upper bound at 5 or more.
    const int32_t p = Clamp(pos, 0, static_cast<int32_t>(std::min<size_t>(anchors.size(), INT32_MAX)) - 1);
    // Position 1 pairs with 4, and 4 with 1. Since at least six anchors exist, the partner's index
    // is always in range.
    const int32_t partner = p < 3 ? p + 3 : p - 3;
    Vector3 a, b;
    if (!PositionOf(p, "RowCenterPos", a) || !PositionOf(partner, "RowCenterPos", b)) return {};
    return (a + b) * 0.5f;
}

Vector3 Board::ColumnCenterPos(int32_t pos) const {
    if (anchors.size() < 6) {
        engine::Log::Error("Board.ColumnCenterPos: the board has fewer than six anchors");
        return {};
    }
    const int32_t p = Clamp(pos, 0, static_cast<int32_t>(std::min<size_t>(anchors.size(), INT32_MAX)) - 1);
    Vector3 out;
    // Positions 0 to 2 answer with anchor 1 and higher ones with anchor 4. It reads the middle
    // anchor itself and takes no mean, unlike ColumnCenter.
    return PositionOf(p < 3 ? 1 : 4, "ColumnCenterPos", out) ? out : Vector3{};
}

// Logs a missing board itself, so the forwarding methods below only test for null and add no
// second line.
Board* Formation::BoardOf(int32_t camp) const {
    Board* b = camp >= 0 && static_cast<size_t>(camp) < boards.size() ? boards[static_cast<size_t>(camp)].Get() : nullptr;
    if (!b) engine::Log::Error("Formation: there is no board for camp " + std::to_string(camp));
    return b;
}

Anchor* Formation::Search(int32_t camp, int32_t row, int32_t column) const {
    const Board* b = BoardOf(camp);
    return b ? b->Search(row, column) : nullptr;
}
Anchor* Formation::Search(int32_t camp, int32_t index2) const {
    const Board* b = BoardOf(camp);
    return b ? b->Search(index2) : nullptr;
}
Anchor* Formation::Center(int32_t camp) const {
    const Board* b = BoardOf(camp);
    // A board whose center is not set gives null without a log line, unlike a missing board.
    return b ? b->center.Get() : nullptr;
}
Vector3 Formation::RowCenter(int32_t camp, int32_t row) const {
    const Board* b = BoardOf(camp);
    return b ? b->RowCenter(row) : Vector3{};
}
Vector3 Formation::ColumnCenter(int32_t camp, int32_t column) const {
    const Board* b = BoardOf(camp);
    return b ? b->ColumnCenter(column) : Vector3{};
}
Vector3 Formation::RowCenterPos(int32_t camp, int32_t pos) const {
    const Board* b = BoardOf(camp);
    return b ? b->RowCenterPos(pos) : Vector3{};
}
Vector3 Formation::ColumnCenterPos(int32_t camp, int32_t pos) const {
    const Board* b = BoardOf(camp);
    return b ? b->ColumnCenterPos(pos) : Vector3{};
}

void Formation::Mirror() {
    // Multiplying on the right applies the turn in the object's own frame, after its present
    // rotation. A second call turns it back, so callers must keep track of which way it faces.
    if (engine::SceneObject* o = GetSceneObject())
        o->localRotation = o->localRotation * engine::Quaternion::Euler(0, 180, 0);
}

void DepthByHeight::Set(engine::SceneObject* target) {
    // From the next LateUpdate on, the new child's world z is overwritten as well.
    if (target && GetSceneObject()) target->SetParent(GetSceneObject(), true);
}

// Runs after the frame's updates, so a z they gave a child is replaced while its x and y stay.
// With the line at y 2 and scaler 0.5, a child at y 5 gets z 1.5; one below the line gets a z of
// the opposite sign.
void DepthByHeight::LateUpdate() {
    const engine::SceneObject* line = LT.Get();
    engine::SceneObject* self = GetSceneObject();
    if (!line || !self) return;
    const float horizon = line->GetPosition().y;
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        engine::SceneObject* child = self->GetChild(i);
        const Vector3 p = child->GetPosition();
        child->SetPosition({p.x, p.y, (p.y - horizon) * scaler});
    }
}

void Arena::SetBG(engine::SceneObject* target) {
    if (target && BG) target->SetParent(BG.Get(), false);
}

void Arena::Close() {
    // The pending check makes a repeated Close in the same frame harmless.
    if (engine::SceneObject* o = GetSceneObject(); o && !o->IsDestroyPending()) engine::Destroy(o);
}

void ZProject::Refresh(const engine::SceneObject* LT) {
    const engine::SceneObject* self = GetSceneObject();
    if (renderers.empty() || !LT || !self) return;
    // The absolute value makes objects equally far above and below the line sort alike.
    const double distance = std::fabs(static_cast<double>(self->GetPosition().y) - LT->GetPosition().y);
    // Converting NaN or infinity to an integer is undefined, so the method stops here and the
    // renderers keep their former order.
    if (!std::isfinite(distance)) {
        engine::Log::Error("ZProject.Refresh: the distance to LT is not a number");
        return;
    }
    // Truncated towards zero, then kept within the 32-bit range.
    const int64_t d = distance >= double(INT32_MAX) ? INT32_MAX : static_cast<int64_t>(distance);
    // Added in 64 bits and clamped once at the end. A distance of 3.7 with the default fields
    // gives 3 + 200 + 0 = 203.
    const int32_t order = ClampToInt32(d + int64_t(depthBasic) + int64_t(depthOffset));
    // Handles that no longer lead to a renderer are skipped.
    for (const auto& r : renderers)
        if (engine::RendererComponent* renderer = r.Get()) renderer->SetSortingOrder(order);
}

}  // namespace Marrowby
