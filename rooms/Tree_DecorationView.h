// The tree-decoration popup of the living room: the tree large in the middle,
// seven tool buttons on the left and a paged panel of variants on the right.
// Tools 1, 2, 3, 4 and 7 set one fixed decoration of the tree each; tools 5
// and 6 add ornaments the player drags anywhere. Every choice is saved at
// once; closing draws the tree into "Image_Tree_Decoration.png" in the
// writable folder, tells the living room (its parent) to show it, and leaves.
//
// What callers may rely on:
// - The room adds it at z 10000 with tag 2373; its touch listener swallows,
//   so the room beneath sees no touch while it is open.
// - Ornaments are children tagged 10001 upward in order of making, drawn at
//   local z 5 (above the tree, below the variant slots), the newest on top,
//   both on screen and in the saved picture.
// - `Img_Tree_Bg` running an action is the cool-down: 0.3 s after a tool or
//   page change, 0.5 s after a variant. It blocks tools, arrows and slots,
//   not the ornaments.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "common/GameCommon.h"

class ParticleSetup;

class Tree_DecorationView : public SceneBase {
public:
    static constexpr int kTools = 7;
    static constexpr int kSlots = 10;
    static constexpr int kSlotsPerPage = 5;
    // The newest-ornament key's value when there is none; ornaments start one above.
    static constexpr int kNoOrnament = 10000;
    static constexpr int kFirstOrnamentTag = kNoOrnament + 1;
    // At most this many stored ornaments are restored (a larger stored tag is cut down to it).
    // A variant tap makes one ornament and then the 0.5 s cool-down runs, so 10,000 are
    // over 80 minutes of nothing but tapping; a larger count is a damaged key, and each
    // restored tag costs four key reads and a sprite at every opening.
    static constexpr int kMostRestored = 10000;

    CREATE_FUNC(Tree_DecorationView)
    ~Tree_DecorationView() override;
    // Builds the layer from the saved keys; false only when the layer set-up fails.
    bool init() override;
    // The back key does nothing here.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Close, tools, arrows, variant slots, then picks up the ornament under
    // the finger; always claims the touch.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    // Drags the picked ornament, 50 above the finger.
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // Drops the picked ornament 50 above the finger and saves its place.
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // Fills the side panel for Current_Tool and shows page 1.
    void change_Side_Panel_Item();
    // Makes and saves a new ornament of Current_Tool and Current_Variant.
    void create_Small_Item();
    // Switches the back-key listener on; run once 2 s after init.

    // Where the picture is written and read: the writable folder and its name.
    static std::string PicturePath();
    // The image of tool k's variant v: the decoration or ornament it puts on the tree.
    static std::string DecorationImage(int tool, int variant);
    // Whether a stored ornament image name is one the layer makes (tool 5 or 6, a variant it has).
    static bool IsOrnamentImage(const std::string& name);

    ParticleSetup* Particle_Layer = nullptr;
    int32_t Item_Counts[kTools] = {5, 8, 7, 4, 8, 10, 5};
    int32_t Next_Tag = kFirstOrnamentTag;
    int32_t Current_Tool = 1;
    int32_t Current_Variant = 1;
    int32_t Drag_Tag = 0;
    Sprite* Img_Tree_Bg = nullptr;
    Sprite* Btn_Close = nullptr;
    Vec2 Touch_Pos;
    Sprite* Img_Tree = nullptr;
    Sprite* Img_Tool_Panel = nullptr;
    // Entry k - 1 is tool k.
    Sprite* Btn_Tool[kTools] = {};
    Sprite* Img_Side_Panel = nullptr;
    // Entry v - 1 is variant v: 1 to 5 page 1, 6 to 10 page 2.
    Sprite* Btn_Variant[kSlots] = {};
    Sprite* Btn_Page_Next = nullptr;
    Sprite* Btn_Page_Prev = nullptr;
    // Entry k - 1 is tool k's fixed decoration; null for the ornament tools 5 and 6.
    Sprite* Img_Fixed_Deco[kTools] = {};
    Sprite* Img_Last_Ornament = nullptr;
    Sprite* Img_Tree_Shadow = nullptr;
    // The ornaments that draw and can be picked up, by tag (oldest first); the
    // empty sprites of refused or empty image names are children but not here.
    std::map<int32_t, Sprite*> Ornaments;

protected:
    Tree_DecorationView() = default;

private:
    void buildTree();
    void buildFixedDecorations();
    void buildPanels();
    void restoreOrnaments();
    void listen();

    bool tapClose();
    void tapToolButtons();
    bool tapPageNext();
    bool tapPagePrev();
    bool tapPageArrow(Sprite* arrow, Sprite* other, int firstShown, int lastShown);
    void tapVariantSlots();
    void pickUpOrnament();
    void turnPage(int firstShown, int lastShown);
    void chooseVariant(int variant);
    void saveOrnamentPlace(Node* ornament);
    Sprite* draggedOrnament() const;
    void closeAndSnapshot();
    void writePicture();

    bool coolingDown() const;
    void startCoolDown(float seconds);
    void pulse(Sprite* button);
    int variantCount() const;
};
