// The guide: finding elements under registered panel roots, button copies that share the click
// event, and the looping drag demonstration of the hand, on stepped frames.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/EventTestSupport.h"
#include "framework/Startup.h"
#include "framework/ui/GUIDE.h"
#include "framework/ui/GuideAgents.h"

using engine::Color;
using engine::SceneObject;
using engine::Vector3;
using namespace Marrowby;

namespace {

// Checks the guide's helpers on small object trees and on a moving hand. Objects made by Root
// carry a GUIDE component, which enters them in the shared list GUIDE::roots that GetTrans, Search
// and Log work from. The lookup tests differ in how they treat inactive roots: GetTrans still
// finds them and Search does not. The button test taps a copy lying over its original, and the
// last test steps a GuideDragAgent that moves its hand through an IMGMove2.
class GuideTest : public uitest::TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        InitializeFramework();
    }
    SceneObject* Root(const std::string& name) {
        auto* o = SceneObject::Create(name, canvas->GetSceneObject());
        o->AddComponent<GUIDE>();
        return o;
    }
    testsupport::LogCapture logs;
};

TEST_F(GuideTest, GetTransLooksUnderTheRootWhoseWholeNameHeadsThePath) {
    SceneObject* main = Root("MainPanel");
    SceneObject* bag = Root("BagPanel");
    // "Main" is a prefix of "MainPanel", so a plain prefix match could pick the wrong root. The
    // name must be followed by a slash or the end of the path.
    SceneObject* mainShort = Root("Main");
    auto* list = SceneObject::Create("List", bag);
    auto* item = SceneObject::Create("Item1", list);
    auto* bottom = SceneObject::Create("Bottom", main);
    auto* btn = SceneObject::Create("BtnBag", bottom);
    EXPECT_EQ(GUIDE::roots.size(), 3u);
    EXPECT_EQ(GUIDE::GetTrans("BagPanel/List/Item1"), item);
    EXPECT_EQ(GUIDE::GetTrans("Shop/X"), nullptr);
    EXPECT_EQ(GUIDE::GetTrans("MainPanel/Bottom/BtnBag"), btn) << "not under the root 'Main'";
    EXPECT_EQ(GUIDE::GetTrans("Main/Bottom"), nullptr) << "'Main' has no child 'Bottom'";
    EXPECT_EQ(GUIDE::GetTrans("BagPanel"), bag) << "a root's own name";
    EXPECT_EQ(GUIDE::GetTrans("BagPanelX/List"), nullptr);
    EXPECT_EQ(GUIDE::GetTrans(""), nullptr);
    (void)mainShort;

    bag->SetActive(false);
    EXPECT_EQ(GUIDE::GetTrans("BagPanel/List/Item1"), item) << "inactive roots still count here";
    // Destroy takes effect in two stages: the lookup skips the root at once, but its entry leaves
    // the list during the next frame. That is why the count is read after Step, when it falls from
    // 3 to 2.
    engine::Destroy(bag);
    EXPECT_EQ(GUIDE::GetTrans("BagPanel/List/Item1"), nullptr) << "a destroyed root is skipped";
    GUIDE::Log();
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Info, "guide module ---> MainPanel"));
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Info, "guide module ---> BagPanel"));
    Step();
    EXPECT_EQ(GUIDE::roots.size(), 2u) << "it left the list when destroyed";
}

TEST_F(GuideTest, SearchFindsActiveRootsByNameAndChildrenByPathOrNumber) {
    SceneObject* bag = Root("BagPanel");
    SceneObject* children[3];
    for (int i = 0; i < 3; ++i) children[i] = SceneObject::Create("c" + std::to_string(i), bag);
    SceneObject::Create("Deep", children[1]);
    // With an empty path the number picks a child counted from 0, and -1 means the root itself.
    // With a path the number does not index further: "c1/Deep" with 0 gives Deep, which has no
    // children.
    EXPECT_EQ(GUIDE::Search("BagPanel", "", 2), children[2]);
    EXPECT_EQ(GUIDE::Search("BagPanel", "", -1), bag);
    EXPECT_EQ(GUIDE::Search("BagPanel", "", 3), nullptr) << "past the last child";
    EXPECT_EQ(GUIDE::Search("BagPanel", "c1/Deep", 0)->GetName(), "Deep");
    EXPECT_EQ(GUIDE::Search("Bag", "", -1), nullptr);
    bag->SetActive(false);
    EXPECT_EQ(GUIDE::Search("BagPanel", "", -1), nullptr) << "inactive roots are never found";
}

TEST_F(GuideTest, ACopiedButtonRunsTheOriginalsListenersAlsoLaterOnes) {
    auto* image = uitest::MakeImage(canvas->GetSceneObject(), {0, 0, 100, 100}, Color{1, 1, 1, 1});
    auto* original = image->GetSceneObject()->AddComponent<engine::Button>();
    int first = 0, later = 0;
    original->onClick->AddListener([&] { ++first; });
    engine::Button* copy = GUIDE::CopyButton(image->GetSceneObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->GetSceneObject()->GetParent(), canvas->GetSceneObject());
    EXPECT_EQ(copy->GetSceneObject()->localPosition, (Vector3{1, 1, 1}));
    EXPECT_EQ(copy->onClick, original->onClick) << "the very same event";
    // Added after the copy was made, this listener still runs on a tap of the copy, because both
    // buttons hold one event object. Copying the listeners instead would leave it at 0.
    original->onClick->AddListener([&] { ++later; });
    Step();
    Down({50, 50});
    Up({50, 50});
    EXPECT_EQ(first, 1) << "one tap, on the copy (drawn last)";
    EXPECT_EQ(later, 1);
    EXPECT_EQ(GUIDE::CopyButton(SceneObject::Create("plain")), nullptr);
}

TEST_F(GuideTest, ADragDemonstrationRestartsAtItsStartEverySecond) {
    auto* handObject = SceneObject::Create("hand", canvas->GetSceneObject());
    auto* hand = handObject->AddComponent<IMGMove2>();
    auto* agent = SceneObject::Create("agent")->AddComponent<GuideDragAgent>();
    agent->hand = hand;
    // The arguments are the start (0, 0, 0), the end (100, 0, 0) and one second. Thirty frames of
    // 1/60 s therefore reach x = 50, and 59 frames about 98.
    agent->Locate(0, 0, 0, 100, 0, 0, 1);
    EXPECT_EQ(handObject->GetPosition(), (Vector3{0, 0, 0}));
    Step(30, 1.0 / 60);
    EXPECT_NEAR(handObject->GetPosition().x, 50, 1e-3);
    Step(29, 1.0 / 60);
    EXPECT_GT(handObject->GetPosition().x, 95);
    // Sixty steps of 1/60 s in float add up to a hair under a second: the restart comes on
    // the 60th or 61st.
    Step(2, 1.0 / 60);
    // A restart on either of the two frames leaves the hand at 0 or one frame on, at 100/60 =
    // 1.67, so 2 is the bound. The same slack widens the next check to 2.
    EXPECT_LT(handObject->GetPosition().x, 2) << "back at the start after one second";
    Step(30, 1.0 / 60);
    EXPECT_NEAR(handObject->GetPosition().x, 50, 2) << "and moving again";

    agent->Locate(0, 0, 0, 40, 20, 0, 0);  // no time: held at the end, no endless restarts
    Step(3);
    EXPECT_EQ(handObject->GetPosition(), (Vector3{40, 20, 0}));
    agent->ShowHand(false);
    EXPECT_FALSE(handObject->ActiveSelf());
}

}  // namespace
