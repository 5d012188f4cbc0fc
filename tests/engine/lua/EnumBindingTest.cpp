// Enumerations scripts see are the ones templates store: each Lua table is made from the name
// table declared beside its C++ enum, and that table agrees with the enum's own values.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/ui/TweenAnimation.h"
#include "engine/core/TextAnchor.h"
#include "engine/lua/LuaTestSupport.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ParticleSystem.h"
#include "engine/text/TextGenerator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

// Holds one enumeration from three sides: where Lua keeps it, what its name table declares, and
// what the C++ enum itself says for one enumerator.
struct EnumCase {
    std::string path;                      // the Lua table
    std::map<std::string, int64_t> names;  // the declared name table
    std::string name;                      // one enumerator (the last: a shifted or missing entry shows there)
    int64_t value;                         // its value in the C++ enum
};

// E is deduced from the enumerator passed in and needs an EnumFieldNames specialization. The value
// comes from the enum and not from the name table, so the two can be compared later. Copying into
// a map drops the declared order, and a name declared twice would keep its last value.
template <class E>
EnumCase Case(std::string path, std::string name, E value) {
    std::map<std::string, int64_t> names;
    for (auto& [k, v] : EnumFieldNames<E>::Get()) names[k] = v;
    return {std::move(path), std::move(names), std::move(name), static_cast<int64_t>(value)};
}

std::vector<EnumCase> Cases() {
    return {
        Case("engine.Ease", "InOutBounce", Ease::InOutBounce),
        Case("engine.LoopType", "Incremental", LoopType::Incremental),
        Case("engine.TweenAnimation.Type", "Fade", TweenAnimation::Type::Fade),
        Case("engine.TimelineDirector.WrapMode", "None", DirectorWrapMode::None),
        Case("engine.TimelineDirector.UpdateMode", "Manual", DirectorUpdateMode::Manual),
        Case("engine.Selectable.Transition", "ColorTint", SelectableTransition::ColorTint),
        Case("engine.Slider.Direction", "TopToBottom", SliderDirection::TopToBottom),
        Case("engine.Scrollbar.Direction", "TopToBottom", ScrollbarDirection::TopToBottom),
        Case("engine.InputField.ContentType", "Pin", InputContentType::Pin),
        Case("engine.InputField.LineType", "MultiLine", InputLineType::MultiLine),
        Case("engine.LoopScrollList.Direction", "Horizontal", LoopScrollDirection::Horizontal),
        Case("engine.ScrollRect.MovementType", "Clamped", MovementType::Clamped),
        Case("engine.GridLayoutGroup.Corner", "LowerRight", GridLayoutGroup::Corner::LowerRight),
        Case("engine.GridLayoutGroup.Axis", "Vertical", GridLayoutGroup::Axis::Vertical),
        Case("engine.GridLayoutGroup.Constraint", "FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount),
        Case("engine.ContentSizeFitter.FitMode", "PreferredSize", ContentSizeFitter::FitMode::PreferredSize),
        Case("engine.FontStyle", "BoldAndItalic", FontStyle::BoldAndItalic),
        Case("engine.TextAnchor", "LowerRight", TextAnchor::LowerRight),
        Case("engine.HorizontalWrapMode", "Overflow", HorizontalWrapMode::Overflow),
        Case("engine.VerticalWrapMode", "Overflow", VerticalWrapMode::Overflow),
        Case("engine.Camera.ClearFlags", "Nothing", CameraClearFlags::Nothing),
        Case("engine.Canvas.RenderMode", "WorldSpace", RenderMode::WorldSpace),
        Case("engine.CanvasScaler.ScaleMode", "ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize),
        Case("engine.Image.Type", "Filled", Image::Type::Filled),
        Case("engine.Image.FillMethod", "Radial360", Image::FillMethod::Radial360),
        Case("engine.ParticleSystem.SimulationSpace", "World", ParticleSimulationSpace::World),
        Case("engine.ParticleSystem.ShapeType", "Box", ParticleShapeType::Box),
        Case("engine.ParticleSystem.CurveMode", "Curve", ParticleCurveMode::Curve),
        Case("engine.ParticleSystem.GradientMode", "Gradient", ParticleGradientMode::Gradient),
    };
}

class EnumBindingTest : public luatest::LuaTest {
protected:
    // The table at `path` as name -> value (empty when it is not a table of integers).
    std::map<std::string, int64_t> LuaTable(const std::string& path) {
        std::map<std::string, int64_t> out;
        // The chunk returns the table as two comma-joined strings. Keys and values are gathered in
        // one pairs walk, so the nth key belongs to the nth value although the order of the walk
        // is not defined.
        auto r = lua->Load("local t = " + path +
                               " local keys, values = {}, {}"
                               " for k, v in pairs(t) do keys[#keys + 1] = k; values[#values + 1] = v end"
                               " return table.concat(keys, ','), table.concat(values, ',')",
                           "enum");
        EXPECT_TRUE(r.ok) << r.error;
        // An EXPECT only records the failure, and ASSERT cannot be used in a function that returns
        // a value, so the early return is what keeps PCall from running without a loaded chunk.
        if (!r.ok) return out;
        // Takes no arguments and leaves two results. A path that names no table fails here, when
        // pairs raises, and the message carries the path.
        auto c = lua->PCall(0, 2);
        EXPECT_TRUE(c.ok) << path << ": " << c.error;
        if (!c.ok) return out;
        // The keys were returned first and so lie below the values. Both are copied into C++
        // strings before the pop, after which Lua may collect its own; the pop keeps results from
        // piling up on the stack from case to case.
        std::string keys = lua::CallbackResult<std::string>(lua->L(), -2);
        std::string values = lua::CallbackResult<std::string>(lua->L(), -1);
        lua_pop(lua->L(), 2);
        // Walks both strings in step. With "Up,Down" and "1,2" the first round takes "Up" and "1",
        // then k is 3 and v is 2. No comma is left, so the ends become the string lengths, "Down"
        // and "2" are taken, and k moves past the end. An empty table gives empty strings and no
        // rounds.
        for (size_t k = 0, v = 0; k < keys.size() && v < values.size();) {
            size_t ke = keys.find(',', k), ve = values.find(',', v);
            if (ke == std::string::npos) ke = keys.size();
            if (ve == std::string::npos) ve = values.size();
            out[keys.substr(k, ke - k)] = std::stoll(values.substr(v, ve - v));
            k = ke + 1;
            v = ve + 1;
        }
        return out;
    }
};

TEST_F(EnumBindingTest, EachBoundEnumerationIsItsDeclaredNameTable) {
    for (const auto& c : Cases()) {
        // Comparing whole maps catches a missing name, an extra one and a changed value. It cannot
        // catch a mistake in the declared table, which Lua would share; the check against the C++
        // value below does that.
        EXPECT_EQ(LuaTable(c.path), c.names) << c.path;
        auto it = c.names.find(c.name);
        // Must be an ASSERT because the next line reads through the iterator. It ends the test, so
        // the cases after a missing name are not checked in that run.
        ASSERT_NE(it, c.names.end()) << c.path << " has no " << c.name;
        EXPECT_EQ(it->second, c.value) << c.path << "." << c.name << " differs from the C++ enum";
    }
}

}  // namespace
