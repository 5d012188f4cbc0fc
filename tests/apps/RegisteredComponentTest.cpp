// A component declared once beside its class (type name and authored fields) works in a
// template packed by the content tool, in copies, from a script and in the annotations.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "TestPaths.h"
#include "apps/pack/Pack.h"
#include "engine/core/CurveField.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Template.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Templates author this by name while scripts see a number: "Ride" in a packed template becomes
// Travel::Ride, which Lua reads as 1. The numbers in EnumFieldNames below must stay equal to the
// values of these enumerators.
enum class Travel { Walk, Ride };

}  // namespace

// A specialization of a template in engine has to stand in a namespace that encloses engine, so
// the unnamed namespace is closed before it and opened again after it. It must also come before
// the first use of the names for Travel.
template <>
struct engine::EnumFieldNames<Travel> {
    // The content tool lists the names in this order when it refuses an unknown one: "expected one
    // of Walk, Ride".
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"Walk", 0}, {"Ride", 1}}; }
};

namespace {

// A route over scene objects with an image as its marker.
class Route : public Component {
public:
    // The name that joins the parts: the "type" of a template's component, the argument of
    // GetComponent in Lua and the prefix of the tool's error messages. SetUp and TearDown repeat
    // it as a literal, so a rename has to reach those too.
    static constexpr const char* kTypeName = "test.Route";
    std::string TypeName() const override { return kTypeName; }
    std::string label;
    // A null entry in the template stays in the list as an empty handle, so later stops keep their
    // index.
    std::vector<Handle<SceneObject>> stops;
    // A template gives the object, not the component: {"object": "b"} ends up as the Image on B,
    // and an object without an Image is refused when packing.
    Handle<Image> marker;
    Travel travel = Travel::Walk;
    AnimationCurve pace;

    // The field list is written once and handed to whatever describer D is. The strings are the
    // keys used in templates, in Lua and in error paths, so changing one breaks authored content
    // and scripts even if the member keeps its name.
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("label", &Route::label);
        d.Field("stops", &Route::stops);
        d.Field("marker", &Route::marker);
        d.Field("travel", &Route::travel);
        d.Field("pace", &Route::pace);
    }
};

// Records: a leg of a journey (an enumeration and an object reference inside), a stage holding
// one, and a component with a stage and a list of them.
struct Leg {
    static constexpr const char* kTypeName = "test.Leg";
    // The initial values here are the defaults of a record: a leg authored or assigned without a
    // delay has 1, and one without a travel has Walk.
    float delay = 1;
    Travel travel = Travel::Walk;
    Handle<SceneObject> stop;
    Handle<Image> marker;

    template <class D>
    static void DescribeFields(D& d) {
        d.Field("delay", &Leg::delay);
        d.Field("travel", &Leg::travel);
        d.Field("stop", &Leg::stop);
        d.Field("marker", &Leg::marker);
    }
};

struct Stage {
    static constexpr const char* kTypeName = "test.Stage";
    std::string name = "unnamed";
    // Held by value, so Leg must be complete before Stage. A script that reads a stage gets this
    // leg copied along with it.
    Leg inner;
    // Lists of records inside listed records give the deepest paths the tests use, such as
    // stages[0].detours[1].stop.
    std::vector<Leg> detours;

    template <class D>
    static void DescribeFields(D& d) {
        d.Field("name", &Stage::name);
        d.Field("inner", &Stage::inner);
        d.Field("detours", &Stage::detours);
    }
};

class Journey : public Component {
public:
    static constexpr const char* kTypeName = "test.Journey";
    std::string TypeName() const override { return kTypeName; }
    Stage lead;
    std::vector<Stage> stages;

    template <class D>
    static void DescribeFields(D& d) {
        d.Field("lead", &Journey::lead);
        d.Field("stages", &Journey::stages);
    }
};

// The demo content is only a source: Pack copies it into the temporary folder and changes the
// copy.
const fs::path kDemo = fs::path(MARROWBY_TEST_DATA) / ".." / "demo" / "content";
// Used both as the place to write the template and as the start of the expected error messages.
// The tests spell out the names that follow from it, the bundle assets_abresources_ui_route.ab and
// the asset Assets/ABResources/UI/Route, so they must change with it.
const std::string kRouteFile = "Assets/ABResources/UI/Route.prefab";

// The authored template with `fields` as the fields of its root's component of `type`.
std::string RouteTemplate(const std::string& fields, const std::string& type) {
    // `fields` is pasted in unquoted and must therefore be a whole JSON object. The children are
    // chosen for the reference tests: B carries an Image and A does not, so a marker of "b"
    // resolves and one of "a" is refused, while no object has the id "z".
    return R"({"name": "Route", "children": [{"id": "a", "name": "A"},
               {"id": "b", "name": "B", "components": [{"type": "engine.Image"}]}],
               "components": [{"type": ")" +
           type + R"(", "fields": )" + fields + "}]}";
}

// Registers the test components with the engine and the Lua modules, and runs the content tool
// inside the test process, where it can see those registrations. A test packs one template, then
// loads the resulting bundle or reads the messages in `err`.
class RegisteredComponentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Get().Register<Route>();
        ComponentRegistry::Get().Register<Journey>();
        // The binding waits in a lambda because it needs a lua::State, which a test makes only
        // later in its body. The module must be added before that.
        lua::AddModule("test.Route", [](lua::State& s) { lua::ComponentClass<Route>(s); });
        lua::AddModule("test.Journey", [](lua::State& s) { lua::ComponentClass<Journey>(s); });
    }
    void TearDown() override {
        lua::RemoveModule("test.Route");
        lua::RemoveModule("test.Journey");
        EngineTest::TearDown();
    }
    // Packs the demo content with the route template; the exit code, errors in `err`.
    int Pack(const std::string& fields, const std::string& type = Route::kTypeName) {
        // A test may pack many times, so both trees go first. Files left in content would make the
        // plain recursive copy fail, since it does not overwrite, and an old install could hide
        // that a bundle was not written. Removing a path that does not exist is no error, which
        // covers the first call.
        fs::remove_all(temp.Path() / "content");
        fs::remove_all(Install());
        fs::path content = temp.Path() / "content";
        fs::copy(kDemo, content, fs::copy_options::recursive);
        // Written after the copy, so the template lands in a complete content tree.
        testsupport::WriteFile((content / kRouteFile).string(), RouteTemplate(fields, type));
        // The first entry stands for the program name, as in a real argument vector. The pointers
        // in argv lead into these strings, so args must not grow or change until RunPack returns.
        std::vector<std::string> args = {"marrowby-pack", content.string(), "--install", Install().string(),
                                         "--version", "1.0.0.1"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        // Emptied before each run. Otherwise a message from an earlier case could satisfy the
        // search of a later one.
        out.str("");
        err.str("");
        return pack::RunPack(static_cast<int>(argv.size()), argv.data(), out, err);
    }
    fs::path Install() { return temp.Path() / "install"; }
    std::ostringstream out, err;
};

TEST_F(RegisteredComponentTest, WorksInPackedTemplatesCopiesAndScripts) {
    // Each kind of field appears once. The empty stop sits between two real ones to show that it
    // keeps its place, and the first curve key leaves out its tangents while the second gives
    // both.
    ASSERT_EQ(Pack(R"({"label": "north", "stops": [{"object": "a"}, null, {"object": "b"}],
                       "marker": {"object": "b"}, "travel": "Ride",
                       "pace": [[0, 1], [2, 3, 0.5, 0.5]]})"),
              0)
        << err.str();
    AssetBundle* bundle = AssetBundle::LoadFromFile((Install() / "resources" / "assets_abresources_ui_route.ab").string());
    ASSERT_NE(bundle, nullptr);
    // The asset is asked for without the .prefab extension of its source file.
    auto* tpl = bundle->LoadAsset<Template>("Assets/ABResources/UI/Route");
    ASSERT_NE(tpl, nullptr);

    SceneObject* made = tpl->Instantiate();
    ASSERT_NE(made, nullptr);
    // The copy's references must lead into the copy, not back into the instance.
    SceneObject* copy = made->Clone();
    // A and B are looked up under the root being checked. A handle in the copy that still led to
    // the first instance would hold another pointer and fail.
    for (SceneObject* root : {made, copy}) {
        auto* route = root->GetComponent<Route>();
        ASSERT_NE(route, nullptr);
        SceneObject* a = root->FindChild("A");
        SceneObject* b = root->FindChild("B");
        EXPECT_EQ(route->label, "north");
        ASSERT_EQ(route->stops.size(), 3u);
        EXPECT_EQ(route->stops[0].Get(), a);
        EXPECT_FALSE(route->stops[1]);
        EXPECT_EQ(route->stops[2].Get(), b);
        EXPECT_EQ(route->marker.Get(), b->GetComponent<Image>());
        EXPECT_EQ(route->travel, Travel::Ride);
        // The key authored as [0, 1] comes out with both tangents 0.
        EXPECT_EQ(route->pace.Keys(), (std::vector<Keyframe>{{0, 1, 0, 0}, {2, 3, 0.5f, 0.5f}}));
    }

    lua::State state;
    // The copy is still alive, so the new name sets this instance apart. Find then returns the
    // object whose fields are checked in C++ afterwards.
    made->SetName("Made");
    // Lua lists start at 1, so route.stops[1] is stops[0] in C++. Assigning a list replaces it
    // whole, which leaves one stop out of three, and nil empties a handle. The new curve runs from
    // 0 at time 0 to 4 at time 1, the value checked below.
    auto ran = state.Run(R"LUA(
        local root = engine.SceneObject.Find("Made")
        local route = root:GetComponent("test.Route")
        assert(route.label == "north")
        assert(#route.stops == 3 and route.stops[1] == root:FindChild("A"))
        assert(route.marker == root:FindChild("B"):GetComponent("engine.Image"))
        route.label = "south"
        route.stops = {root:FindChild("B")}
        route.marker = nil
        assert(route.travel == 1)
        assert(route.pace:Evaluate(0) == 1 and route.pace.length == 2)
        route.pace = engine.AnimationCurve.Linear(0, 0, 1, 4)
    )LUA",
                         "route");
    // A failed assert in the script ends it before its later writes, so the checks below mean
    // something only if it ran through.
    ASSERT_TRUE(ran.ok) << ran.error;
    // Read from the live component, which shows that the script wrote to the object itself and not
    // to a copy.
    auto* route = made->GetComponent<Route>();
    EXPECT_EQ(route->label, "south");
    ASSERT_EQ(route->stops.size(), 1u);
    EXPECT_EQ(route->stops[0].Get(), made->FindChild("B"));
    EXPECT_FALSE(route->marker);
    EXPECT_FLOAT_EQ(route->pace.Evaluate(1), 4);

    std::string annotations = state.Annotations();
    // References are annotated with |nil, the elements of a list included, because a handle may be
    // empty.
    for (const char* line : {"---@class test.Route : engine.Component", "---@field label string",
                             "---@field stops (engine.SceneObject|nil)[]", "---@field marker engine.Image|nil"})
        EXPECT_NE(annotations.find(line), std::string::npos) << line << "\n" << annotations.substr(annotations.find("---@class test.Route"), 300);
}

// The 2D colliders as templates author them: their shapes answer queries in every instance.
TEST_F(RegisteredComponentTest, CollidersWorkInPackedTemplates) {
    struct Case {
        const char* type;
        const char* fields;
        Vector2 inside, outside;
    };
    // The points lie where a wrong offset or size shows. The box spans x -1 to 1 and y 3 to 7, so
    // (0.9, 6.9) is just inside a corner and (0, 2) is below it. The circle spans x 1 to 5 along
    // its axis, leaving the origin out. The triangle ends at x + y = 4: (1, 1) is inside, while
    // (3, 3) is outside although its bounding square contains it.
    const Case cases[] = {
        {"engine.BoxCollider2D", R"({"offset": [0, 5], "size": [2, 4], "isTrigger": true})", {0.9f, 6.9f}, {0, 2}},
        {"engine.CircleCollider2D", R"({"offset": [3, 0], "radius": 2})", {4.9f, 0}, {0, 0}},
        {"engine.PolygonCollider2D", R"({"points": [[0, 0], [4, 0], [0, 4]]})", {1, 1}, {3, 3}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Pack(c.fields, c.type), 0) << c.type << ": " << err.str();
        AssetBundle* bundle =
            AssetBundle::LoadFromFile((Install() / "resources" / "assets_abresources_ui_route.ab").string());
        ASSERT_NE(bundle, nullptr);
        auto* tpl = bundle->LoadAsset<Template>("Assets/ABResources/UI/Route");
        ASSERT_NE(tpl, nullptr);
        SceneObject* made = tpl->Instantiate();
        ASSERT_NE(made, nullptr);
        auto* hit = Physics2D::OverlapPoint(c.inside);
        EXPECT_TRUE(hit && hit->GetSceneObject() == made) << c.type;
        EXPECT_EQ(Physics2D::OverlapPoint(c.outside), nullptr) << c.type;
        // The instance goes at once, so its collider cannot answer the queries of the next case.
        // The bundle is unloaded too, because the next case packs and loads one under the same
        // name.
        DestroyImmediate(made);
        bundle->Unload(true);
    }
    EXPECT_EQ(Pack(R"({"size": 3})", "engine.BoxCollider2D"), 1) << "a size is [w, h]";
}

TEST_F(RegisteredComponentTest, ContentToolRefusesWrongValuesWithTemplateAndField) {
    // An error names the template file, the object and then the type with its field, so an author
    // can find the place.
    const std::string at = kRouteFile + ": object Route: test.Route.";
    struct Case {
        const char* fields;
        std::string message;
    };
    // Indexes in the messages count from 0: the second stop is stops[1]. A number for travel is
    // refused although scripts use numbers, since templates take names only. Two keys at time 0
    // fail because times must strictly increase, and [0] fails because a key needs at least a time
    // and a value.
    for (const Case& c : {
             Case{R"({"label": 5})", at + "label: expected a text"},
             Case{R"({"stops": {"object": "a"}})", at + "stops: expected a list of object values"},
             Case{R"({"stops": [{"object": "a"}, {"object": "z"}]})", at + "stops[1]: refers to object id z"},
             Case{R"({"stops": [true]})", at + "stops[0]: expected {\"object\": \"<id>\"} or null"},
             Case{R"({"marker": {"object": "a"}})", at + "marker: object A has no engine.Image"},
             Case{R"({"marker": "b"})", at + "marker: expected {\"object\": \"<id>\"} or null"},
             Case{R"({"travel": "Fly"})", at + "travel: unknown name Fly (expected one of Walk, Ride)"},
             Case{R"({"travel": 1})", at + "travel: expected a name"},
             Case{R"({"pace": [[0, 1], [0, 2]]})", at + "pace: expected keys in increasing time"},
             Case{R"({"pace": [[0]]})", at + "pace: expected [[time, value, inTangent, outTangent], ...]"},
         }) {
        EXPECT_EQ(Pack(c.fields), 1) << c.fields;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.fields << "\n" << err.str();
    }
}

}  // namespace

namespace {

TEST_F(RegisteredComponentTest, RecordsWorkInPackedTemplatesCopiesAndScripts) {
    // The first stage gives only a name and the second gives none, so between them they show
    // defaults at both levels of nesting.
    ASSERT_EQ(Pack(R"({"lead": {"name": "start", "inner": {"delay": 2.5, "travel": "Ride", "stop": {"object": "a"},
                                                           "marker": {"object": "b"}}},
                       "stages": [{"name": "first"},
                                  {"inner": {"stop": {"object": "b"}},
                                   "detours": [{"travel": "Ride"}, {"stop": {"object": "a"}}]}]})",
                   Journey::kTypeName),
              0)
        << err.str();
    AssetBundle* bundle = AssetBundle::LoadFromFile((Install() / "resources" / "assets_abresources_ui_route.ab").string());
    ASSERT_NE(bundle, nullptr);
    auto* tpl = bundle->LoadAsset<Template>("Assets/ABResources/UI/Route");
    ASSERT_NE(tpl, nullptr);

    SceneObject* made = tpl->Instantiate();
    ASSERT_NE(made, nullptr);
    // References inside records of the copy lead into the copy.
    SceneObject* copy = made->Clone();
    // Handles are compared with the children of the same root at every depth, from the lead's leg
    // down to a leg in a detour list.
    for (SceneObject* root : {made, copy}) {
        auto* journey = root->GetComponent<Journey>();
        ASSERT_NE(journey, nullptr);
        SceneObject* a = root->FindChild("A");
        SceneObject* b = root->FindChild("B");
        EXPECT_EQ(journey->lead.name, "start");
        EXPECT_FLOAT_EQ(journey->lead.inner.delay, 2.5f);
        EXPECT_EQ(journey->lead.inner.travel, Travel::Ride);
        EXPECT_EQ(journey->lead.inner.stop.Get(), a);
        EXPECT_EQ(journey->lead.inner.marker.Get(), b->GetComponent<Image>());
        ASSERT_EQ(journey->stages.size(), 2u);
        // Fields a record leaves out keep the record's defaults.
        EXPECT_EQ(journey->stages[0].name, "first");
        EXPECT_FLOAT_EQ(journey->stages[0].inner.delay, 1);
        EXPECT_FALSE(journey->stages[0].inner.stop);
        EXPECT_EQ(journey->stages[1].name, "unnamed");
        EXPECT_EQ(journey->stages[1].inner.stop.Get(), b);
        ASSERT_EQ(journey->stages[1].detours.size(), 2u);
        EXPECT_EQ(journey->stages[1].detours[0].travel, Travel::Ride);
        EXPECT_EQ(journey->stages[1].detours[1].stop.Get(), a);
    }

    lua::State state;
    made->SetName("Made");
    // Assigning a record builds it afresh instead of merging: the new lead names neither travel
    // nor marker, so the old Ride and the old Image are gone. The two bad assignments, an unknown
    // key and a text for a number, raise errors and must leave the component as it was, which the
    // check for "again" below confirms.
    auto ran = state.Run(R"LUA(
        local root = engine.SceneObject.Find("Made")
        local journey = root:GetComponent("test.Journey")
        local lead = journey.lead
        assert(lead.name == "start" and lead.inner.delay == 2.5 and lead.inner.travel == 1)
        assert(lead.inner.stop == root:FindChild("A"))
        assert(lead.inner.marker == root:FindChild("B"):GetComponent("engine.Image"))
        assert(#journey.stages == 2 and journey.stages[2].detours[2].stop == root:FindChild("A"))
        -- A read is a copy: changing it leaves the component alone until it is written back.
        lead.name = "changed"
        assert(journey.lead.name == "start")
        journey.lead = {name = "again", inner = {delay = 4, stop = root:FindChild("B")}}
        journey.stages = {{name = "only", detours = {{travel = 1}}}}
        local ok, why = pcall(function() journey.lead = {nmae = "typo"} end)
        assert(not ok and why:find("key nmae: a field of test.Stage expected"), why)
        ok, why = pcall(function() journey.lead = {inner = {delay = "soon"}} end)
        assert(not ok and why:find("field delay"), why)
    )LUA",
                         "journey");
    ASSERT_TRUE(ran.ok) << ran.error;
    auto* journey = made->GetComponent<Journey>();
    EXPECT_EQ(journey->lead.name, "again");
    EXPECT_FLOAT_EQ(journey->lead.inner.delay, 4);
    // The lead was Ride before the script ran; Walk is the default of the freshly built leg.
    EXPECT_EQ(journey->lead.inner.travel, Travel::Walk);
    EXPECT_EQ(journey->lead.inner.stop.Get(), made->FindChild("B"));
    EXPECT_FALSE(journey->lead.inner.marker);
    ASSERT_EQ(journey->stages.size(), 1u);
    EXPECT_EQ(journey->stages[0].name, "only");
    ASSERT_EQ(journey->stages[0].detours.size(), 1u);
    EXPECT_EQ(journey->stages[0].detours[0].travel, Travel::Ride);

    std::string annotations = state.Annotations();
    // The record classes are matched as whole blocks with their line ends, which also fixes the
    // order of the fields to that of DescribeFields. An enumeration appears as an integer.
    for (const char* line : {"---@field lead test.Stage\n", "---@field stages test.Stage[]\n",
                             "---@class test.Stage\n---@field name string\n---@field inner test.Leg\n"
                             "---@field detours test.Leg[]\n",
                             "---@class test.Leg\n---@field delay number\n---@field travel integer\n"
                             "---@field stop engine.SceneObject|nil\n---@field marker engine.Image|nil\n"})
        EXPECT_NE(annotations.find(line), std::string::npos) << line;
    // A record is a table scripts make, not a global one.
    EXPECT_EQ(annotations.find("test.Leg = {}"), std::string::npos);
}

TEST_F(RegisteredComponentTest, ContentToolRefusesWrongRecordsWithTheFieldPath) {
    const std::string at = kRouteFile + ": object Route: test.Journey.";
    struct Case {
        const char* fields;
        std::string message;
    };
    // The path grows by one step for each record or list entered. In the fifth case two empty
    // stages, which are valid, come first, so the bad delay is at stages[2].inner.delay.
    for (const Case& c : {
             Case{R"({"lead": [1]})", at + "lead: expected an object with the fields of test.Stage"},
             Case{R"({"lead": {"nmae": "x"}})", at + "lead.nmae: no such field of test.Stage"},
             Case{R"({"stages": {"name": "x"}})", at + "stages: expected a list of record values"},
             Case{R"({"stages": [{}, {"inner": 3}]})", at + "stages[1].inner: expected an object with the fields of test.Leg"},
             Case{R"({"stages": [{}, {}, {"inner": {"delay": "soon"}}]})", at + "stages[2].inner.delay: expected a number"},
             Case{R"({"stages": [{"inner": {"travel": "Fly"}}]})",
                  at + "stages[0].inner.travel: unknown name Fly (expected one of Walk, Ride)"},
             Case{R"({"stages": [{"detours": [{}, {"stop": {"object": "z"}}]}]})",
                  at + "stages[0].detours[1].stop: refers to object id z"},
             Case{R"({"stages": [{}, {"inner": {"marker": {"object": "a"}}}]})",
                  at + "stages[1].inner.marker: object A has no engine.Image"},
         }) {
        EXPECT_EQ(Pack(c.fields, Journey::kTypeName), 1) << c.fields;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.fields << "\n" << err.str();
    }
}

}  // namespace
