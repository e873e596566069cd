// What the four rooms of the home share: each builds its own cat layer, top
// bar, dirt overlay and hint layers (the living room and the bedroom also a
// particle layer) at its own z-orders, squeezes itself so the top bar's
// buttons lie in the window, dresses its cat, cleans a smudge, and leaves by
// the bubble to the room of the next need or by the home button's exit popup.
// The bubble cycle walks through all four rooms.
#include <string>

#include "app/LevelScreen.h"
#include "kitchen/KitchenView.h"
#include "pet/Common_DirtView.h"
#include "pet/ExitPopUp.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"
#include "rooms/LivingRoom.h"
#include "rooms/Phase1_BathView.h"
#include "rooms/SleepingView.h"
#include "screens_fixture.h"

namespace {

using plumtuft::test::findByType;
using screens_test::ScreensTest;

// The shared layers of a room, whatever its class.
struct RoomParts {
    // A null room means that the top layer is not of the expected class; the other members are
    // then null too.
    Layer* room = nullptr;
    HUDLayer* hud = nullptr;
    UILayer* ui = nullptr;
    Common_DirtView* dirt = nullptr;
    Sprite* bg = nullptr;
};

// Gives every room class a function of the same signature, so that the table can hold them side by
// side. A null or foreign layer gives empty parts.
template <class Room>
RoomParts partsOf(Node* top)
{
    Room* room = dynamic_cast<Room*>(top);
    if (!room)
        return {};
    // Filled by position, so the order has to match the members of RoomParts.
    return {room, room->Hud_Layer, room->Ui_Layer, room->Dirt_Layer, room->Img_Bg};
}

// One row of the table. createScene and parts must name the same room class, or the parts come
// back empty.
struct RoomCase {
    const char* name;
    Scene* (*createScene)();
    RoomParts (*parts)(Node*);
    int level;  // Which_Level, which is also the need the room meets (the living room's is 4)
    int need;
    int hudZ;
    int uiZ;
    int dirtZ;
    int hints;      // hint layers of the room itself
    int particles;  // particle layers
    float bgScaleX;
};

// Found by googletest when it prints a parameter, so a failure names the room and not the raw
// bytes of the row.
void PrintTo(const RoomCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << c.name;
}

// Rows are filled by position and stand in order of level, not of need: the living room is level 3
// with need 4, the bedroom level 4 with need 3. The cycle test relies on the bathroom being first.
const RoomCase kRooms[] = {
    {"bathroom", Phase1_BathView::createScene, partsOf<Phase1_BathView>, 1, 1, 100, 110, 99, 3, 0, 1.26f},
    {"kitchen", KitchenView::createScene, partsOf<KitchenView>, 2, 2, 5, 100, 4, 2, 0, 1.3f},
    {"living room", LivingRoom::createScene, partsOf<LivingRoom>, 3, 4, 5, 100, 4, 2, 1, 1.3f},
    {"bedroom", SleepingView::createScene, partsOf<SleepingView>, 4, 3, 100, 100, 99, 2, 1, 1.3f},
};

// Searches by need because the row index does not match it; a need outside 1 to 4 falls back to
// the bathroom.
const RoomCase& roomOfNeed(int need)
{
    for (const RoomCase& room : kRooms)
        if (room.need == need)
            return room;
    return kRooms[0];
}

// Counts direct children only, so layers deeper down, such as those inside the cat layer or the
// top bar, are left out.
template <class T>
int childrenOfType(Node* parent)
{
    int count = 0;
    for (Node* child : parent->getChildren())
        count += dynamic_cast<T*>(child) != nullptr;
    return count;
}

class RoomSharedLayersTest : public ScreensTest, public ::testing::WithParamInterface<RoomCase> {
protected:
    // The pointers returned are good only while this room is running; after a change of room, ask
    // current again.
    RoomParts open(const RoomCase& room)
    {
        run(room.createScene());
        advance();
        return current(room);
    }

    // Null parts also come back when no scene runs or when another room is on top, which is how a
    // test tells where it has arrived.
    RoomParts current(const RoomCase& room) const
    {
        return room.parts(runningScene() ? runningScene()->getTopLayer() : nullptr);
    }

    // The need decides where the bubble leads; it may be set before the room opens or while it is
    // already running, as the cycle test does.
    void setNeed(int need)
    {
        settings()->setIntegerForKey("PopupFlag", need);
        settings()->flush();
    }

    // The middle of the bubble's hit box, in window coordinates.
    static Vec2 onBubble(HUDLayer* hud)
    {
        SkeletonAnimation* cat = hud->Cat_Skeleton;
        // The bubble's position is in the cat's space, so it goes through the world into the cat
        // layer's space. The offset to the middle is added there, so that it is scaled with the
        // room on the way back to the window.
        Vec2 corner = hud->convertToNodeSpace(cat->convertToWorldSpace(hud->Img_Popup->getPosition()));
        return hud->convertToWorldSpace(corner + Vec2(65, 50));
    }
};

TEST_P(RoomSharedLayersTest, BuildsItsOwnCatTopBarAndDirtOverlayAtTheRoomsZOrders)
{
    const RoomCase& c = GetParam();
    RoomParts parts = open(c);
    ASSERT_NE(parts.room, nullptr);
    EXPECT_EQ(Which_Level, c.level);
    ASSERT_NE(parts.hud, nullptr);
    ASSERT_NE(parts.ui, nullptr);
    ASSERT_NE(parts.dirt, nullptr);
    EXPECT_EQ(parts.hud->getParent(), parts.room);
    EXPECT_EQ(parts.ui->getParent(), parts.room);
    EXPECT_EQ(parts.dirt->getParent(), parts.room);
    EXPECT_EQ(parts.hud->getLocalZOrder(), c.hudZ);
    EXPECT_EQ(parts.ui->getLocalZOrder(), c.uiZ);
    EXPECT_EQ(parts.dirt->getLocalZOrder(), c.dirtZ);
    ASSERT_NE(parts.hud->Cat_Skeleton, nullptr);
    EXPECT_TRUE(parts.hud->Cat_Skeleton->isVisible());
    EXPECT_EQ(childrenOfType<HintAnimation>(parts.room), c.hints);
    EXPECT_EQ(childrenOfType<ParticleSetup>(parts.room), c.particles);
}

TEST_P(RoomSharedLayersTest, RoomIsSqueezedSoTheTopBarsButtonsLieInTheWindow)
{
    const RoomCase& c = GetParam();
    RoomParts parts = open(c);
    EXPECT_FLOAT_EQ(parts.room->getScaleX(), 0.8f);
    // The background's larger scale makes up for the squeeze: 0.8 x 1.26 is 1.008 and 0.8 x 1.3 is
    // 1.04, so neither falls below full width.
    EXPECT_FLOAT_EQ(parts.bg->getScaleX(), c.bgScaleX);
    for (Sprite* button : {parts.ui->Btn_Home, parts.ui->Btn_Hospital, parts.ui->Btn_Mini}) {
        Vec2 centre = centreOnScreen(button);
        EXPECT_GT(centre.x, 0);
        EXPECT_LT(centre.x, 1024);
    }
}

TEST_P(RoomSharedLayersTest, CatWearsTheSavedOutfit)
{
    // Saved before the room is built, so the cat finds the outfit when it is dressed.
    settings()->setIntegerForKey("Character_Dressup_Item4", 2);
    RoomParts parts = open(GetParam());
    const Skin* skin = parts.hud->Cat_Skeleton->getSkeleton()->getSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->name, "2");
}

TEST_P(RoomSharedLayersTest, DirtOverlayShowsTheRoomsSmudgesAndASmudgeCleansOnATap)
{
    const RoomCase& c = GetParam();
    // The key is the level followed by the smudge's number, so the kitchen's first smudge is
    // IsDayChangedLevel21 and belongs to Img_Dirt[0].
    std::string smudge = "IsDayChangedLevel" + std::to_string(c.level) + "1";
    settings()->setBoolForKey(smudge.c_str(), true);
    RoomParts parts = open(c);
    Sprite* first = parts.dirt->Img_Dirt[0];
    ASSERT_TRUE(first->isVisible());
    // CleanDirtAt takes a point in the dirt layer's own space, so the window point is converted
    // back.
    Vec2 local = parts.dirt->convertToNodeSpace(centreOnScreen(first));
    EXPECT_TRUE(parts.dirt->CleanDirtAt(local));
    EXPECT_FALSE(first->isVisible());
    // The default is true, so this passes only if false was really stored and not if the key is
    // just absent.
    EXPECT_FALSE(settings()->getBoolForKey(smudge.c_str(), true));
}

TEST_P(RoomSharedLayersTest, DimmingSheetShowsInEveryRoomButTheBedroom)
{
    const RoomCase& c = GetParam();
    // Number 6 after the level is the dimming sheet; the flag is set for the bedroom too, where
    // the sheet must stay hidden all the same.
    std::string sheet = "IsDayChangedLevel" + std::to_string(c.level) + "6";
    settings()->setBoolForKey(sheet.c_str(), true);
    RoomParts parts = open(c);
    EXPECT_EQ(parts.dirt->Img_Dirt_Sheet->isVisible(), c.level != 4);
}

TEST_P(RoomSharedLayersTest, BubbleTapLeadsToTheRoomOfTheNextNeed)
{
    const RoomCase& here = GetParam();
    // Needs run in a ring: the kitchen's 2 leads to 3, the bedroom, and the living room's 4 wraps
    // round to 1, the bathroom.
    const RoomCase& next = roomOfNeed(here.need % 4 + 1);
    setNeed(next.need);
    RoomParts parts = open(here);
    // The bubble needs this long to come up; its full scale of 2 is checked before the tap.
    advanceSeconds(5.7);
    ASSERT_FLOAT_EQ(parts.hud->Img_Popup->getScale(), 2) << "the bubble is up";
    tap(onBubble(parts.hud));
    advance();
    // Looked up with the next room's own parts function, so any other room on top gives a null
    // room.
    RoomParts arrived = current(next);
    ASSERT_NE(arrived.room, nullptr) << here.name << " -> " << next.name;
    EXPECT_EQ(Which_Level, next.level);
    EXPECT_NE(arrived.hud, nullptr);
}

TEST_P(RoomSharedLayersTest, HomeButtonOpensTheExitPopupAndYesReturnsToTheLevelScreen)
{
    RoomParts parts = open(GetParam());
    advanceSeconds(1.0);
    tap(centreOnScreen(parts.ui->Btn_Home));
    advanceSeconds(0.3);
    ExitPopUp* popup = findByType<ExitPopUp>(parts.ui);
    ASSERT_NE(popup, nullptr) << "the home button opened the popup";
    tap(centreOnScreen(popup->Btn_Yes));
    advanceSeconds(1.0);
    EXPECT_TRUE(sceneIs<LevelScreen>());
}

TEST_P(RoomSharedLayersTest, HomeButtonsNoKeepsTheRoomRunning)
{
    RoomParts parts = open(GetParam());
    advanceSeconds(1.0);
    tap(centreOnScreen(parts.ui->Btn_Home));
    advanceSeconds(0.3);
    ExitPopUp* popup = findByType<ExitPopUp>(parts.ui);
    ASSERT_NE(popup, nullptr);
    tap(centreOnScreen(popup->Btn_No));
    advanceSeconds(1.0);
    EXPECT_EQ(findByType<ExitPopUp>(parts.ui), nullptr);
    // The same pointer as before shows that the room went on running and was not built anew.
    EXPECT_EQ(current(GetParam()).room, parts.room);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomSharedLayersTest, ::testing::ValuesIn(kRooms),
                         [](const ::testing::TestParamInfo<RoomCase>& info) {
                             // googletest allows only letters, digits and underscores in these
                             // names, so "living room" becomes "living_room".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

// A suite of its own, run once and not once per room. It has no parameter, so its tests must not
// call GetParam and name their rooms themselves.
class RoomNeedCycleTest : public RoomSharedLayersTest {};

TEST_F(RoomNeedCycleTest, TheNeedCycleWalksThroughAllFourRoomsByTheBubble)
{
    RoomParts parts = open(kRooms[0]);
    // Goes from the bathroom to the kitchen, the bedroom, the living room and back, so Which_Level
    // takes the values 2, 4, 3 and 1.
    for (int need : {2, 3, 4, 1}) {
        setNeed(need);
        advanceSeconds(5.7);
        ASSERT_FLOAT_EQ(parts.hud->Img_Popup->getScale(), 2) << "need " << need;
        tap(onBubble(parts.hud));
        advance();
        // The parts must be fetched again on each round, since the next tap needs the bubble of
        // the new room.
        parts = current(roomOfNeed(need));
        ASSERT_NE(parts.room, nullptr) << "need " << need;
    }
    EXPECT_EQ(Which_Level, 1);
}

} // namespace
