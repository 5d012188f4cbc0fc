#pragma once
// The battlefield: an arena of a background, a drawing area and one board of stand points
// (anchors) per side. Boards lay their anchors out column by column (index = row + column × 3
// on the usual 3 × 2 board); the scripts place units on anchors, ask for row and column
// centres and mirror the whole formation. Area and Scenery give their children a depth that
// grows with their height above a reference line, ZProject a sorting order that grows with the
// distance from it.
//
// A question the board cannot answer (a camp, anchor index or row it does not have, a board
// with fewer anchors than its rows × columns) is logged as an error and answered with nothing
// or the zero vector, never with a read past the anchors.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RendererComponent.h"

namespace Marrowby {

enum class AnchorType : int32_t { none = 0, front = 1, behind = 2 };
enum class AnchorDir : int32_t { none = 0, right = 1, left = 2 };
enum class BoardType : int32_t { none = 0, left = 1, right = 2 };

}  // namespace Marrowby

template <>
struct engine::EnumFieldNames<Marrowby::BoardType> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"none", 0}, {"left", 1}, {"right", 2}}; }
};

namespace Marrowby {

class Anchor : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.Anchor";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("index", &Anchor::index);
        d.Field("row", &Anchor::row);
        d.Field("column", &Anchor::column);
    }
    int32_t index = -1;
    int32_t row = -1;
    int32_t column = -1;

    // Moves `rootTrans` to this anchor's world position.
    void Set(engine::SceneObject* rootTrans) const;
};

class Board : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.Board";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("type", &Board::type);
        d.Field("index", &Board::index);
        d.Field("anchors", &Board::anchors);
        d.Field("center", &Board::center);
        d.Field("rowMax", &Board::rowMax);
        d.Field("colMax", &Board::colMax);
    }
    BoardType type = BoardType::none;
    int32_t index = 0;
    std::vector<engine::Handle<Anchor>> anchors;  // column by column
    engine::Handle<Anchor> center;
    int32_t rowMax = 3;
    int32_t colMax = 2;

    // The anchor at row + column × 3 / at `index`; none (with an error) for one the board lacks.
    Anchor* Search(int32_t row, int32_t column) const;
    Anchor* Search(int32_t index) const;
    // Mean world position of the row's anchors (row clamped to the rows) / the column's.
    engine::Vector3 RowCenter(int32_t row) const;
    engine::Vector3 ColumnCenter(int32_t column) const;
    // Mid-point of anchor `pos` (clamped to the anchors) and its partner in the other column /
    // the middle anchor (1 or 4) of its column. Both need the six anchors of a 3 × 2 board.
    engine::Vector3 RowCenterPos(int32_t pos) const;
    engine::Vector3 ColumnCenterPos(int32_t pos) const;

private:
    // The world position of anchor `i`, false (with an error naming `what`) when it is missing.
    bool PositionOf(int64_t i, const char* what, engine::Vector3& out) const;
};

class Formation : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.Formation";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("boards", &Formation::boards);
        d.Field("Debug", &Formation::Debug);
    }
    std::vector<engine::Handle<Board>> boards;  // by camp
    bool Debug = false;

    // The board of `camp`; none (with an error) for a camp the formation lacks.
    Board* BoardOf(int32_t camp) const;
    Anchor* Search(int32_t camp, int32_t row, int32_t column) const;
    Anchor* Search(int32_t camp, int32_t index2) const;
    Anchor* Center(int32_t camp) const;
    engine::Vector3 RowCenter(int32_t camp, int32_t row) const;
    engine::Vector3 ColumnCenter(int32_t camp, int32_t column) const;
    engine::Vector3 RowCenterPos(int32_t camp, int32_t pos) const;
    engine::Vector3 ColumnCenterPos(int32_t camp, int32_t pos) const;
    // Turns the formation object by 180° about its own vertical axis.
    void Mirror();
};

// Gives each direct child, after every frame's updates, the depth (y − LT's world y) × scaler.
class DepthByHeight : public engine::Component {
public:
    template <class S, class D>
    static void DescribeDepthFields(D& d) {
        d.Field("LT", static_cast<engine::Handle<engine::SceneObject> S::*>(&DepthByHeight::LT));
        d.Field("scaler", static_cast<float S::*>(&DepthByHeight::scaler));
    }
    engine::Handle<engine::SceneObject> LT;
    float scaler = 1;

    // Reparents `target` under this object, keeping its world pose.
    void Set(engine::SceneObject* target);

protected:
    void LateUpdate() override;
};

class Area : public DepthByHeight {
public:
    static constexpr const char* kTypeName = "Marrowby.Area";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeDepthFields<Area>(d);
    }
};

class Scenery : public DepthByHeight {
public:
    static constexpr const char* kTypeName = "Marrowby.Scenery";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeDepthFields<Scenery>(d);
    }
};

class Arena : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.Arena";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("mainCamera", &Arena::mainCamera);
        d.Field("area", &Arena::area);
        d.Field("anchor", &Arena::anchor);
        d.Field("BG", &Arena::BG);
    }
    engine::Handle<engine::CameraComponent> mainCamera;
    engine::Handle<Area> area;
    engine::Handle<engine::SceneObject> anchor;
    engine::Handle<engine::SceneObject> BG;

    // Puts `target` under BG, keeping its local position, rotation and scale.
    void SetBG(engine::SceneObject* target);
    // Destroys the arena object.
    void Close();
};

class ZProject : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.ZProject";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("depthBasic", &ZProject::depthBasic);
        d.Field("depthOffset", &ZProject::depthOffset);
        d.Field("renderers", &ZProject::renderers);
    }
    int32_t depthBasic = 200;
    int32_t depthOffset = 0;
    std::vector<engine::Handle<engine::RendererComponent>> renderers;

    // Every renderer's sorting order becomes the whole vertical distance to LT + depthBasic +
    // depthOffset (each sum kept within the 32-bit range).
    void Refresh(const engine::SceneObject* LT);
};

}  // namespace Marrowby
