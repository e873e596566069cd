/*
 * Builds one room from a table of sprites, runs a physics world with a single movable ball, and
 * turns touches into animations, sounds and saved settings. Each handler stores the finger in
 * Touch_Pos, and the tap chain compares that point with bounding boxes to find what was hit. State
 * sits on the nodes themselves: a running action blocks a prop, and its opacity or tag remembers
 * what it shows. A mouse joint exists from pickUpBall() to releaseBall() and marks the ball as
 * held, while update() carries the body's position over to its sprite. The cat's responses go
 * through Hud_Layer, and need() decides whether it plays along or refuses.
 */
#include "rooms/LivingRoom.h"

#include <cstdio>
#include <variant>

#include "common/TouchBinding.h"
#include "pet/Common_DirtView.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"
#include "common/RoomLayers.h"
#include "rooms/RoomWindow.h"
#include "rooms/Tree_DecorationView.h"

namespace {

constexpr float kPixelsPerMetre = 32.0f;
// Parks a node out of sight without hiding or removing it: the pillow particles before their first
// burst, the hint once the tree is opened.
constexpr float kFarAway = 100000;
constexpr int kBusyTag = 10;   // a ball node with this tag follows its body
constexpr int kTreeZ = 10000;
constexpr int kPopupTag = 2373;
// Both values are almost opaque, so a prop can carry its state in its opacity without looking
// different.
constexpr uint8_t kOn = 255;   // the two-state switch of a prop
constexpr uint8_t kOff = 250;
constexpr int kWindowPictures = 9;
constexpr int kCaps = 3;
constexpr int kFurs = 9;
constexpr float kCatBoxY = 180;
constexpr float kDanceSeconds = 10;

UserDefault* store()
{
    return UserDefault::getInstance();
}

// Read from the store at each call, so a change counts from the next tap. Below 2 the cat refuses;
// from 2 up it cheers or dances. A key that was never written reads 0 and so refuses.
int need()
{
    return store()->getIntegerForKey("PopupFlag");
}

void playEffect(const std::string& file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Box2D works in metres and the sprites in design units, so positions pass through here on the way
// in and through toDesign() on the way out. 320 units become 10 m.
b2Vec2 toMetres(const Vec2& p)
{
    return b2Vec2(p.x / kPixelsPerMetre, p.y / kPixelsPerMetre);
}

Vec2 toDesign(const b2Vec2& p)
{
    return Vec2(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre);
}

// The user data is an integer holding a Node pointer, written in buildBall(). A body without one
// gives null, which callers must test. The body does not own the node.
Node* nodeOf(b2Body* body)
{
    return reinterpret_cast<Node*>(body->GetUserData().pointer);
}

// A stored value outside lo..hi reads as `otherwise`.
int within(int value, int lo, int hi, int otherwise)
{
    return value < lo || value > hi ? otherwise : value;
}

// The cat's fur for its photo: the saved skin when it is one of the nine, else 1.
int photoFur()
{
    return within(store()->getIntegerForKey("Character_Dressup_Item4"), 1, kFurs, 1);
}

// Fur runs 1..9 and pose 1..4, so the longest name has 35 characters and fits the buffer with its
// end mark.
std::string photoCat(int fur, int pose)
{
    char name[64];
    std::snprintf(name, sizeof name, "Lv_Room_Char_Photo_Frame_Cat%d_%d.png", fur, pose);
    return name;
}

// Returns a fresh action on each call: stopping the music discards the running loop, so switching
// it on again needs a new one.
Action* speakerLoop()
{
    std::vector<std::string> frames;
    for (int i = 1; i <= 5; ++i)
        frames.push_back(getFormatedString("Lv_Room_Tv_Speaker%d.png", i));
    return RepeatForever::create(Animate::create(FrameAnimation::createWithFiles(frames, 0.2f)));
}

} // namespace

Scene* LivingRoom::createScene()
{
    return MakeScene<LivingRoom>();
}

// Joints and bodies go with the world (the unique pointer); nothing else holds them.
LivingRoom::~LivingRoom() = default;

void LivingRoom::draw(Renderer*, const AffineTransform&) {}

// The order of the steps matters. The hint and the tree need the shared layers, the loops need the
// props, and buildBall() needs both the world and the table ball's position. change_Tree() comes
// after buildProps() because it places its picture by the plain tree.
bool LivingRoom::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft: LivingRoom");

    Which_Level = 3;
    AddSharedLayers(this, {{&Ui_Layer, 100}});
    islevelcreated = 1;
    AddSharedLayers(this, {
        {&Particle_Layer, 1000},
        {&Hud_Layer, 5},
        {&Dirt_Layer, 4},
        {&Hint_Layer, 100000},
        {&Hint_Layer2, 10000},
    });
    showFirstVisitHint();

    buildProps();
    startPropLoops();
    initPhysics();
    buildBall();
    change_Tree();

    scheduleOnce(schedule_selector(LivingRoom::Start_Vocal), 1);
    schedule(schedule_selector(LivingRoom::fish_Random_Anim));
    listen();
    scheduleUpdate();

    SqueezeRoom(this, Img_Bg, 1.3f * DesignScaleX());
    return true;
}

// isVisitedLiving is set as soon as the hint has been shown, so later rooms skip it for as long as
// that flag keeps its value.
void LivingRoom::showFirstVisitHint()
{
    if (isVisitedLiving != 0)
        return;
    Hint_Layer->BlinkHint(Vec2(814, 441), 100000);
    Hint_Layer->Img_Indicator->setScale(0.5f);
    Hint_Layer->Img_Indicator->setRotation(45);
    isVisitedLiving = 1;
}

// ---- layout ----------------------------------------------------------------------

void LivingRoom::buildProps()
{
    // A first run has nothing stored and reads 0, which lies outside 1..9 and so gives picture 1.
    const int window = within(store()->getIntegerForKey("Lv_Room_Window"), 1, kWindowPictures, 1);
    // Here 0 is a valid value: no photo taken yet. The first camera tap then moves on to cap 1.
    const int cap = within(store()->getIntegerForKey("Lv_Room_Char_Photo"), 0, kCaps, 0);

    // A particle system among the props; a stopped one waits to be restarted.
    struct ParticleRow {
        // The address of the member that receives the new system, so one loop can fill many
        // different members.
        ParticleSystemQuad** out;
        const char* file;
        Vec2 position;
        int z;
        bool stopped;
    };
    // A prop on the room or on an earlier prop, or a particle system.
    struct RoomRow {
        std::variant<PropRow, ParticleRow> item;
        // Points at the member, not at the sprite: while the table is being written the parent
        // does not exist yet and the member is still null. It is read in the loop below, so a
        // parent's row must stand before its children's rows.
        Sprite** parent = nullptr;  // null: the room
    };
    const Vec2 bottom(0.5f, 0);
    const Vec2 top(0.5f, 1);
    // A particle row has no edge field, so the shift to the right edge is worked out beforehand.
    const Vec2 musicAt = EdgePosition(Vec2(936, 280), PropEdge::Right);
    // Rows are built from top to bottom, and siblings with equal z are drawn in the order they
    // were added. Moving a row can therefore change what covers what: the shadow comes first, then
    // the table, its drawer and the pot.
    const RoomRow rows[] = {
        {PropRow{&Img_Bg, "LV_Room_Bg.png", {512, 384}}},
        {PropRow{&Img_Light_Switch, "LV_Room_Light_Switch_On.png", {75, 600}}},
        {PropRow{&Img_Sofa[0], "Lv_Room_Sofa1.png", {210, 166}, PropEdge::Left, 1, 1, bottom}},
        {PropRow{&Img_Sofa[1], "Lv_Room_Sofa1_Pillow.png", {114, 281}, PropEdge::Left, 1}},
        {PropRow{&Img_Sofa[2], "Lv_Room_Sofa1_Pillow.png", {270, 281}, PropEdge::Left, 1}},
        {ParticleRow{&Prtcl_Pillow, "Prtcl_Lv_Room_Pillow.plist", {kFarAway, kFarAway}, 4, true}},
        {PropRow{&Img_Window, getFormatedString("Lv_Room_Window%d.png", window), {687, 563}}},
        {PropRow{&Img_Tv, "Lv_Room_Tv.png", {935, 275}, PropEdge::Right}},
        {PropRow{&Img_Tv_Screen, "Lv_Room_Tv_Screen.png", {107, 233}}, &Img_Tv},
        {PropRow{&Img_Speaker, "Lv_Room_Tv_Speaker1.png", {937, 285}, PropEdge::Right, 0, 0.8f}},
        {PropRow{&Img_Speaker2, "Lv_Room_Tv_Speaker6.png", {950, 282}, PropEdge::Right, 0, 0.85f}},
        {ParticleRow{&Prtcl_Music, "Music_Particle.plist", musicAt, 0, false}},
        {PropRow{&Img_Table1_Shadow, "Lv_Room_Table1_Shadow.png", {470, 215}, PropEdge::None, 0, 0.8f}},
        {PropRow{&Img_Table1, "Lv_Room_Table1.png", {465, 265}, PropEdge::None, 0, 0.8f}},
        {PropRow{&Img_Table1_Drawer, "Lv_Room_Table1_Close_Box.png", {466, 278}, PropEdge::None, 0, 0.8f}},
        {PropRow{&Img_Pot, "Lv_Room_Table1_Pot.png", {515, 365}}},
        {PropRow{&Img_Bowl_Back, "Lv_Room_Table1_FishPot_Part2.png", {431, 405}}},
        {PropRow{&Img_Bowl, "Lv_Room_Table1_FishPot_Part1.png", {430, 360}, PropEdge::None, 2}},
        {ParticleRow{&Prtcl_Fish_Bowl, "Prtcl_Lv_Room_Fish_Pot.plist", {430, 400}, 2, true}},
        {PropRow{&Img_Table2_Shadow, "Lv_Room_Table2_Shadow.png", {620, 215}, PropEdge::None, 0, 0.8f}},
        {PropRow{&Img_Table2, "Lv_Room_Table2.png", {625, 260}, PropEdge::None, 0, 0.8f}},
        {PropRow{&Img_Table2_Drawer[0], "Lv_Room_Table2_Close_Box.png", {600, 265}, PropEdge::None, 0, 0.8f}},
        {PropRow{&Img_Table2_Drawer[1], "Lv_Room_Table2_Close_Box.png", {655, 265}, PropEdge::None, 0, 0.8f}},
        {PropRow{&Img_Table_Ball, "Lv_Room_Table2_Ball.png", {585, 315}}},
        {PropRow{&Img_Camera, "Lv_Room_Table2_Camera.png", {650, 315}}},
        {PropRow{&Img_Flash, "Lv_Room_Table2_Flash.png", Vec2::ZERO, PropEdge::None, 0, 0}, &Img_Camera},
        {PropRow{&Img_Photo_Frame, "Lv_Room_Char_Photo_Frame.png", {295, 725}, PropEdge::None, 0, 1, top}},
        {PropRow{&Img_Photo_Back, "Lv_Room_Char_Photo_Frame_Back.png", {130, 100}, PropEdge::None, -1}, &Img_Photo_Frame},
        {PropRow{&Img_Photo_Cat, photoCat(photoFur(), 1), {101, 80}, PropEdge::None, -1}, &Img_Photo_Frame},
        {PropRow{&Img_Photo_Cap, "Lv_Room_Char_Photo_Frame_Cap1.png", {113, 135}, PropEdge::None, -1}, &Img_Photo_Frame},
        {PropRow{&Img_Carpet, "Lv_Room_Carpet1.png", {510, 110}}},
        {PropRow{&Img_Room_Tree, "Lv_Room_Tree.png", {770, 330}}},
        {PropRow{&Img_Room_Tree_Shadow, "character-shadow.png", {775, 189}, PropEdge::None, 0, 0.8f}},
        {PropRow{&Img_Dark, "PopUp_Bg.png", {512, 384}, PropEdge::None, 1000, 1.5f}},
    };
    for (const RoomRow& row : rows) {
        // get_if gives null for a prop row, so the std::get in the other branch finds the type it
        // asks for and cannot throw.
        if (const auto* particle = std::get_if<ParticleRow>(&row.item))
            *particle->out = AddParticle(this, particle->file, particle->position, particle->stopped, false, particle->z);
        else
            MakeProp(row.parent ? static_cast<Node*>(*row.parent) : this, std::get<PropRow>(row.item));
    }

    Img_Window->setTag(window);
    Img_Window->setOpacity(kOn);
    Img_Tv_Screen->setVisible(false);
    Img_Speaker->setOpacity(kOn);
    // The centre depends on the size of the camera picture, known once that sprite exists, so the
    // row above holds zero. The flash has scale 0 and stays unseen until tapCamera() blows it up.
    Img_Flash->setPosition(Vec2(Img_Camera->getContentSize().width / 2, Img_Camera->getContentSize().height / 2));
    Img_Photo_Cap->setVisible(false);
    // The saved cap is remembered but not shown. With 2 stored, the photo starts bare and the
    // first camera tap shows cap 3.
    Img_Photo_Cap->setTag(cap);
    Img_Dark->setVisible(false);
    // 200 of 255 dims the room but leaves it visible while the light is off.
    Img_Dark->setOpacity(200);
    buildFish();
}

// When the skeleton cannot be made, Fish_Skeleton stays null and the room works without a fish;
// code that uses it must keep testing for that.
void LivingRoom::buildFish()
{
    Fish_Skeleton = createSkeletonAnimation(this, "Fish 6.json", "Fish 6.atlas", 1, Fish_Home, 1);
    if (!Fish_Skeleton)
        return;
    Fish_Skeleton->setScale(0.3f);
    for (Slot& slot : Fish_Skeleton->getSkeleton()->getSlots()) {
        // Changes alpha alone, so each slot keeps its own tint while the fish turns translucent.
        Color4F colour = slot.getColor();
        colour.a = 0.7f;
        slot.setColor(colour);
    }
}

// The TV flickers now and then (the pause drawn once) and the loudspeaker pulses.
void LivingRoom::startPropLoops()
{
    // With random01() at 0.5 the pause is 4 s. The same value serves each round until the room is
    // built again.
    const float pause = 3 + 2 * random01();
    // Hide ends each round, so the screen is out of sight during the next pause whatever state the
    // blinking left it in.
    Img_Tv_Screen->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(pause), Blink::create(0.7f, 3), Hide::create())));
    Img_Speaker->runAction(speakerLoop());
}

void LivingRoom::listen()
{
    AddBackKey();
    EnableBackKeyAfter(2);
    // A cancelled touch lets the ball go like a lifted finger: else the joint
    // would pull on and the top bar stay hidden until some later touch ends.
    BindTouches(this, false);
}

void LivingRoom::onEnterTransitionDidFinish()
{
    SceneBase::onEnterTransitionDidFinish();
    SwitchInputOnAtStart();
}

// A tree tap and a room change in one frame would otherwise leave the flag
// set, keeping the bubble and the idle picker quiet in every room after.
void LivingRoom::onExitTransitionDidStart()
{
    Layer::onExitTransitionDidStart();
    IstreeViewOpened = false;
}

void LivingRoom::onKeyReleased(EventKeyboard::KeyCode, Event*) {}





void LivingRoom::Tap_Sound()
{
    playEffect("otherbutton.mp3");
}

void LivingRoom::Entry_Sound()
{
    playEffect("");
}

// ---- the tree picture and the music ------------------------------------------

void LivingRoom::change_Tree()
{
    Hud_Layer->setDressup();
    Hud_Layer->Eye_Rotation_End();
    const std::string path = Tree_DecorationView::PicturePath();
    if (FileUtils::getInstance()->isFileExist(path)) {
        if (Img_Decorated_Tree) {
            Img_Decorated_Tree->removeFromParent();
            // The room held the sprite as its child, so after the removal this pointer must not be
            // used again.
            Img_Decorated_Tree = nullptr;
        }
        Texture2D* picture = Director::getInstance()->getTextureCache()->addImage(path);
        if (picture->isPlaceholder()) {
            log("Tree picture unreadable; the plain tree stays");
            // An earlier call may have hidden the plain tree, so it has to be brought back here.
            Img_Room_Tree->setVisible(true);
        } else {
            Img_Decorated_Tree = Sprite::createWithTexture(picture);
            Img_Decorated_Tree->setScale(0.4f * DesignScaleX(), 0.4f * DesignScaleY());
            addChild(Img_Decorated_Tree, 0);
            Img_Decorated_Tree->setPosition(Img_Room_Tree->getPosition() - Vec2(0, 30));
            // The hidden tree still takes the taps: holds() looks at the bounding box and not at
            // visibility, and tapTree() tests this sprite whichever picture is shown.
            Img_Room_Tree->setVisible(false);
        }
    }
    IstreeViewOpened = false;
}

// Runs from the scheduler and directly from toggleMusic(). It stops the current track first, so it
// also replaces the quieter loop started by a switch-off. A random value of 5 leaves 2 after % 3
// and picks track 3.
void LivingRoom::Start_Vocal(float)
{
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->stopBackgroundMusic();
    audio->playBackgroundMusic(getFormatedString("Music %d.mp3", 1 + int(randomU32() % 3)), true);
    if (effects == 0)
        audio->setEffectsVolume(0);
}

void LivingRoom::fish_Random_Anim(float)
{
    // An action on the fish means that its last idle is still being timed or that it is leaping
    // from the bowl; either way it is left alone.
    if (!Fish_Skeleton || Fish_Skeleton->getNumberOfRunningActions() > 0)
        return;
    Fish_Skeleton->clearTracks();
    Fish_Skeleton->setAnimation(1, (randomU32() & 1) == 0 ? "Idle_EB" : "Idle", true);
    // The delay is a pure timer that holds off the next pick. It lasts twice the length of "Idle"
    // even when "Idle_EB" was chosen: 2 s of "Idle" would give 4 s.
    Fish_Skeleton->runAction(DelayTime::create(2 * GetAnimationDuration(Fish_Skeleton, "Idle")));
}

// ---- the tap chain -------------------------------------------------------------

bool LivingRoom::onTouchesBegan(Touch* touch, Event*)
{
    // Must come first: the tests below read Touch_Pos instead of taking the touch as an argument.
    Touch_Pos = convertTouchToNodeSpace(touch);
    if (sceneChangeOnItsWay())
        return true;
    if (Dirt_Layer->CleanDirtAt(Touch_Pos))
        return true;
    if (touchOnCat())
        return true;
    // A false result does not mean that nothing happened. Most props act and still let the touch
    // go on to the ball and the tree, so overlapping targets can both respond.
    if (tapProps())
        return true;
    if (pickUpBall())
        return true;
    tapTree();
    return true;
}

// A running action on either button is taken as a change under way; the touch is then claimed but
// does nothing.
bool LivingRoom::sceneChangeOnItsWay() const
{
    return !idle(Ui_Layer->Btn_Hospital) || !idle(Ui_Layer->Btn_Mini);
}

// The cat layer answers taps on the cat's upper body itself.
bool LivingRoom::touchOnCat() const
{
    const Vec2 cat = Hud_Layer->Cat_Skeleton->getPosition();
    // The box is 200 wide, centred on the cat, and 250 high from its position upwards. With the
    // cat at (500, 150), a touch at (550, 200) belongs to it, while (550, 170) falls below the
    // limit of 180 and goes on to the room.
    return boxHoldsPoint(Rect(cat.x - 100, cat.y, 200, 250), Touch_Pos) && Touch_Pos.y > kCatBoxY;
}

// The first idle prop under the finger acts; returns true only when the photo
// frame swung, which ends the handling.
bool LivingRoom::tapProps()
{
    using Tap = void (LivingRoom::*)(Sprite*);
    // The order is the priority where props overlap. The table is local because it holds the
    // sprites' current pointers.
    const struct {
        Sprite* prop;
        Tap tap;
    } chain[] = {
        {Img_Window, &LivingRoom::tapWindow},          {Img_Sofa[1], &LivingRoom::tapPillow},
        {Img_Sofa[2], &LivingRoom::tapPillow},         {Img_Table1_Drawer, &LivingRoom::tapDrawer},
        {Img_Pot, &LivingRoom::tapPot},                {Img_Table2_Drawer[0], &LivingRoom::tapDrawer},
        {Img_Table2_Drawer[1], &LivingRoom::tapDrawer}, {Img_Camera, &LivingRoom::tapCamera},
    };
    for (const auto& link : chain) {
        // A busy prop is passed over and does not end the search, so a prop further down the chain
        // can still answer the same touch.
        if (holds(link.prop) && idle(link.prop)) {
            (this->*link.tap)(link.prop);
            return false;
        }
    }
    // tapBowl() puts a delay on the background as well as on the bowl. The bowl's 3 s outlast the
    // background's 1.5 s, so after a tap the bowl's own delay decides.
    if (holds(Img_Bowl) && idle(Img_Bowl) && idle(Img_Bg)) {
        tapBowl(Img_Bowl);
        return false;
    }
    // There is no idle test here, as the loudspeaker's endless loop would never pass one. A touch
    // on the TV that misses the loudspeaker still ends the search, before the light switch and the
    // photo frame.
    if (holds(Img_Tv)) {
        tapSpeaker();
        return false;
    }
    if (holds(Img_Light_Switch) && idle(Img_Light_Switch)) {
        tapLightSwitch(Img_Light_Switch);
        return false;
    }
    if (holds(Img_Photo_Frame) && idle(Img_Photo_Frame)) {
        swingPhotoFrame(Img_Photo_Frame);
        return true;
    }
    return false;
}

void LivingRoom::tapTree()
{
    if (!holds(Img_Room_Tree))
        return;
    OpenTreeDecoration();
}

void LivingRoom::OpenTreeDecoration()
{
    Hint_Layer->setPosition(Vec2(kFarAway, kFarAway));
    SimpleAudioEngine::getInstance()->stopAllEffects();
    TapButtonSound();
    Img_Room_Tree->runAction(Sequence::create(ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.1f, 1.0f)));
    IstreeViewOpened = true;
    Tree_Layer = Tree_DecorationView::create();
    // The z puts it above the dark overlay (1000) and the top bar (100). The room owns it as its
    // child; Tree_Layer is a plain pointer.
    addChild(Tree_Layer, kTreeZ, kPopupTag);
}

// ---- the props -------------------------------------------------------------------

void LivingRoom::tapWindow(Sprite* window)
{
    StepWindowPicture(window, kWindowPictures, "Lv_Room_Window");
    // The delay changes nothing on screen; it makes idle() false for 0.2 s, so quick taps don't
    // race through the pictures. Other props use the same trick.
    window->runAction(DelayTime::create(0.2f));
}

void LivingRoom::tapPillow(Sprite* pillow)
{
    // The zero offset brings the pillow down exactly where it started. The jump itself is the
    // cool-down, so a second one cannot begin in mid-air and shift it.
    pillow->runAction(JumpBy::create(0.5f, Vec2::ZERO, 100, 1));
    // One particle system serves both pillows, so it is moved to the tapped one before each burst.
    Prtcl_Pillow->setPosition(pillow->getPosition());
    Prtcl_Pillow->resetSystem();
    playEffect("Cotton Particle.mp3");
}

void LivingRoom::tapDrawer(Sprite* drawer)
{
    // One method serves three drawers; the pointer tells which table's pictures to use.
    const bool tableOne = drawer == Img_Table1_Drawer;
    playEffect("Drawer Close.mp3");
    // A new sprite has opacity 255, so each drawer counts as closed without being set up.
    if (drawer->getOpacity() == kOn) {
        drawer->setTexture(tableOne ? "Lv_Room_Table1_Open_Box.png" : "Lv_Room_Table2_Open_Box.png");
        drawer->setOpacity(kOff);
    } else {
        drawer->setTexture(tableOne ? "Lv_Room_Table1_Close_Box.png" : "Lv_Room_Table2_Close_Box.png");
        drawer->setOpacity(kOn);
    }
    drawer->runAction(DelayTime::create(0.5f));
}

void LivingRoom::tapPot(Sprite* pot)
{
    TapButtonSound();
    pot->runAction(JumpBy::create(0.5f, Vec2::ZERO, 50, 1));
}

void LivingRoom::tapCamera(Sprite* camera)
{
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    // Cuts off the previous click if it is still sounding, so that clicks don't overlap.
    audio->stopEffect(Camera_Sound_Id);
    Camera_Sound_Id = audio->playEffect("camera click.mp3", false, 1.0f, 0.0f, 1.0f);

    // The caps go 1, 2, 3 and back to 1. 0 is a starting value only and does not come round again.
    int cap = Img_Photo_Cap->getTag() + 1;
    if (cap > kCaps)
        cap = 1;
    Img_Photo_Cap->setTag(cap);
    Img_Photo_Cap->setVisible(true);
    Img_Photo_Cap->setTexture(getFormatedString("Lv_Room_Char_Photo_Frame_Cap%d.png", cap));
    // The low two bits give 0..3, hence pose 1..4. The fur is read anew, so a skin changed since
    // the last photo shows up in this one.
    Img_Photo_Cat->setTexture(photoCat(photoFur(), 1 + int(randomU32() & 3)));
    if (need() < 2)
        refuse();
    else
        cheer(1 + int(randomU32() % 3));
    store()->setIntegerForKey("Lv_Room_Char_Photo", cap);
    // Written out at once, so the chosen cap does not depend on a later save.
    store()->flush();
    Img_Flash->runAction(Sequence::create(ScaleTo::create(0.1f, 1), ScaleTo::create(0.1f, 0)));
    camera->runAction(DelayTime::create(1.0f));
}

void LivingRoom::tapBowl(Sprite* bowl)
{
    Img_Bg->runAction(DelayTime::create(1.5f));
    playEffect("Fish_Tap.mp3");
    // One draw decides both reactions, so they go together: an even number gives the first cheer
    // and a fish that pauses at the top, an odd one the second cheer and a full turn.
    const uint32_t r = randomU32();
    Prtcl_Fish_Bowl->resetSystem();
    if (need() < 2)
        refuse();
    else
        cheer(r % 2 == 0 ? 1 : 2);
    if (Fish_Skeleton) {
        // The remainder is 0..400, so the fish rises 200 to 600 units.
        const float leap = 200 + float(randomU32() % 401);
        FiniteTimeAction* turn = r % 2 == 0 ? static_cast<FiniteTimeAction*>(DelayTime::create(0.3f))
                                            : RotateBy::create(0.3f, 360);
        // A local copy lets the callback capture the particle system alone instead of the whole
        // room.
        ParticleSystemQuad* bubbles = Prtcl_Fish_Bowl;
        // Going back with MoveTo an absolute home cancels any height of leap, so no error builds
        // up over many taps. The whole flight takes 0.9 s.
        Fish_Skeleton->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(0, leap)), turn,
                                                  MoveTo::create(0.3f, Fish_Home), CallFunc::create([bubbles] {
                                                      bubbles->resetSystem();
                                                      playEffect("Fish_Fall In Pot.mp3");
                                                  })));
    }
    // Longer than the fish's 0.9 s flight, so one leap is over before a tap can start the next.
    bowl->runAction(DelayTime::create(3.0f));
}

void LivingRoom::tapSpeaker()
{
    const Vec2 speaker = Img_Speaker->getPosition();
    // The active area is 60 by 40 units around the loudspeaker's position. At (937, 285) it would
    // span 907..967 across and 265..305 up; the rest of the TV does nothing.
    if (!boxHoldsPoint(Rect(speaker.x - 30, speaker.y - 20, 60, 40), Touch_Pos))
        return;
    TapButtonSound();
    toggleMusic();
}

void LivingRoom::toggleMusic()
{
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    if (Img_Speaker->getOpacity() == kOn) {
        // This also drops the timer that would end a dance, which is why a dance in progress is
        // ended by hand further down.
        Prtcl_Music->stopAllActions();
        Img_Speaker->stopAllActions();
        Img_Speaker->setOpacity(kOff);
        Prtcl_Music->stopSystem();
        audio->stopBackgroundMusic();
        audio->playBackgroundMusic("Level Screen.mp3", true);
        // The music switch goes with the music volume, as everywhere else.
        if (music == 0)
            audio->setBackgroundMusicVolume(0);
        if (CurrentState == "dance")
            endDance();
        return;
    }
    Img_Speaker->setOpacity(kOn);
    Prtcl_Music->resetSystem();
    Img_Speaker->runAction(speakerLoop());
    Start_Vocal();
    // The music is already playing by now: a refusing cat skips the dance, not the track.
    if (need() < 2) {
        refuse();
        return;
    }
    startDance();
}

// The dance ends 10 s later on the music particle, so whatever stops that
// particle's actions (the switch-off, the cat's sofa play) cancels the end too.
void LivingRoom::startDance()
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    // Actions and tracks are cleared first, so that nothing left from an earlier reaction runs on
    // into the dance.
    cat->stopAllActions();
    cat->clearTracks();
    Hud_Layer->setCurrentState("dance");
    Prtcl_Music->runAction(
        Sequence::create(DelayTime::create(kDanceSeconds), CallFunc::create([this] { endDance(); })));
}

// Reached from the 10 s timer and from the switch-off; both leave the cat in the same state.
void LivingRoom::endDance()
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->stopAllActions();
    cat->clearTracks();
    Hud_Layer->setCurrentState("sad");
}

void LivingRoom::tapLightSwitch(Sprite* lightSwitch)
{
    // Drawn once and used in both branches, so either way the cat has two possible reactions of
    // equal chance.
    const bool even = (randomU32() & 1) == 0;
    if (lightSwitch->getOpacity() == kOn) {
        playEffect("light off.mp3");
        Img_Dark->setVisible(true);
        lightSwitch->setOpacity(kOff);
        catPlays(even ? "Angry_Look_Around" : "Angry_3");
    } else {
        playEffect("light on.mp3");
        Img_Dark->setVisible(false);
        lightSwitch->setOpacity(kOn);
        catPlays(even ? "Bath_Idle_Eye_Close" : "Hi");
    }
    lightSwitch->runAction(DelayTime::create(0.5f));
}

void LivingRoom::swingPhotoFrame(Sprite* frame)
{
    TapButtonSound();
    // The turns of -10, +20 and -10 degrees add up to 0, so the frame hangs as before after 1.2 s.
    // A tap during the swing is ignored, which keeps the angle from drifting.
    frame->runAction(Sequence::create(RotateBy::create(0.3f, -10), RotateBy::create(0.6f, 20),
                                      RotateBy::create(0.3f, -10)));
}

// ---- the cat's reactions ---------------------------------------------------------

void LivingRoom::refuse()
{
    playEffect("Cat_No.mp3");
    catPlays("No");
}

// The number picks a sound and an animation of the same variant; callers pass 1..3.
void LivingRoom::cheer(int which)
{
    playEffect(getFormatedString("Cat_Happy_%d.mp3", which));
    catPlays(getFormatedString("Happy_%d", which));
}

// The length is looked up by name, so callers need not know how long an animation lasts.
void LivingRoom::catPlays(const std::string& animation)
{
    Hud_Layer->RunAnimation(0, Hud_Layer->getAnimationDuration(animation), animation);
}

// A bounding box is in the parent's space and Touch_Pos in the room's, so this fits direct
// children of the room, not the parts inside the TV or the photo frame. Null counts as not hit; a
// hidden node can still be hit.
bool LivingRoom::holds(Node* node) const
{
    return node && boxHoldsPoint(node->getBoundingBox(), Touch_Pos);
}

// Needs a node that is not null, so the tap chain asks holds() first. A node with an endless
// action is never idle.
bool LivingRoom::idle(Node* node)
{
    return node->getNumberOfRunningActions() == 0;
}

// ---- the ball ------------------------------------------------------------------------

void LivingRoom::initPhysics()
{
    // Assigning a new world destroys the old one with its bodies and joints. Calling this again
    // leaves Ball_Body and Mouse_Joint dangling until the ball is built anew.
    World = std::make_unique<b2World>(b2Vec2(0, -9));
    World->SetContinuousPhysics(true);
    const Size win = Director::getInstance()->getWinSize();
    const float inset = static_cast<float>(I5_Width);
    const float sx = DesignScaleX();
    const float sy = DesignScaleY();
    // The floor is kept in a member because the mouse joint needs a second body to hang on.
    Wall_Floor = AddWall(World.get(), win.width + inset, 50 * sy, win.width / 2 + inset, 0);
    Wall_Ceiling = AddWall(World.get(), win.width + inset, 100 * sy, win.width / 2 + inset, 850 * sy);
    Wall_Side[0] = AddWall(World.get(), 0, win.height, 0, win.height / 2);
    Wall_Side[1] = AddWall(World.get(), 100 * sx, win.height, 1100 * sx, win.height / 2);
}

// The ball has two sprites: one resting on the table and this larger, hidden twin that follows the
// physics. One of them is visible at a time, and picking up or putting back swaps them.
void LivingRoom::buildBall()
{
    Img_Ball = createSprite(this, "Lv_Room_Table2_Ball.png", Img_Table_Ball->getPosition(), 100);
    Img_Ball->setScale(1.4f * DesignScale());
    // Any tag other than kBusyTag would do: update() leaves the sprite alone until the first
    // pick-up.
    Img_Ball->setTag(1);
    Img_Ball->setVisible(false);

    Ball_Body_Def.type = b2_dynamicBody;
    Ball_Body_Def.position = toMetres(Img_Ball->getPosition());
    Ball_Body_Def.angle = 0;
    Ball_Body_Def.linearDamping = 0;
    Ball_Body_Def.angularDamping = 0;
    Ball_Body_Def.awake = true;
    // The body doesn't turn, which fits update(), where position is copied but no angle.
    Ball_Body_Def.fixedRotation = true;
    // A thrown ball can cross a lot of ground in one step; bullet handling checks the path between
    // steps, so it doesn't slip through thin bodies.
    Ball_Body_Def.bullet = true;
    Ball_Body_Def.userData.pointer = reinterpret_cast<uintptr_t>(Img_Ball);
    Ball_Body = World->CreateBody(&Ball_Body_Def);

    // The radius is in metres: at a scale of 1 it is 1 m, or 32 design units.
    Ball_Shape.m_radius = DesignScaleX();
    Ball_Shape.m_p.SetZero();
    Ball_Fixture_Def.shape = &Ball_Shape;
    Ball_Fixture_Def.density = 30;
    Ball_Fixture_Def.friction = 0.5f;
    Ball_Fixture_Def.restitution = 0.5f;
    // All 16 category bits are set except 0x0002. Group 0 leaves the decision to these bits and
    // the other fixture's own.
    Ball_Fixture_Def.filter.categoryBits = 0xFFFD;
    Ball_Fixture_Def.filter.maskBits = 0xFFFF;
    Ball_Fixture_Def.filter.groupIndex = 0;
    Ball_Fixture_Def.isSensor = false;
    // The world copies the shape and the definition, so later changes to these members don't reach
    // the ball.
    Ball_Body->CreateFixture(&Ball_Fixture_Def);

    // On the table the ball takes no part in the world until it is picked up.
    Ball_Body->SetEnabled(false);
    Ball_Body->SetAwake(true);
    Ball_Body->SetLinearDamping(0);
    Ball_Body->SetAngularDamping(0);
    Ball_Body->SetBullet(true);
    // A plain b2ContactListener has empty callbacks, so contacts trigger nothing here.
    World->SetContactListener(&Contact_Listener);
}

// The first body whose node holds the finger (only the ball has one) is
// taken by a new joint towards the finger; the ball on the table counts by
// its moving twin's box, which lies over it.
bool LivingRoom::pickUpBall()
{
    for (b2Body* body = World->GetBodyList(); body; body = body->GetNext()) {
        Node* node = nodeOf(body);
        if (!node || !holds(node))
            continue;
        TapButtonSound();
        // A second finger can land while the ball is held. Without this the old joint would lose
        // its pointer and pull for as long as the world lives.
        if (Mouse_Joint) {
            World->DestroyJoint(Mouse_Joint);
            Mouse_Joint = nullptr;
        }
        b2MouseJointDef joint;
        joint.bodyA = Wall_Floor;
        joint.bodyB = body;
        // Bodies linked by a joint don't collide by default. The ball is linked to the floor here,
        // so without this it would fall through it while held.
        joint.collideConnected = true;
        // The joint grips the ball at the point touched, not at its centre, so it doesn't jump to
        // the finger when picked up.
        joint.target = toMetres(Touch_Pos);
        // Scaled by mass, the limit allows about 1000 m/s^2 whatever the ball weighs, far more
        // than the gravity of 9.
        joint.maxForce = 1000 * body->GetMass();
        // A spring of 5 Hz with damping ratio 0.7: the ball follows quickly, with a slight
        // overshoot.
        b2LinearStiffness(joint.stiffness, joint.damping, 5.0f, 0.7f, joint.bodyA, joint.bodyB);
        Mouse_Joint = static_cast<b2MouseJoint*>(World->CreateJoint(&joint));
        body->SetEnabled(true);
        // From here on update() moves the sprite with its body. The tag is not taken back on
        // release, so a thrown ball keeps moving on screen.
        node->setTag(kBusyTag);
        Img_Ball->setVisible(true);
        Img_Table_Ball->setVisible(false);
        return true;
    }
    return false;
}

void LivingRoom::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    if (!Mouse_Joint)
        return;
    Ui_Layer->setVisible(false);
    // Moves the target, not the ball. The following world steps pull the ball along, and so it
    // gains the speed it has when let go.
    Mouse_Joint->SetTarget(toMetres(Touch_Pos));
}

void LivingRoom::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    // Done whether or not a ball was held, so the bar cannot stay hidden after a drag.
    Ui_Layer->setVisible(true);
    if (Mouse_Joint)
        releaseBall();
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

// The ball keeps the speed the joint gave it (a throw), unless it is let go
// over its place on the table, where it goes back to rest.
void LivingRoom::releaseBall()
{
    if (need() >= 2) {
        const uint32_t r = randomU32() & 3;
        // Values 2 and 3 both give the third cheer, so it comes half the time and the other two a
        // quarter each.
        cheer(r == 0 ? 1 : r == 1 ? 2 : 3);
    }
    World->DestroyJoint(Mouse_Joint);
    Mouse_Joint = nullptr;
    // Any overlap of the two boxes is enough; the ball need not be placed exactly.
    if (Img_Ball->getBoundingBox().intersectsRect(Img_Table_Ball->getBoundingBox())) {
        Ball_Body->SetEnabled(false);
        // The hidden twin still has kBusyTag, so the next update() brings its sprite back here
        // too. pickUpBall() relies on that, since it tests the twin's box and not the table
        // ball's.
        Ball_Body->SetTransform(toMetres(Img_Table_Ball->getPosition()), 0);
        Img_Table_Ball->setVisible(true);
        Img_Ball->setVisible(false);
    }
}

void LivingRoom::update(float dt)
{
    const Size win = Director::getInstance()->getWinSize();
    // The number serves as both the velocity and the position iterations: 10 on a 480 by 320
    // window, 50 on any other.
    const int iterations = win.width == 480 && win.height == 320 ? 10 : 50;
    World->Step(dt, iterations, iterations);
    // Runs after the step, so the sprite shows this frame's result. The walls have no node and are
    // skipped.
    for (b2Body* body = World->GetBodyList(); body; body = body->GetNext()) {
        Node* node = nodeOf(body);
        if (node && node->getTag() == kBusyTag)
            node->setPosition(toDesign(body->GetPosition()));
    }
}
