#include "minigames/MiniGame9.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "minigames/CatDressing.h"
#include "minigames/MiniGameScenery.h"
#include "minigames/MiniGameWin.h"
#include "minigames/StarRow.h"
#include "pet/UILayer.h"

namespace {

constexpr float kHookTop = 465;
// A little above kHookTop, the highest place a touch can bring the hook to.
constexpr float kReelTo = 476;
constexpr float kReelPerUnit = 0.001f;
// Must outlast kHookedRiseTime and kStarAfterCatch: the hook is freed only after the hanging fish
// is back in place and the star has been counted, so a new catch can't run into the old one.
constexpr float kReelRest = 1.1f;
constexpr float kHookedRise = 400;
constexpr float kHookedRiseTime = 0.5f;
constexpr float kHookGlide = 0.3f;
constexpr int kGlideTag = 1;
constexpr float kHookSoundCoolDown = 0.5f;
constexpr float kLineSlack = 15;
constexpr uint8_t kHookFree = 255;
constexpr uint8_t kHookBusy = 254;
constexpr float kFishScale = 0.5f;
constexpr float kSharkScale = 0.3f;
constexpr int kWaterFrames = 20;
constexpr float kWaterFrameTime = 0.1f;
constexpr float kWaterSkew = 0.15f;
constexpr float kWaterScaleY = 4;
constexpr float kWaterWideX = 1.3f;
constexpr float kCloudEvery = 6;
constexpr float kStarAfterCatch = 0.3f;
constexpr float kResultAfter = 2.5f;
constexpr int kStarZ = 10;
constexpr float kStarScale = 1.2f;
const CloudPass kCloud{590, 140};

// The still pieces of the scenery, made by createSprite in table order.
struct Piece {
    const char* file;
    Vec2 pos;
    int z;
};

const Piece kSea[] = {
    {"MiniGame9_water.png", {512, 275}, 0},
    {"MiniGame9_in-water1.png", {512, 384}, 0},
};

StarRow starRow(Sprite** slots)
{
    return StarRow{slots, MiniGame9::kStars, kMiniGame15Stars};
}

float fishScale(int kind)
{
    return kind == MiniGame9::kShark ? kSharkScale : kFishScale;
}

// Reverses the setOpacity in buildFish: 255 is kind 0, 253 is kind 2. Fading a fish would
// therefore change its kind.
int kindOf(const SkeletonAnimation* fish)
{
    return 255 - fish->getOpacity();
}

// A kind's skeleton from its base name: "%s.json" with "%s.atlas".
SkeletonAnimation* fishSkeleton(Node* parent, const std::string& name, float scale, const Vec2& pos)
{
    // Names of up to 57 characters fit with either ending; snprintf cuts longer ones short instead
    // of writing past the buffer.
    char json[64];
    char atlas[64];
    std::snprintf(json, sizeof json, "%s.json", name.c_str());
    std::snprintf(atlas, sizeof atlas, "%s.atlas", name.c_str());
    return createSkeletonAnimation(parent, json, atlas, scale, pos, 0);
}

} // namespace

const MiniGameValues MiniGame9::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : MiniGame9";
    v.vocalDelay = -1;
    v.keyBack = KeyBackMode::MadeWhenDue;
    v.keyBackDelay = 1.0f;
    v.inputOnAtEnd = false;
    return v;
}();

Scene* MiniGame9::createScene()
{
    return MakeScene<MiniGame9>();
}

MiniGame9::~MiniGame9() = default;

void MiniGame9::update(float) {}

void MiniGame9::buildGame()
{
    // The order matters for the hook: buildBoat makes it, and buildHookedFish hangs its skeletons
    // on it.
    buildScenery();
    buildBoat();
    buildFish();
    buildHookedFish();
    buildWater();
    buildStars();
}

void MiniGame9::scheduleGame()
{
    schedule(schedule_selector(MiniGame9::CheckFishing));
    GenerateCloudAnimation(0);
    schedule(schedule_selector(MiniGame9::GenerateCloudAnimation), kCloudEvery);
}

void MiniGame9::buildScenery()
{
    Img_Sky = createSprite(this, "MiniGame9_sky.png", Vec2(512, 386));
    if (ParticleSystemQuad* sky = AddParticle(this, "SkyParticle.plist", Vec2(212, 800), false, false, 0))
        sky->setScale(DesignScale());
    for (const Piece& piece : kSea)
        createSprite(this, piece.file, piece.pos, piece.z);
}

void MiniGame9::buildBoat()
{
    Img_Boat = createSprite(this, "MiniGame9_Boat_boat.png", Vec2(545, 505), 2);
    Skl_Cat = createSkeletonAnimation(Img_Boat, "Cat.json", "Cat.atlas", 0.3f, Vec2(101, 41), 1);
    Skl_Cat->setAnimation(1, "MN_9_Idle_EB", true);
    HideDressup();
    Size boat = Img_Boat->getContentSize();
    createSprite(Img_Boat, "MiniGame9_Boat_part.png", Vec2(boat.width / 2, boat.height / 2), 2);
    Img_Line = createSprite(this, "MiniGame9_Boat_2.png", Vec2(809, 640), 2);
    // Anchored at its top, so the scaling in CheckFishing lengthens the line downwards while its
    // upper end stays put.
    Img_Line->setAnchorPoint(Vec2(0.5f, 1));
    Img_Hook = createSprite(this, "MiniGame9_Boat_3.png", Vec2(823, 343), 2);
    Img_Hook->setAnchorPoint(Vec2(0.6f, 1));
}

void MiniGame9::HideDressup()
{
    DressPlainCat(Skl_Cat);
}

void MiniGame9::buildFish()
{
    for (int i = 0; i < kFish; ++i) {
        // The two low bits give a kind from 0 to 3, each as likely as the others.
        int kind = int(randomU32() & 3);
        SkeletonAnimation* fish = fishSkeleton(this, Fish_Names[kind], fishScale(kind), Vec2::ZERO);
        // The sign of the x scale is the fish's direction, which GenerateFish reads for its first
        // pass.
        if (randomU32() & 1)
            fish->setScaleX(-fish->getScaleX());
        fish->setAnimation(1, "Swim_EB", true);
        fish->setOpacity(uint8_t(255 - kind));
        // An unseen marker, and the only part of the fish that the hook is tested against. As a
        // child it moves and mirrors with the fish.
        Img_Catch_Point[i] = createSprite(fish, "Minigame6_Woodpart.png", Vec2(-45, 55));
        Img_Catch_Point[i]->setVisible(false);
        Skl_Fish[i] = fish;
    }
    // Runs after the opacity is set, because GenerateFish asks for the kind.
    for (SkeletonAnimation* fish : Skl_Fish)
        GenerateFish(fish);
}

void MiniGame9::buildHookedFish()
{
    // One hidden skeleton per kind waits on the hook, so a catch only has to show the matching
    // one, and the reel carries it along.
    for (int kind = 0; kind < kKinds; ++kind) {
        SkeletonAnimation* hooked = fishSkeleton(Img_Hook, Fish_Names[kind], fishScale(kind), Vec2(-20, 25));
        hooked->setRotation(90);
        hooked->setVisible(false);
        Skl_Hooked_Fish[kind] = hooked;
    }
}

void MiniGame9::buildWater()
{
    Img_Water_Front = createSprite(this, "MiniGame9_water-up-part.png", Vec2(514, 222), 2);
    Img_Water_Front->setScaleY(kWaterScaleY * DesignScaleY());
    float wide = isIphone5 ? kWaterWideX : 1;
    Img_Water_Front->setScaleX(wide * DesignScaleX());
    WaterWobble(Img_Water_Front, wide, kWaterSkew, kWaterSkew, kWaterScaleY);

    createSprite(this, "MiniGame9_for-animation1.png", Vec2(819, 505), 2);
    Sprite* water = createSprite(this, "Mini1_water_1.png", Vec2(510, 225), 2);
    std::vector<std::string> frames;
    for (int k = 1; k <= kWaterFrames; ++k)
        frames.push_back(getFormatedString("Mini1_water_%d.png", k));
    water->runAction(RepeatForever::create(Animate::create(FrameAnimation::createWithFiles(frames, kWaterFrameTime))));
}

void MiniGame9::buildStars()
{
    std::vector<Vec2> places;
    for (int k = 0; k < kStars; ++k)
        places.push_back(Vec2(67 + 80 * k, 708));
    BuildStarRow(this, starRow(Img_Star), places, kStarZ, kStarScale, kStarScale);
}

void MiniGame9::GenerateCloudAnimation(float)
{
    SendCloud(this, kCloud);
}

// Starts one pass and has the next one started by the pass's own last step, so a fish keeps
// crossing without a timer. Stopping all actions first also lets catchFish call it in the middle
// of a pass without two passes running together.
void MiniGame9::GenerateFish(SkeletonAnimation* fish)
{
    fish->stopAllActions();
    fish->setVisible(true);
    fish->setRotation(0);
    // Read before the flip below, so the direction of this pass comes from the old sign and the
    // flipped one serves the next pass.
    float s = fish->getScaleX();
    bool fromLeft = s > 0;
    // An ordinary fish turns about on every pass; the shark keeps its way.
    if (kindOf(fish) != kShark)
        fish->setScaleX(-s);
    // With random01 at 0.5 throughout, a fish from the left waits 5 s at (-775, 225) and swims to
    // x 1675 in 16.5 s.
    float y = 100 + 250 * random01();
    float x = fromLeft ? -500 - 550 * random01() : 1500 + 350 * random01();
    float wait = 10 * random01();
    float time = 15 + 3 * random01();
    float toX = fromLeft ? 1500 + 350 * random01() : -500 - 550 * random01();
    fish->setPosition(Vec2(x, y));
    auto* pass = Sequence::create(DelayTime::create(wait), MoveTo::create(time, Vec2(toX, y)),
                                  CallFunc::create([this, fish] { GenerateFish(fish); }), nullptr);
    pass->setTag(kPassTag);
    fish->runAction(pass);
}

void MiniGame9::CheckFishing(float)
{
    // Measured from the top of the line to the top of the hook, in every frame, so the line also
    // follows glides and reels. The slack makes it reach a little too far: a picture 115 high at a
    // distance of 200 gets scale 2 and is drawn 230 long.
    float reach = Img_Line->getPosition().distance(Img_Hook->getPosition());
    Img_Line->setScaleY(reach / (Img_Line->getContentSize().height - kLineSlack));
    for (int i = 0; i < kFish; ++i) {
        // The marker's position is in the fish's space; it goes through world space into the
        // layer's, where the hook's box is given.
        Vec2 point = convertToNodeSpace(Skl_Fish[i]->convertToWorldSpace(Img_Catch_Point[i]->getPosition()));
        if (!boxHoldsPoint(Img_Hook->getBoundingBox(), point))
            continue;
        // catchFish marks the hook busy at once, so of two fish in the box in the same frame only
        // the one with the lower index is caught. With all stars lit nothing more is caught.
        if (Img_Hook->getOpacity() == kHookFree && Star_Count <= kStars - 1)
            catchFish(i);
    }
}

void MiniGame9::catchFish(int i)
{
    PlayEffect("Fish out in Water.mp3");
    Img_Hook->setOpacity(kHookBusy);
    // A glide still under way would carry the hook on past the reel and leave it in the water.
    Img_Hook->stopActionByTag(kGlideTag);
    // The time grows with the depth, which keeps the speed constant: from y 276 it takes (476 -
    // 276) * 0.001 = 0.2 s.
    float v = (kReelTo - Img_Hook->getPositionY()) * kReelPerUnit;
    // A FadeIn of zero seconds sets the opacity to 255, which is kHookFree: this is the step that
    // ends the busy state.
    Img_Hook->runAction(Sequence::create(DelayTime::create(v + kReelRest), FadeIn::create(0), nullptr));
    Img_Hook->runAction(MoveTo::create(v, Vec2(Img_Hook->getPositionX(), kReelTo)));

    SkeletonAnimation* fish = Skl_Fish[i];
    fish->setVisible(false);
    SkeletonAnimation* hooked = Skl_Hooked_Fish[kindOf(fish)];
    hooked->setVisible(true);
    // Rides up with the hook for v, leaves upwards, and is moved back down once hidden, so that
    // the next catch of this kind finds it in its starting place.
    hooked->runAction(Sequence::create(DelayTime::create(v), MoveBy::create(kHookedRiseTime, Vec2(0, kHookedRise)),
                                       Hide::create(), MoveBy::create(0, Vec2(0, -kHookedRise)), nullptr));
    // Run on the layer, since GenerateFish stops every action of the fish itself. The fish is back
    // in play while the hook is still busy, so it can't be caught while invisible.
    runAction(Sequence::create(DelayTime::create(v), CallFunc::create([this, fish] { GenerateFish(fish); }), nullptr));

    // Hiding the fish left its opacity alone, so the kind can still be read.
    if (kindOf(fish) == kShark) {
        ClearStars(starRow(Img_Star), Star_Count, "Shark Pick.mp3");
        Skl_Cat->clearTracks();
        Skl_Cat->setAnimation(1, "MN_9_Sad_EB", false);
    } else {
        PlayEffect("Cat_Happy_1.mp3");
        runAction(Sequence::create(DelayTime::create(kStarAfterCatch), CallFunc::create([this] { starStep(); }),
                                   nullptr));
        YouWonAfter(this, kStarAfterCatch);
        PlayEffect("fish pick.mp3");
        Skl_Cat->clearTracks();
        Skl_Cat->setAnimation(1, "MN_9_Happy", false);
    }
    // Queued on the same track, so the idle loop takes over after either mood has played once.
    Skl_Cat->addAnimation(1, "MN_9_Idle_EB", true, 0);
}

void MiniGame9::starStep()
{
    EarnStar(this, starRow(Img_Star), Star_Count, StarEarn{});
    // Relies on EarnStar having raised Star_Count before it returns.
    if (Star_Count < kStars)
        return;
    Touch_Disable();
    levelcompleted = true;
    scheduleOnce(schedule_selector(MiniGame9::ViewCompleted), kResultAfter);
}

void MiniGame9::ViewCompleted(float)
{
    ShowResultScreen(true);
}

// A glide keeps the opacity free but counts as a running action. The hook takes no new touch
// during it, yet CheckFishing, which asks for the opacity alone, can still catch with it.
bool MiniGame9::hookIsIdle() const
{
    return Img_Hook->getOpacity() == kHookFree && Img_Hook->getNumberOfRunningActions() == 0;
}

bool MiniGame9::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (!hookIsIdle())
        return true;
    // The sky sprite serves as the clock for the sound: its only action is this delay, so the
    // effect starts at most every 0.5 s.
    if (Img_Sky->getNumberOfRunningActions() == 0) {
        Img_Sky->runAction(DelayTime::create(kHookSoundCoolDown));
        PlayEffect("Hook Drag.mp3");
    }
    // Only the height follows the finger; x stays. The cap keeps a touch in the sky from lifting
    // the hook above 465, while lower touches pass unchanged.
    auto* glide = MoveTo::create(kHookGlide, Vec2(Img_Hook->getPositionX(), std::min(Touch_Pos.y, kHookTop)));
    glide->setTag(kGlideTag);
    Img_Hook->runAction(glide);
    return true;
}

void MiniGame9::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    // Moves that arrive during the 0.3 s glide or a reel are dropped; the first one after it sets
    // the hook straight to the finger's height.
    if (!hookIsIdle())
        return;
    HideTopBarForDrag();
    Img_Hook->setPositionY(std::min(Touch_Pos.y, kHookTop));
}

void MiniGame9::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    Ui_Layer->setVisible(true);
}
