// The more-apps button: it shows the host's picture once the host allows it
// and the file exists, and a tap on it calls the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/GameCommon.h"
#include "harness/harness.h"
#include "pet/MoreAppBTNCommon.h"
#include "platform/jni/jni_helper.h"

using plumtuft::test::HarnessTest;

namespace {

// Puts the more-apps button in a scene above an empty layer and drives it through two globals, the
// host's permission and the picture's path. The button polls each frame until the permission is
// given and the file exists, then shows the picture and stops polling. A recording host backend
// takes the place of the real one, so tests compare the exact calls in their order. Tests that
// look at a later tap clear the calls made at start-up first.
class MoreAppTest : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        // The permission and the path are globals, so a value left by another test would decide
        // when the button shows.
        ResetGlobalsForTest();
        // Must be in place before the button is created, or the calls it makes while starting
        // would be missed.
        lumen::setHostBackend([this](const lumen::HostCall& call) {
            hostCalls.push_back(call.className + "." + call.method + call.signature);
            return true;
        });
        Scene* scene = Scene::create();
        below = Layer::create();
        scene->addChild(below);
        button = MoreAppBTNCommon::create();
        // In front of the layer below, so the button is offered a touch first.
        scene->addChild(button, 10);
        run(scene);
    }

    void TearDown() override
    {
        // The backend captures this fixture, so it has to go before the fixture does.
        lumen::setHostBackend(nullptr);
        HarnessTest::TearDown();
        ResetGlobalsForTest();
    }

    // The host's downloaded picture: a 4 x 4 PNG in the writable directory.
    std::string writePicture(const std::string& name = "more_apps.png")
    {
        std::string path = writableDir() + name;
        // copy_file fails if the target already exists, so a test can write a given name only
        // once.
        std::filesystem::copy_file(std::string(PLUMTUFT_TEST_DATA) + "/dot_4x4.png", path);
        return path;
    }

    // True while the button's per-frame update is scheduled, which is how it waits for the file
    // and the permission.
    bool polling() const { return director()->getScheduler()->isUpdateScheduled(button); }

    Layer* below = nullptr;
    MoreAppBTNCommon* button = nullptr;
    std::vector<std::string> hostCalls;
};

TEST_F(MoreAppTest, StartsHiddenParkedAndEmpty)
{
    Sprite* picture = button->Img_More_Btn;
    EXPECT_FALSE(picture->isVisible());
    EXPECT_EQ(picture->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(picture->getLocalZOrder(), 20);
    EXPECT_EQ(picture->getContentSize(), Size(0, 0));
    EXPECT_TRUE(polling());
    EXPECT_EQ(logCount("More download c++ called"), 1);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"org/lumen/cpp/AppActivity.mainScreenFalse()V",
                                                   "org/lumen/cpp/AppActivity.hideMore()V"}));
}

TEST_F(MoreAppTest, NeverShowsWithoutTheHostsPermissionEvenWithTheFile)
{
    MoreAppPath = writePicture();
    advance(30);
    EXPECT_FALSE(button->Img_More_Btn->isVisible());
    EXPECT_TRUE(polling());
}

TEST_F(MoreAppTest, ShowsOnTheFirstFrameAfterTheFileExists)
{
    isMoreAppShowFromService = true;
    // The path alone is not enough: ten frames pass with permission and path but no file.
    MoreAppPath = writableDir() + "more_apps.png";
    advance(10);
    EXPECT_FALSE(button->Img_More_Btn->isVisible()) << "no file yet";
    writePicture();
    advance(1);
    EXPECT_TRUE(button->Img_More_Btn->isVisible());
    EXPECT_FALSE(polling()) << "stops polling for good";
}

TEST_F(MoreAppTest, ShowsOnTheFirstFrameAfterTheHostAllowsIt)
{
    // The same wait the other way round: the file is there first and the permission comes last.
    MoreAppPath = writePicture();
    advance(5);
    isMoreAppShowFromService = true;
    advance(1);
    EXPECT_TRUE(button->Img_More_Btn->isVisible());
}

TEST_F(MoreAppTest, LoadsExactlyTheHostsFileAtItsSize)
{
    MoreAppPath = writePicture();
    isMoreAppShowFromService = true;
    advance(1);
    EXPECT_EQ(button->Img_More_Btn->getFileName(), MoreAppPath);
    EXPECT_EQ(button->Img_More_Btn->getContentSize(), Size(4, 4));
}

TEST_F(MoreAppTest, AnEmptyPathLoadsNothing)
{
    isMoreAppShowFromService = true;
    advance(5);
    EXPECT_FALSE(button->Img_More_Btn->isVisible());
    EXPECT_EQ(button->Img_More_Btn->getContentSize(), Size(0, 0));
}

TEST_F(MoreAppTest, AShownButtonStaysShown)
{
    MoreAppPath = writePicture();
    isMoreAppShowFromService = true;
    advance(1);
    // Taking both conditions away changes nothing, because polling ended when the button was
    // shown.
    isMoreAppShowFromService = false;
    MoreAppPath.clear();
    advance(5);
    EXPECT_TRUE(button->Img_More_Btn->isVisible());
}

TEST_F(MoreAppTest, ATapOnTheShownButtonCallsTheHost)
{
    MoreAppPath = writePicture();
    isMoreAppShowFromService = true;
    advance(1);
    // Brings the button back from its parking place; the 4 x 4 picture at scale 10 is 40 x 40, so
    // the tap, 5 units off its centre on each axis, lands on it.
    button->Img_More_Btn->setPosition(Vec2(500, 400));
    button->Img_More_Btn->setScale(10);
    hostCalls.clear();
    tap(Vec2(505, 395));
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"org/lumen/cpp/AppActivity.MoreAppBTNOnClickListenerF()V"}));
    EXPECT_EQ(logCount("imgMoreAppBTN Touch"), 1);
}

TEST_F(MoreAppTest, ATapElsewhereOnlyStoresThePointAndReachesTheLayersBelow)
{
    // Counts the touches that get past the button; one shows that the button did not swallow the
    // tap.
    int belowTouches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&belowTouches](Touch*, Event*) {
        ++belowTouches;
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    hostCalls.clear();
    tap(Vec2(200, 300));
    EXPECT_TRUE(hostCalls.empty());
    EXPECT_EQ(button->Touch_Pos, Vec2(200, 300));
    EXPECT_EQ(belowTouches, 1);
}

} // namespace
