/*
 * Dresses a cat skeleton by first hiding the whole outfit and then showing just the slots wanted.
 * The order matters: the hiding covers names containing "Dressup", which include the default eyes,
 * so these are shown again afterwards. Both dressing functions do nothing for a null cat;
 * HideOutfitSlots has no such check of its own.
 */
#include "minigames/CatDressing.h"

#include <string>

namespace {

void showDefaultEyes(SkeletonAnimation* cat)
{
    ShowSlot(cat, "Dressup/Eye/1");
    ShowSlot(cat, "Dressup/Eye/1_2");
}

int outfitItem(int item)
{
    return UserDefault::getInstance()->getIntegerForKey(getFormatedString("Character_Dressup_Item%d", item));
}

void showNumbered(SkeletonAnimation* cat, IntFormat format, int n)
{
    ShowSlot(cat, getFormatedString(format, n));
}

} // namespace

void HideOutfitSlots(SkeletonAnimation* cat)
{
    HideSlotSubStr(cat, "Dressup");
    HideSlot(cat, "apron");
    HideSlotSubStr(cat, "Fever");
    HideSlot(cat, "left-eye");
    HideSlot(cat, "right-eye");
    HideSlot(cat, "injury-of-character");
    for (const char* part : {"image 364", "Cap", "Dirt", "Face_Injury", "T_Injury"})
        HideSlotSubStr(cat, part);
}

void DressPlainCat(SkeletonAnimation* cat)
{
    if (!cat)
        return;
    cat->setSkin("1");
    HideOutfitSlots(cat);
    showDefaultEyes(cat);
}

void DressInOutfit(SkeletonAnimation* cat)
{
    if (!cat)
        return;
    HideOutfitSlots(cat);
    showDefaultEyes(cat);
    if (int n = outfitItem(1); n > 0) {
        showNumbered(cat, "Dressup/Dress/%d", n);
        showNumbered(cat, "Dressup/Sleves/Left/%d", n);
        showNumbered(cat, "Dressup/Sleves/Right/%d", n);
    }
    if (int n = outfitItem(2); n > 0)
        showNumbered(cat, "Dressup/Cap/%d", n);
    if (int n = outfitItem(3); n > 0)
        showNumbered(cat, "Dressup/Bow/%d", n);
    // With no saved skin the cat keeps the one it already wears; unlike DressPlainCat, nothing
    // here goes back to skin "1".
    if (int n = outfitItem(4); n > 0)
        cat->setSkin(getFormatedString("%d", n));
    if (int n = outfitItem(5); n > 0) {
        showNumbered(cat, "Dressup/Eye/%d", n);
        showNumbered(cat, "Dressup/Eye/%d_2", n);
    }
}
