/*
 * Turns taps and drags into a decorated tree whose state is kept in saved keys, from which init
 * rebuilds it. The tree, decorations and panels are built first, then the ornaments are restored
 * and the side panel filled, which needs its slots to exist. A touch is stored in Touch_Pos, and
 * the tap helpers test it in turn against the close button, tools, arrows, slots and ornaments.
 * Current_Tool and Current_Variant link the panel to the picture placed, and Drag_Tag holds the
 * ornament in hand until the touch ends. Closing writes the tree's picture before the living room
 * is told.
 */
#include "rooms/Tree_DecorationView.h"

#include <algorithm>
#include <cstdio>

#include "common/TouchBinding.h"
#include "pet/ParticleSetup.h"
#include "platform/render/render_texture.h"
#include "rooms/LivingRoom.h"

namespace {

// At rest an ornament lies under the slots (5 below 10); in hand it rises above them (21) but
// stays under the close button's 100.
constexpr int kOrnamentZ = 5;
constexpr int kDraggedZ = 21;
constexpr int kSlotZ = 10;
constexpr int kCloseZ = 100;
// Set as the close button's tag once closing has begun; onTouchesBegan reads it to ignore later
// taps.
constexpr int kClosingTag = 10;
// The opacity is also the arrow's state: tapPageArrow accepts a tap only at exactly kArrowOn, so
// fading an arrow for looks would switch it off.
constexpr uint8_t kArrowOn = 255;
constexpr uint8_t kArrowOff = 150;
constexpr float kPulse = 0.1f;
// Longer than the 0.2 s (two kPulse steps) of a page turn, so a new tool or page does not meet
// slots that are still scaling.
constexpr float kPageCoolDown = 0.3f;
constexpr float kVariantCoolDown = 0.5f;
constexpr float kDragLift = 50;
constexpr char kPictureName[] = "Image_Tree_Decoration.png";

// The variant counts of tools 1 to 7.
constexpr int32_t kVariantCounts[Tree_DecorationView::kTools] = {5, 8, 7, 4, 8, 10, 5};

// Per tool: the side panel's slot picture and the picture it puts on the tree.
struct ToolImages {
    IntFormat slot;
    IntFormat use;
};
const ToolImages kToolImages[Tree_DecorationView::kTools] = {
    {"Tree_Deco_Tool1_Item%d.png", "Tree_Deco_Tool1_UseItem%d.png"},
    {"Tree_Deco_Tool2_Item%d.png", "Tree_Deco_Tool2_UseItem%d.png"},
    {"Tree_Deco_Tool3_Item%d.png", "Tree_Deco_Tool3_UseItem%d.png"},
    {"Tree_Deco_Tool4_Item%d.png", "Tree_Deco_Tool4_UseItem%d.png"},
    {"Tree_Deco_Tool5_UseItem%d.png", "Tree_Deco_Tool5_UseItem%d.png"},
    {"Tree_Deco_Tool6_UseItem%d.png", "Tree_Deco_Tool6_UseItem%d.png"},
    {"Tree_Deco_Tool7_Item%d.png", "Tree_Deco_Tool7_UseItem%d.png"},
};

// The fixed decorations, in building and drawing order.
struct FixedDecoRow {
    int tool;
    Vec2 position;
    float scale;
    int firstVariant;    // the picture shown before a variant is chosen
    bool shownWhenUnset; // tool 1's base stays on the tree with its first picture
};
// Tools 5 and 6 have no row, so their Img_Fixed_Deco entries stay null; code that walks the
// decorations goes through this table, not through the array.
const FixedDecoRow kFixedDecos[] = {
    {1, Vec2(515, 180), 1.0f, 5, true},    {2, Vec2(490, 695), 1.0f, 1, false},
    {3, Vec2(498, 422), 0.85f, 1, false},  {4, Vec2(495, 565), 1.0f, 1, false},
    {7, Vec2(540, 195), 1.0f, 1, false},
};

// Where a new ornament of tool 5 or 6 appears.
Vec2 newOrnamentPlace(int tool)
{
    return tool == 5 ? Vec2(450, 360) : Vec2(600, 295);
}

bool isOrnamentTool(int tool)
{
    return tool == 5 || tool == 6;
}

const Vec2 kShadowHome(503, 160);
const Vec2 kShadowUnderBase(513, 155);
const Vec2 kShadowUnderSmallBase(513, 142);
const Vec2 kShadowUnderLargeBase(528, 120);

UserDefault* store()
{
    return UserDefault::getInstance();
}

// Flushes at once, so a choice already made does not depend on the layer being closed properly.
void saveInt(const std::string& key, int value)
{
    store()->setIntegerForKey(key, value);
    store()->flush();
}

std::string toolKey(int tool)
{
    return getFormatedString("Tree_Deco_Use_Item_Tool%d", tool);
}
std::string imageKey(int tag)
{
    return getFormatedString("Tree_Deco_Item_Tag%d", tag);
}
std::string posXKey(int tag)
{
    return getFormatedString("Tree_Deco_Total_Item_Tag%d_Posx", tag);
}
std::string posYKey(int tag)
{
    return getFormatedString("Tree_Deco_Total_Item_Tag%d_Posy", tag);
}

} // namespace

Tree_DecorationView::~Tree_DecorationView() = default;

std::string Tree_DecorationView::PicturePath()
{
    return FileUtils::getInstance()->getWritablePath() + kPictureName;
}

// Tools count from 1 and the table from 0: tool 3, variant 2 reads row 2 and gives
// "Tree_Deco_Tool3_UseItem2.png". A tool outside 1 to 7 would read past the table.
std::string Tree_DecorationView::DecorationImage(int tool, int variant)
{
    return getFormatedString(kToolImages[tool - 1].use, variant);
}

// Compares the whole name with the 8 pictures of tool 5 and the 10 of tool 6, so a path or a fixed
// decoration's picture does not match.
bool Tree_DecorationView::IsOrnamentImage(const std::string& name)
{
    for (int tool : {5, 6})
        for (int v = 1; v <= kVariantCounts[tool - 1]; ++v)
            if (name == DecorationImage(tool, v))
                return true;
    return false;
}

bool Tree_DecorationView::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft: Tree_DecorationView");

    Particle_Layer = ParticleSetup::create();
    addChild(Particle_Layer, 1000);
    // Must come before buildFixedDecorations and change_Side_Panel_Item, which read the counts.
    std::copy(std::begin(kVariantCounts), std::end(kVariantCounts), Item_Counts);
    Next_Tag = kFirstOrnamentTag;
    Current_Tool = 1;

    buildTree();
    buildFixedDecorations();
    buildPanels();
    restoreOrnaments();

    Btn_Close = createSprite(this, "Setting_prev.png", Vec2(150.0f - I5_Width, 710), kCloseZ);
    Btn_Close->setScale(DesignScale());
    change_Side_Panel_Item();
    listen();
    return true;
}

void Tree_DecorationView::buildTree()
{
    Img_Tree_Bg = createSprite(this, "Tree_Decoration_Bg.png", Vec2(512, 384));
    Img_Tree_Bg->setScaleX(1.3f * DesignScaleX());
    Img_Tree = createSprite(this, "Tree_Decoration_Tree.png", Vec2(500, 415));
    Img_Tree_Shadow = createSprite(this, "character-shadow.png", kShadowHome);
    Img_Tree_Shadow->setScale(1.5f * DesignScaleX(), 1.5f * DesignScaleY());
}

void Tree_DecorationView::buildFixedDecorations()
{
    // Children of equal z draw in the order they were added, so the row order decides which
    // decoration covers which; writePicture follows the same order.
    for (const FixedDecoRow& row : kFixedDecos) {
        Sprite* deco = createSprite(this, DecorationImage(row.tool, row.firstVariant), row.position);
        deco->setScale(row.scale * DesignScaleX(), row.scale * DesignScaleY());
        Img_Fixed_Deco[row.tool - 1] = deco;

        int variant = store()->getIntegerForKey(toolKey(row.tool));
        // Tool 4 has 4 variants, so a stored 6 becomes 0 and the decoration stays hidden. The key
        // itself is left as it was. Values below 1 count as unset in the tests that follow.
        if (variant > Item_Counts[row.tool - 1]) {
            log("Tree tool %d: stored variant %d is not one it has", row.tool, variant);
            variant = 0;
        }
        if (variant >= 1) {
            deco->setTexture(DecorationImage(row.tool, variant));
            if (row.tool == 1)
                Img_Tree_Shadow->setPosition(kShadowUnderBase);
        }
        // With nothing chosen, tool 1 still shows the picture of its firstVariant, 5, while the
        // other decorations wait hidden for chooseVariant.
        deco->setVisible(variant >= 1 || row.shownWhenUnset);
    }
}

void Tree_DecorationView::buildPanels()
{
    // I5_Width pushes the left parts further left and the right parts further right by the same
    // amount.
    const float left = 50.0f - I5_Width;
    const float right = static_cast<float>(I5_Width);
    Img_Tool_Panel = createSprite(this, "Tree_Decoration_Bottom_Panel.png", Vec2(67.0f - I5_Width, 365));
    // The buttons stand 70 apart going down: tool 1 at y 575, tool 7 at 575 - 420 = 155.
    for (int k = 1; k <= kTools; ++k)
        Btn_Tool[k - 1] = createSprite(this, getFormatedString("Tree_Decoration_Bottom_Panel_Tool%d.png", k),
                                       Vec2(left, 575.0f - 70.0f * (k - 1)));

    Img_Side_Panel = createSprite(this, "Tree_Decoration_SidePanel.png", Vec2(945 + right, 430));
    Img_Side_Panel->setScaleX(1.2f * DesignScaleX());
    // Slots 6 to 10 share the column of slots 1 to 5, so the two pages must not show together;
    // change_Side_Panel_Item and turnPage keep the other page at scale 0.
    const float slotY[kSlots] = {645, 535, 425, 315, 215, 645, 535, 425, 315, 225};
    for (int v = 0; v < kSlots; ++v) {
        // Created without a picture; change_Side_Panel_Item gives it one for the current tool.
        Sprite* slot = Sprite::create();
        slot->setPosition(Vec2(970 + right, slotY[v]));
        addChild(slot, kSlotZ);
        Btn_Variant[v] = slot;
    }

    Btn_Page_Next = createSprite(this, "Tree_Decoration_Next_Prev.png", Vec2(975 + right, 135), kSlotZ);
    Btn_Page_Next->setFlippedY(true);
    Btn_Page_Prev = createSprite(this, "Tree_Decoration_Next_Prev.png", Vec2(975 + right, 735), kSlotZ);
}

// Every ornament ever made, from the oldest tag to the newest. A stored name
// that is not one of the ornament pictures is never loaded: the ornament comes
// back as an empty sprite that keeps its tag (draws nothing, cannot be picked).
void Tree_DecorationView::restoreOrnaments()
{
    int newest = store()->getIntegerForKey("Tree_Deco_Total_Item_Tag");
    // Next_Tag then keeps the value from init, and the first ornament made gets tag 10001.
    if (newest <= kNoOrnament)
        return;
    // A stored 25000 is cut to 20000, so the loop makes at most 10000 sprites and the next new
    // ornament gets tag 20001.
    if (newest > kNoOrnament + kMostRestored) {
        log("Tree ornaments: stored newest tag %d cut down to %d", newest, kNoOrnament + kMostRestored);
        newest = kNoOrnament + kMostRestored;
    }
    // Continues after the newest tag even if some names are refused below, so a new ornament does
    // not take over an older one's keys.
    Next_Tag = newest + 1;
    log("tag===%d", newest);
    for (int tag = kFirstOrnamentTag; tag <= newest; ++tag) {
        std::string name = store()->getStringForKey(imageKey(tag));
        log("Image===%s", name.c_str());
        Sprite* ornament = Sprite::create();
        if (IsOrnamentImage(name)) {
            ornament->setTexture(name);
            // Only ornaments with an accepted picture enter the map, which is what pickUpOrnament
            // and writePicture go through.
            Ornaments[tag] = ornament;
        } else if (!name.empty()) {
            log("Tree ornament %d: image name refused", tag);
        }
        ornament->setScale(DesignScaleX(), DesignScaleY());
        ornament->setTag(tag);
        addChild(ornament);
        ornament->setLocalZOrder(kOrnamentZ);
        ornament->setPosition(Vec2(float(store()->getIntegerForKey(posXKey(tag))),
                                   float(store()->getIntegerForKey(posYKey(tag)))));
        Img_Last_Ornament = ornament;
    }
}

void Tree_DecorationView::listen()
{
    AddBackKey();
    EnableBackKeyAfter(2);
    // A cancelled drag drops the ornament like a lifted finger, so the close
    // button comes back in front and the drag does not outlive the touch.
    BindTouches(this, true, {[this] { return Drag_Tag != 0; }});
}

void Tree_DecorationView::onKeyReleased(EventKeyboard::KeyCode, Event*) {}


// Tool 3 has 7 variants: slots 1 to 5 show, 6 and 7 get their pictures but wait at scale 0 for
// page 2, 8 to 10 are shrunk away, and the next arrow is on. Tool 4 has 4, so both arrows are off.
void Tree_DecorationView::change_Side_Panel_Item()
{
    const int n = variantCount();
    for (int v = 1; v <= kSlots; ++v) {
        Sprite* slot = Btn_Variant[v - 1];
        if (v > n) {
            slot->setScale(0);
            continue;
        }
        slot->setTexture(getFormatedString(kToolImages[Current_Tool - 1].slot, v));
        if (v <= kSlotsPerPage)
            slot->setScale(DesignScaleX(), DesignScaleY());
        else
            slot->setScale(0);
    }
    Btn_Page_Prev->setOpacity(kArrowOff);
    Btn_Page_Next->setOpacity(n <= kSlotsPerPage ? kArrowOff : kArrowOn);
}

// Current_Tool must be 5 or 6: newOrnamentPlace treats any other tool as 6, and restoreOrnaments
// would refuse the picture's name at the next opening.
void Tree_DecorationView::create_Small_Item()
{
    const std::string name = DecorationImage(Current_Tool, Current_Variant);
    Sprite* ornament = Sprite::create(name);
    ornament->setScale(DesignScaleX(), DesignScaleY());
    ornament->setTag(Next_Tag);
    addChild(ornament);
    ornament->setLocalZOrder(kOrnamentZ);
    ornament->setPosition(newOrnamentPlace(Current_Tool));
    // chooseVariant reads this straight afterwards to place the particles on the new ornament.
    Img_Last_Ornament = ornament;
    Ornaments[Next_Tag] = ornament;

    // The newest tag, the image name and the place all go under the same Next_Tag, so it may be
    // raised only after the last of them is saved.
    saveInt("Tree_Deco_Total_Item_Tag", Next_Tag);
    store()->setStringForKey(imageKey(Next_Tag), name);
    store()->flush();
    saveOrnamentPlace(ornament);
    log("Image===%s", store()->getStringForKey(imageKey(Next_Tag)).c_str());
    ++Next_Tag;
}

// ---- touches ---------------------------------------------------------------------

bool Tree_DecorationView::onTouchesBegan(Touch* touch, Event*)
{
    // Set before anything else, since the tap helpers take no point and read this field.
    Touch_Pos = TouchPoint(touch);
    // The layer lives on for the 0.2 s of the closing animation; touches in that time are claimed
    // but do nothing, so the picture is not written twice.
    if (Btn_Close->getTag() == kClosingTag)
        return true;
    if (tapClose())
        return true;
    // A tool tap does not end the handling. The cool-down it starts holds back the arrows and
    // slots for this same touch, but an ornament under the finger is still picked up.
    tapToolButtons();
    if (tapPageNext() || tapPagePrev())
        return true;
    tapVariantSlots();
    pickUpOrnament();
    return true;
}

void Tree_DecorationView::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    if (Drag_Tag == 0)
        return;
    // Sends the close button behind the tree while an ornament is moved; onTouchesEnded brings it
    // back to kCloseZ.
    Btn_Close->setLocalZOrder(-1);
    if (Node* ornament = draggedOrnament())
        ornament->setPosition(Touch_Pos + Vec2(0, kDragLift));
}

void Tree_DecorationView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    if (Drag_Tag != 0) {
        Btn_Close->setLocalZOrder(kCloseZ);
        if (Node* ornament = draggedOrnament()) {
            // Placed once more, since the lift point can differ from the last move, and this place
            // is the one saved.
            ornament->setPosition(Touch_Pos + Vec2(0, kDragLift));
            ornament->setLocalZOrder(kOrnamentZ);
            // Undoes the raise made by pickUpOrnament; left at 1, the ornament would go on drawing
            // above the panels.
            ornament->setGlobalZOrder(0);
            saveOrnamentPlace(ornament);
        }
        // Ends the drag. The condition handed to BindTouches in listen reads this too, so it must
        // return to 0 on every path.
        Drag_Tag = 0;
    }
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

bool Tree_DecorationView::tapClose()
{
    if (!boxHoldsPoint(Btn_Close->getBoundingBox(), Touch_Pos))
        return false;
    closeAndSnapshot();
    return true;
}

void Tree_DecorationView::tapToolButtons()
{
    for (int k = 1; k <= kTools; ++k) {
        Sprite* button = Btn_Tool[k - 1];
        // The cool-down is tested along with the hit, so a tap on a button during it changes
        // nothing and makes no sound.
        if (!boxHoldsPoint(button->getBoundingBox(), Touch_Pos) || coolingDown())
            continue;
        TapButtonSound();
        Current_Tool = k;
        change_Side_Panel_Item();
        pulse(button);
        startCoolDown(kPageCoolDown);
        return;
    }
}

// Page 2 ends at the tool's own count: tool 3 with 7 variants shows slots 6 and 7.
bool Tree_DecorationView::tapPageNext()
{
    return tapPageArrow(Btn_Page_Next, Btn_Page_Prev, kSlotsPerPage + 1, variantCount());
}

bool Tree_DecorationView::tapPagePrev()
{
    return tapPageArrow(Btn_Page_Prev, Btn_Page_Next, 1, kSlotsPerPage);
}

// An arrow that is on, outside the cool-down, turns to the slots
// firstShown..lastShown; then it is off and the other arrow on.
bool Tree_DecorationView::tapPageArrow(Sprite* arrow, Sprite* other, int firstShown, int lastShown)
{
    // With 5 variants or fewer the next arrow stays at kArrowOff, so turnPage is not asked for a
    // page that has no slots.
    if (!boxHoldsPoint(arrow->getBoundingBox(), Touch_Pos) || arrow->getOpacity() != kArrowOn || coolingDown())
        return false;
    TapButtonSound();
    pulse(arrow);
    startCoolDown(kPageCoolDown);
    turnPage(firstShown, lastShown);
    arrow->setOpacity(kArrowOff);
    other->setOpacity(kArrowOn);
    return true;
}

// Every slot of the tool shrinks away in 0.1 s; those of the page shown grow back in the next 0.1 s.
void Tree_DecorationView::turnPage(int firstShown, int lastShown)
{
    for (int v = 1; v <= variantCount(); ++v) {
        Sprite* slot = Btn_Variant[v - 1];
        // Both actions start together on the slot. The delay holds the growth back until the
        // shrinking is over; without it the two would set the scale at the same time. Slots of the
        // hidden page are at 0 already and simply stay there.
        slot->runAction(ScaleTo::create(kPulse, 0));
        if (v >= firstShown && v <= lastShown)
            slot->runAction(Sequence::create(DelayTime::create(kPulse),
                                             ScaleTo::create(kPulse, DesignScaleX(), DesignScaleY())));
    }
}

void Tree_DecorationView::tapVariantSlots()
{
    for (int v = 1; v <= variantCount(); ++v) {
        // Slots of the hidden page have scale 0 and so a box without area, which is how a tap
        // reaches the shown slot of the two that share a place.
        if (!boxHoldsPoint(Btn_Variant[v - 1]->getBoundingBox(), Touch_Pos) || coolingDown())
            continue;
        TapButtonSound();
        // Must be set before chooseVariant, because create_Small_Item takes the variant from here.
        Current_Variant = v;
        pulse(Btn_Variant[v - 1]);
        chooseVariant(v);
        startCoolDown(kVariantCoolDown);
        return;
    }
}

void Tree_DecorationView::chooseVariant(int variant)
{
    // Ornament tools add a new sprite at each tap; the others save the variant and swap the
    // picture of their one decoration.
    if (isOrnamentTool(Current_Tool)) {
        create_Small_Item();
        Particle_Layer->ResetParticle(false, Img_Last_Ornament->getPosition(), 0);
        return;
    }
    saveInt(toolKey(Current_Tool), variant);
    Sprite* deco = Img_Fixed_Deco[Current_Tool - 1];
    deco->setVisible(true);
    deco->setTexture(DecorationImage(Current_Tool, variant));
    Particle_Layer->ResetParticle(false, deco->getPosition(), 0);
    // Base variants 1 to 3 take the small base's shadow place, 4 and 5 the large one's.
    if (Current_Tool == 1)
        Img_Tree_Shadow->setPosition(variant <= 3 ? kShadowUnderSmallBase : kShadowUnderLargeBase);
}

// The newest ornament under the finger is picked up, whatever the cool-down.
void Tree_DecorationView::pickUpOrnament()
{
    // The map is sorted by tag and tags rise with age, so walking it backwards meets the ornament
    // drawn on top first.
    for (auto it = Ornaments.rbegin(); it != Ornaments.rend(); ++it) {
        Sprite* ornament = it->second;
        if (!boxHoldsPoint(ornament->getBoundingBox(), Touch_Pos))
            continue;
        ornament->setLocalZOrder(kDraggedZ);
        // Global order outranks local order, so the ornament in hand draws above every node left
        // at 0.
        ornament->setGlobalZOrder(1);
        TapButtonSound();
        Drag_Tag = it->first;
        return;
    }
}

// Null when nothing is dragged: Drag_Tag is then 0, and map keys start at 10001.
Sprite* Tree_DecorationView::draggedOrnament() const
{
    auto it = Ornaments.find(Drag_Tag);
    return it == Ornaments.end() ? nullptr : it->second;
}

// Places are saved as whole numbers, so 512.7 comes back as 512. The tag picks the keys and must
// be set beforehand.
void Tree_DecorationView::saveOrnamentPlace(Node* ornament)
{
    saveInt(posYKey(ornament->getTag()), static_cast<int>(ornament->getPositionY()));
    saveInt(posXKey(ornament->getTag()), static_cast<int>(ornament->getPositionX()));
}

// ---- closing -----------------------------------------------------------------------

void Tree_DecorationView::closeAndSnapshot()
{
    // Set first, so that a second tap cannot start another closing.
    Btn_Close->setTag(kClosingTag);
    TapButtonSound();
    const float u = Btn_Close->getScale();
    // Removal waits for the end of the 0.2 s animation, so the layer and its sprites still exist
    // for writePicture and change_Tree below.
    Btn_Close->runAction(Sequence::create(ScaleTo::create(kPulse, 1.1f * u), ScaleTo::create(kPulse, u),
                                          CallFunc::create([this] { removeFromParent(); })));

    // The room's next load of the picture's path must read the new file.
    Director::getInstance()->getTextureCache()->removeAllTextures();
    // Must finish before change_Tree, which has the room show the picture.
    writePicture();
    // Under any other parent the cast gives null, and the picture is written without telling
    // anyone.
    if (auto* room = dynamic_cast<LivingRoom*>(getParent()))
        room->change_Tree();
}

// The tree, its visible fixed decorations and the ornaments, each where it
// stands in the layer, into a transparent window-sized picture. Ornaments go
// oldest first, so a newer one covers an older one as on the screen.
void Tree_DecorationView::writePicture()
{
    const Size win = Director::getInstance()->getWinSize();
    RenderTexture* picture = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!picture) {
        log("Tree picture: no render target");
        return;
    }
    picture->setPosition(Vec2(win.width / 2, win.height / 2));
    picture->begin();
    // The background and the shadow are left out, so the area around the tree stays transparent.
    picture->drawNode(Img_Tree);
    for (const FixedDecoRow& row : kFixedDecos)
        picture->drawNode(Img_Fixed_Deco[row.tool - 1]);
    for (const auto& [tag, ornament] : Ornaments)
        picture->drawNode(ornament);
    picture->end();

    const std::string path = PicturePath();
    log("Path : %s", path.c_str());
    if (!picture->saveToFile(path))
        log("Tree picture not saved; the earlier one stays");
}

// ---- small helpers ---------------------------------------------------------------

bool Tree_DecorationView::coolingDown() const
{
    // Any action on Img_Tree_Bg counts, so animating the background for another purpose would lock
    // the tools, arrows and slots while it runs.
    return Img_Tree_Bg->getNumberOfRunningActions() > 0;
}

void Tree_DecorationView::startCoolDown(float seconds)
{
    // The delay changes nothing on the background; it just keeps an action running for that long.
    Img_Tree_Bg->runAction(DelayTime::create(seconds));
}

void Tree_DecorationView::pulse(Sprite* button)
{
    // Ends at the design scale, not at the scale found at the start, so it suits only sprites that
    // should rest there.
    button->runAction(Sequence::create(ScaleTo::create(kPulse, 1.1f * DesignScaleX(), 1.1f * DesignScaleY()),
                                       ScaleTo::create(kPulse, DesignScaleX(), DesignScaleY())));
}

int Tree_DecorationView::variantCount() const
{
    // Relies on Current_Tool staying within 1 to 7, as init and tapToolButtons set it.
    return Item_Counts[Current_Tool - 1];
}

