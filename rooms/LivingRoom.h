// The living room: the room of the playful need. Props answer a tap in a
// fixed chain (window, pillows, drawers, pot, camera, fish bowl, TV
// loudspeaker, light switch, photo frame), a ball on the second table can be
// picked up, thrown about under gravity and put back, and the tree opens the
// tree decoration and afterwards shows its saved picture. One of three tracks
// plays from 1 s after the room opens.
//
// What other layers may rely on:
// - `Img_Sofa` and `Prtcl_Music` (HUDSofaRoom) are built: the cat layer plays
//   on the sofa and, by stopping the music particle's actions, ends a dance.
// - A prop's running action is its cool-down; opacity 255 / 250 is a prop's
//   two-state switch (window up / down, drawer closed / open, light on / off,
//   loudspeaker on / off). The window's tag is its picture 1..9, the photo
//   cap's tag its variant 0..3.
// - The physics runs in the room's own space at 32 design units a metre; the
//   room owns the world and destroys it with itself.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

#include "common/GameCommon.h"
#include "pet/HUDLayerSofaRoom.h"

class Common_DirtView;
class HintAnimation;
class HUDLayer;
class ParticleSetup;
class Tree_DecorationView;
class UILayer;

class LivingRoom : public SceneBase, public HUDSofaRoom {
public:
    // A new scene holding one new LivingRoom.
    static Scene* createScene();
    CREATE_FUNC(LivingRoom)

    ~LivingRoom() override;
    // Draws nothing of its own; the children draw as usual.
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    // The physics step: the world by dt, then each moving ball node onto its body.
    void update(float dt) override;
    // Builds the room; false only when the layer set-up fails.
    bool init() override;
    // The back key does nothing here.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Switches input on: a lock pending in the scene this one replaced died with it.
    void onEnterTransitionDidFinish() override;
    // The tree decoration cannot be open once the room has gone.
    void onExitTransitionDidStart() override;
    // The tap chain: dirt, the cat, the props, the ball, the tree. Always claims the touch.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    // Pulls a held ball towards the finger and hides the top bar.
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // Shows the top bar; lets a held ball go (thrown, or back on the table).
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // Shows the saved tree picture at 0.4, 30 below the plain tree, in place of
    // it (the plain tree when there is no readable picture); the tree
    // decoration counts as closed afterwards.
    void change_Tree();
    // Replaces the music with "Music 1..3.mp3" (random), looping.
    void Start_Vocal(float dt = 0);
    // The fish's idle picker, every frame.
    void fish_Random_Anim(float dt);
    // The world with gravity (0, -9) m/s^2 and the four walls around the room.
    void initPhysics();
    // Opens the tree decoration over the room, as a tap on the tree does.
    void OpenTreeDecoration();

    // Operations nothing calls.
    void Tap_Sound();
    void Entry_Sound();

    UILayer* Ui_Layer = nullptr;
    ParticleSetup* Particle_Layer = nullptr;
    HUDLayer* Hud_Layer = nullptr;
    Common_DirtView* Dirt_Layer = nullptr;
    HintAnimation* Hint_Layer = nullptr;
    HintAnimation* Hint_Layer2 = nullptr;
    Tree_DecorationView* Tree_Layer = nullptr;
    Vec2 Touch_Pos;
    Vec2 Fish_Home = Vec2(434, 351);
    ParticleSystemQuad* Prtcl_Pillow = nullptr;
    ParticleSystemQuad* Prtcl_Fish_Bowl = nullptr;
    Sprite* Img_Bg = nullptr;
    Sprite* Img_Light_Switch = nullptr;
    Sprite* Img_Dark = nullptr;
    Sprite* Img_Window = nullptr;
    Sprite* Img_Tv = nullptr;
    Sprite* Img_Tv_Screen = nullptr;
    Sprite* Img_Speaker = nullptr;
    Sprite* Img_Speaker2 = nullptr;
    Sprite* Img_Table1_Shadow = nullptr;
    Sprite* Img_Table1 = nullptr;
    Sprite* Img_Table1_Drawer = nullptr;
    Sprite* Img_Pot = nullptr;
    Sprite* Img_Bowl_Back = nullptr;
    Sprite* Img_Bowl = nullptr;
    Sprite* Img_Table2_Shadow = nullptr;
    Sprite* Img_Table2 = nullptr;
    Sprite* Img_Table2_Drawer[2] = {};
    Sprite* Img_Camera = nullptr;
    Sprite* Img_Flash = nullptr;
    Sprite* Img_Table_Ball = nullptr;
    Sprite* Img_Photo_Frame = nullptr;
    Sprite* Img_Photo_Back = nullptr;
    Sprite* Img_Photo_Cat = nullptr;
    Sprite* Img_Photo_Cap = nullptr;
    Sprite* Img_Carpet = nullptr;
    Sprite* Img_Room_Tree = nullptr;
    Sprite* Img_Room_Tree_Shadow = nullptr;
    Sprite* Img_Decorated_Tree = nullptr;
    SkeletonAnimation* Fish_Skeleton = nullptr;
    unsigned int Camera_Sound_Id = 0;

    // ---- the ball ----
    // Declared before the world, so the world goes first.
    b2ContactListener Contact_Listener;
    std::unique_ptr<b2World> World;
    b2Body* Wall_Floor = nullptr;
    b2Body* Wall_Ceiling = nullptr;
    // The left wall, then the right wall.
    b2Body* Wall_Side[2] = {};
    Sprite* Img_Ball = nullptr;
    b2Body* Ball_Body = nullptr;
    b2BodyDef Ball_Body_Def;
    b2CircleShape Ball_Shape;
    b2FixtureDef Ball_Fixture_Def;
    b2MouseJoint* Mouse_Joint = nullptr;

protected:
    LivingRoom() = default;

private:
    void buildProps();
    void startPropLoops();
    void buildFish();
    void buildBall();
    void showFirstVisitHint();
    void listen();

    // The tap chain, each returning whether it ended the handling.
    bool sceneChangeOnItsWay() const;
    bool touchOnCat() const;
    bool tapProps();
    bool pickUpBall();
    void tapTree();

    void tapWindow(Sprite* window);
    void tapPillow(Sprite* pillow);
    void tapDrawer(Sprite* drawer);
    void tapPot(Sprite* pot);
    void tapCamera(Sprite* camera);
    void tapBowl(Sprite* bowl);
    void tapSpeaker();
    void tapLightSwitch(Sprite* lightSwitch);
    void swingPhotoFrame(Sprite* frame);
    void toggleMusic();
    void startDance();
    void endDance();
    void releaseBall();

    void refuse();
    void cheer(int which);
    void catPlays(const std::string& animation);
    bool holds(Node* node) const;
    static bool idle(Node* node);
};
