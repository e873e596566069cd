// What every hit test relies on: a node scaled to 0 is untappable (its empty
// box holds no point, and a point converted into a collapsed popup lands
// nowhere), a touch the system cancels ends like a lifted finger, and a
// scene replaced while an input lock is pending does not leave the next one
// without input.
#include <gtest/gtest.h>

#include "app/LevelScreen.h"
#include "app/MainScreen.h"
#include "app/Tutorial.h"
#include "pet/ExitPopUp.h"
#include "pet/HUDLayer.h"
#include "pet/UILayer.h"
#include "common/RoomLayers.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// A room of the home reduced to its top bar.
class BarRoom : public Layer {
public:
    CREATE_FUNC(BarRoom)
    bool init() override
    {
        if (!Layer::init())
            return false;
        Ui_Layer = UILayer::create();
        addChild(Ui_Layer, 100);
        return true;
    }
    UILayer* Ui_Layer = nullptr;
};

class HiddenAndCancelled : public ScreensTest {
protected:
    int effects(const std::string& file) { return audioLog().effectsPlayed(file); }
};

TEST_F(HiddenAndCancelled, AButtonScaledToZeroTakesNoTapOnItsAnchor)
{
    {
        SCOPED_TRACE("title play");
        run(MainScreen::createScene());
        advanceSeconds(4.1);
        MainScreen* title = topLayer<MainScreen>();
        title->Btn_Play->setScale(0);
        tap(title->Btn_Play->getPosition());
        advanceSeconds(0.6);
        EXPECT_EQ(effects("particle 1.mp3"), 0);
        EXPECT_EQ(scenesOf<LevelScreen>(), 0);
    }
    {
        SCOPED_TRACE("level screen play");
        run(LevelScreen::createScene());
        advanceSeconds(2.1);
        LevelScreen* level = topLayer<LevelScreen>();
        level->Btn_Play->setScale(0);
        tap(level->Btn_Play->getPosition());
        advanceSeconds(0.6);
        EXPECT_EQ(effects("particle 1.mp3"), 0);
        EXPECT_EQ(scenesOf<Tutorial>(), 0);
    }
    {
        SCOPED_TRACE("top bar home");
        Scene* scene = Scene::create();
        BarRoom* room = BarRoom::create();
        scene->addChild(room);
        run(scene);
        advance(3);
        room->Ui_Layer->Btn_Home->setScale(0);
        tap(room->Ui_Layer->Btn_Home->getPosition());
        advanceSeconds(0.3);
        EXPECT_EQ(plumtuft::test::findByType<ExitPopUp>(room), nullptr);
        // The same button at its size opens the popup: the tap itself was good.
        room->Ui_Layer->Btn_Home->setScale(1);
        tap(room->Ui_Layer->Btn_Home->getPosition());
        advanceSeconds(0.3);
        ExitPopUp* popup = plumtuft::test::findByType<ExitPopUp>(room);
        ASSERT_NE(popup, nullptr);

        SCOPED_TRACE("exit popup yes");
        popup->Btn_Yes->setScale(0);
        tap(popup->Popup_Panel->convertToWorldSpace(popup->Btn_Yes->getPosition()));
        advanceSeconds(0.6);
        EXPECT_EQ(effects("Tap Button.mp3"), 0);
        EXPECT_EQ(scenesOf<LevelScreen>(), 1) << "only the level screen of the case above";
    }
}

// A popup that opens from scale 0, with a button whose box holds the popup's
// own origin: while the popup is collapsed a tap anywhere must miss it.
class OpeningPopup : public Layer {
public:
    CREATE_FUNC(OpeningPopup)
    bool init() override
    {
        if (!Layer::init())
            return false;
        Button = Sprite::create();
        Button->setContentSize(Size(120, 80));
        Button->setPosition(Vec2(0, 0)); // centred on the popup's origin
        addChild(Button);
        setPosition(Vec2(512, 384));
        setScale(0);
        runAction(ScaleTo::create(0.5f, 1));
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* touch, Event*) {
            if (boxHoldsPoint(Button->getBoundingBox(), convertTouchToNodeSpace(touch)))
                ++Hits;
            return true;
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
        return true;
    }
    Sprite* Button = nullptr;
    int Hits = 0;
};

TEST_F(HiddenAndCancelled, ATapIntoAPopupStillAtScaleZeroHitsNothing)
{
    Scene* scene = Scene::create();
    OpeningPopup* popup = OpeningPopup::create();
    scene->addChild(popup);
    run(scene);
    popup->stopAllActions();
    popup->setScale(0);
    for (Vec2 p : {Vec2(100, 100), Vec2(512, 384), Vec2(0, 0), Vec2(1000, 700)})
        tap(p);
    EXPECT_EQ(popup->Hits, 0) << "a collapsed popup has no space to convert into";
    Vec2 inside = popup->convertToNodeSpace(Vec2(300, 300));
    EXPECT_FALSE(boxHoldsPoint(Rect(-1e9f, -1e9f, 2e9f, 2e9f), inside));

    // Half open, the button answers where it is drawn, and only there.
    popup->setScale(0.5f);
    tap(popup->convertToWorldSpace(Vec2(50, 30)));
    EXPECT_EQ(popup->Hits, 1);
    tap(popup->convertToWorldSpace(Vec2(70, 0)));
    EXPECT_EQ(popup->Hits, 1);
}

TEST_F(HiddenAndCancelled, ACancelledTouchEndsLikeALiftedFingerOnEveryLandedScreen)
{
    struct Case {
        const char* name;
        std::function<Scene*()> make;
        double settle;
    } cases[] = {
        {"title", [] { return MainScreen::createScene(); }, 4.1},
        {"level screen", [] { return LevelScreen::createScene(); }, 2.1},
        {"tutorial", [] { return Tutorial::createScene(); }, 1.5},
        {"top bar",
         [] {
             Scene* scene = Scene::create();
             scene->addChild(BarRoom::create());
             return scene;
         },
         0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.make());
        advanceSeconds(c.settle);
        int before = logCount("Vec2(POSX*");
        touchDown(Vec2(700, 20));
        advance();
        touchCancel(Vec2(700, 20));
        advance();
        EXPECT_EQ(logCount("Vec2(POSX*"), before + 1) << "the end handler ran once";
    }
}

TEST_F(HiddenAndCancelled, ACancelledDragDropsTheCatAsALiftedFingerWould)
{
    Scene* scene = Scene::create();
    Layer* room = Layer::create();
    scene->addChild(room);
    run(scene);
    auto* hud = new HUDLayer();
    hud->init();
    hud->autorelease();
    room->addChild(hud, 5);
    advance();
    CurrentState = "hungry";
    Vec2 onCat = hud->Cat_Skeleton->getPosition() + Vec2(0, 150);
    touchDown(onCat);
    advance();
    ASSERT_EQ(hud->Touch_State, 1);
    touchMove(onCat + Vec2(100, 100));
    advance();
    ASSERT_EQ(hud->Touch_State, 2);
    EXPECT_EQ(CurrentState, "hang");
    touchCancel(onCat + Vec2(100, 100));
    advance();
    EXPECT_EQ(hud->Touch_State, 0) << "not left hanging from a finger that is gone";
    EXPECT_EQ(CurrentState, "hungry");
    advanceSeconds(1.1);
    EXPECT_FLOAT_EQ(hud->Cat_Skeleton->getPositionY(), hud->Floor_Y);
}

// A scene that locks input and ends the lock by a one-shot on one of its own nodes.
class LockingScene : public Layer {
public:
    CREATE_FUNC(LockingScene)
    bool init() override
    {
        if (!Layer::init())
            return false;
        getEventDispatcher()->setEnabled(false);
        scheduleOnce([](float) { Director::getInstance()->getEventDispatcher()->setEnabled(true); }, 1.0f,
                     "lock.end");
        return true;
    }
};

// What every room of the home does when it starts.
class StartingRoom : public Layer {
public:
    CREATE_FUNC(StartingRoom)
    void onEnterTransitionDidFinish() override
    {
        Layer::onEnterTransitionDidFinish();
        SwitchInputOnAtStart();
    }
};

TEST_F(HiddenAndCancelled, ARoomGetsInputAfterAReplaceThatLeftALockPending)
{
    Scene* locked = Scene::create();
    locked->addChild(LockingScene::create());
    run(locked);
    advanceSeconds(0.2);
    ASSERT_FALSE(dispatcher()->isEnabled());
    Scene* next = Scene::create();
    next->addChild(StartingRoom::create());
    director()->replaceScene(next); // no transition: the lock's one-shot goes with its scene
    advance();
    EXPECT_TRUE(dispatcher()->isEnabled());
    advanceSeconds(1.5);
    EXPECT_TRUE(dispatcher()->isEnabled());
}

TEST_F(HiddenAndCancelled, TheLevelScreenKeepsInputOffUntilItsOwnStep)
{
    Scene* locked = Scene::create();
    locked->addChild(LockingScene::create());
    run(locked);
    advanceSeconds(0.2);
    director()->replaceScene(LevelScreen::createScene());
    advance();
    EXPECT_FALSE(dispatcher()->isEnabled()) << "the director does not switch input on";
    advanceSeconds(0.9);
    EXPECT_FALSE(dispatcher()->isEnabled());
    advanceSeconds(0.2);
    EXPECT_TRUE(dispatcher()->isEnabled()) << "the level screen's step 1 s after it starts";
}

} // namespace
} // namespace screens_test
