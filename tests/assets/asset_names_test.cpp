// Every asset file the game's code names can be loaded from the project's own
// assets: images have a placeholder size (or a real file), particle files are
// particle descriptions, skeletons are made by the placeholder generator.
// Whatever is not covered fails with the full list, so nothing falls behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/LanguageSelection.h"
#include "app/Tutorial.h"
#include "assets/asset_check.h"
#include "assets/asset_scan.h"
#include "kitchen/FoodEffects.h"
#include "kitchen/KitchenView.h"
#include "minigames/MiniGame12.h"
#include "minigames/MiniGame19.h"
#include "minigames/MiniGame9.h"
#include "minigames/Minigame20_RockingRabbit.h"
#include "minigames/Minigame21.h"
#include "minigames/MinigameLevel_Screen.h"
#include "pet/UILayer.h"
#include "rooms/DressupView.h"
#include "rooms/SleepingView.h"
#include "rooms/Tree_DecorationView.h"

namespace fs = std::filesystem;
using namespace plumtuft::assets;

namespace {

const fs::path kSourceRoot = PLUMTUFT_SOURCE_DIR;
const AssetFolders kFolders = {kSourceRoot / "assets", PLUMTUFT_GENERATED_ASSETS};
const std::vector<std::string> kGameFolders = {"app",     "bridge", "common",   "pet",
                                               "kitchen", "rooms",  "hospital", "minigames"};
const std::vector<std::string> kAssetExtensions = {".png", ".jpg", ".plist", ".json", ".atlas"};
// The dictionary, not a particle description.
const std::string kDictionary = "MultiLanguage.plist";

// The values each asset name format of the code is used with, one list per
// conversion. Where the code has a public count it is used, so the range
// follows the code; otherwise the comment says where the numbers come from.
const std::map<std::string, std::vector<std::vector<std::string>>> kFormatValues = {
    {"Language_%d.png", {numbers(0, LanguageSelection::kLanguages - 1)}},
    {"Tutorial%d.png", {numbers(1, Tutorial::kPages)}},
    {"General_Btn_%d.png", {numbers(1, UILayer::kNeedButtons)}},
    // MainScreen's bird flies through frames 1..9.
    {"MainScreen_Bird_%d.png", {numbers(1, 9)}},
    // Common_DirtView's smudge rows use images 1..4.
    {"Common_DirtView_Dirt%d.png", {numbers(1, 4)}},

    // kitchen
    {"Food_Selection_Food%d.png", {numbers(1, kFoodKinds)}},
    {"Food_Selection_Food_WS%d.png", {numbers(1, kFoodKinds)}},
    {"Bottle_Selection_Bottle%d.png", {numbers(1, kBottleKinds)}},
    // A food's bubble by its type 1..4, a bottle's by its type 1..5.
    {"Food_Selection_Popup%d.png", {numbers(1, 4)}},
    {"Bottle_Selection_Popup%d.png", {numbers(1, 5)}},
    {"Kv_Popup_On_Table_Item%d.png", {numbers(1, KitchenView::kBowls)}},

    // bathroom
    // The shampoo and soap bubbles: images 1..3.
    {"Bobble%d.png", {numbers(1, 3)}},
    // The hand wash's paws, one pair per fur 1..9.
    {"BathView_HandWashhand1_Char%d.png", {numbers(1, 9)}},
    {"BathView_HandWashhand2_Char%d.png", {numbers(1, 9)}},
    // The water stream's frames.
    {"HandWash_water%d.png", {{"1", "3", "5", "7", "9"}}},

    // living room and tree
    // The window's pictures 1..9, the loudspeaker's frames 1..5 and its still 6,
    // the photo's cat by fur 1..9 and pose 1..4, the photo's caps 1..3.
    {"Lv_Room_Window%d.png", {numbers(1, 9)}},
    {"Lv_Room_Tv_Speaker%d.png", {numbers(1, 5)}},
    {"Lv_Room_Char_Photo_Frame_Cat%d_%d.png", {numbers(1, 9), numbers(1, 4)}},
    {"Lv_Room_Char_Photo_Frame_Cap%d.png", {numbers(1, 3)}},
    // The tree decoration's tool buttons 1..7 and, per tool, its variants (5, 8, 7, 4, 8, 10, 5).
    {"Tree_Decoration_Bottom_Panel_Tool%d.png", {numbers(1, Tree_DecorationView::kTools)}},
    {"Tree_Deco_Tool1_Item%d.png", {numbers(1, 5)}},
    {"Tree_Deco_Tool2_Item%d.png", {numbers(1, 8)}},
    {"Tree_Deco_Tool3_Item%d.png", {numbers(1, 7)}},
    {"Tree_Deco_Tool4_Item%d.png", {numbers(1, 4)}},
    {"Tree_Deco_Tool7_Item%d.png", {numbers(1, 5)}},
    {"Tree_Deco_Tool1_UseItem%d.png", {numbers(1, 5)}},
    {"Tree_Deco_Tool2_UseItem%d.png", {numbers(1, 8)}},
    {"Tree_Deco_Tool3_UseItem%d.png", {numbers(1, 7)}},
    {"Tree_Deco_Tool4_UseItem%d.png", {numbers(1, 4)}},
    {"Tree_Deco_Tool5_UseItem%d.png", {numbers(1, 8)}},
    {"Tree_Deco_Tool6_UseItem%d.png", {numbers(1, 10)}},
    {"Tree_Deco_Tool7_UseItem%d.png", {numbers(1, 5)}},

    // bedroom and wardrobe
    {"Lv_Room_Window%d.png", {numbers(1, SleepingView::kLastWindow)}},
    // Items 1..8 of the five categories; fur's ninth is written out in DressupView.
    {"Dressup_Panel_Item%d_%d.png", {numbers(1, DressupView::kCategories), numbers(1, 8)}},
    {"Dressup_Main_Panel_Tool%d.png", {numbers(1, DressupView::kCategories)}},
    {"Dressup_Main_Panel_Tool_sel_%d.png", {numbers(1, DressupView::kCategories)}},

    // hospital
    {"Hospital_MV_Dust%d.png", {numbers(1, 5)}},
    {"Hospital_MV_Frame%d.png", {numbers(1, 3)}},
    {"Hospital_MV_Panel_Item%d.png", {numbers(1, 4)}},
    {"Hospital_MV_Char_Popup_Item%d.png", {numbers(1, 4)}},
    {"TeethView_Tool1_Dirt%d.png", {numbers(1, 4)}},
    {"TeethView_Tool2_Dirt%d.png", {numbers(1, 4)}},
    {"TeethView_Tool3_Dirt%d.png", {numbers(1, 2)}},
    {"TeethView_Tool5_Dirt%d.png", {numbers(1, 5)}},
    {"TeethView_OpenMouth_Teeth%d.png", {numbers(1, 2)}},
    {"XrayView_Machine_Light%d.png", {numbers(1, 3)}},
    // The medicine's bottle with 0 to 3 pills gone.
    {"FeverView_UseToolMed_%d.png", {numbers(1, 4)}},
    // The tail in each of the wardrobe's furs 1..9.
    {"Hospital_TailView_Tail_Char%d_Part1.png", {numbers(1, 9)}},
    {"Hospital_TailView_Tail_Char%d_Part2.png", {numbers(1, 9)}},
    {"TailView_Tool1_Injury%d.png", {numbers(1, 8)}},
    {"TailView_Tool3_Use%d.png", {numbers(1, 3)}},

    // mini-games
    {"LevelScreen_Level%d.png", {numbers(1, MinigameLevel_Screen::kGames)}},
    // The crossing bird flaps through frames 1..9.
    {"Common_Bird_Anim%d.png", {numbers(1, 9)}},

    // ---- Minigame1 (menu 1)
    // The cannon's barrel, base and back; the water strip's frames; the ripple's frames.
    {"Minigame_Canon_%d.png", {numbers(1, 3)}},
    {"Mini1_water_%d.png", {numbers(1, 20)}},
    {"Minigame1_Rippal_Anim%d.png", {numbers(3, 20)}},

    // ---- Minigame3 (menu 3)
    // The seesaw's plank and stand, the three drifting clouds.
    {"Mini_3_Toy_%d.png", {numbers(1, 2)}},
    {"Minigame6_cloud%d.png", {numbers(1, 3)}},

    // ---- MiniGame_4ForstBite (menu 4)

    // ---- Minigame5 (menu 5)
    // The three balloon colours, their strings, bursts and caps; the fan's two frames.
    {"Balloon_%d.png", {numbers(1, 3)}},
    {"Balloon_Dori_%d.png", {numbers(1, 3)}},
    {"Balloon_Particle%d.png", {numbers(1, 3)}},
    {"Mini_5_Cap_%d.png", {numbers(1, 3)}},
    {"HeliCopter_Fan_%d.png", {numbers(1, 2)}},

    // ---- Minigame6 (menu 6)

    // ---- Minigame8 (menu 7)

    // ---- MiniGame9 (menu 8)
    // The four fish kinds' skeletons ("Mini1_water_%d.png" is Minigame1's row).
    {"%s.json", {{std::begin(MiniGame9::kFishNames), std::end(MiniGame9::kFishNames)}}},
    {"%s.atlas", {{std::begin(MiniGame9::kFishNames), std::end(MiniGame9::kFishNames)}}},

    // ---- MiniGame10 (menu 9)

    // ---- Minigame11_TeasureDive (menu 10)

    // ---- MiniGame12 (menu 11)
    // The five rocket kinds and their shapes.
    {"Simpleshape%d.png", {numbers(1, MiniGame12::kRockets)}},
    {"Space_%d.json", {numbers(1, MiniGame12::kRockets)}},
    {"Space_%d.atlas", {numbers(1, MiniGame12::kRockets)}},

    // ---- MiniGame13 (menu 12)

    // ---- MiniGame15 (menu 13)

    // ---- Minigame_16DiggingForWorms (menu 14)
    // The worm's frames.
    {"16DiggingForWorms_%d.png", {numbers(1, 23)}},

    // ---- MiniGame18 (menu 15)

    // ---- MiniGame19 (menu 16)
    // The three eyes: pupils, lids and the lids' frames 1..3.
    {"eye%d.png", {numbers(1, MiniGame19::kEyes)}},
    {"eyeclose%d.png", {numbers(1, MiniGame19::kEyes)}},
    {"mirroreyeclose%d.png", {numbers(1, MiniGame19::kEyes)}},
    {"mounster_eyeCloseRight%d.png", {numbers(1, 3)}},
    {"mounster_eyeOpenRight%d.png", {numbers(1, 3)}},
    {"mounster_eyeCloseLeft%d.png", {numbers(1, 3)}},
    {"mounster_eyeOpenLeft%d.png", {numbers(1, 3)}},
    {"mounster_eyeCloseMiddle%d.png", {numbers(1, 3)}},
    {"mounster_eyeOpenMiddle%d.png", {numbers(1, 3)}},
    {"mirror_mounster_eyeCloseLeft%d.png", {numbers(1, 3)}},
    {"mirror_mounster_eyeOpenLeft%d.png", {numbers(1, 3)}},
    {"mirror_mounster_eyeCloseright%d.png", {numbers(1, 3)}},
    {"mirror_mounster_eyeOpenright%d.png", {numbers(1, 3)}},
    {"mirror_mounster_eyeCloseMiddle%d.png", {numbers(1, 3)}},
    {"mirror_mounster_eyeOpenMiddle%d.png", {numbers(1, 3)}},

    // ---- Minigame20_RockingRabbit (menu 17)
    // The pieces of the 3 x 4 puzzle by row and column, and its one picture.
    {"Puzzle_%d %d_r_%d_c_%d.png",
     {{"3"}, {"4"}, numbers(1, Minigame20_RockingRabbit::kRows), numbers(1, Minigame20_RockingRabbit::kColumns)}},
    {"Original_Image_%d.png", {{"1"}}},

    // ---- Minigame21 (menu 18)
    // The three objects buried in the holes and wanted in the bubble.
    {"Minigame21_Item%d.png", {numbers(1, Minigame21::kHoles)}},

    // ---- MiniGame22 (menu 19)

    // ---- MiniGame23 (menu 20)

};

std::vector<AssetName> literalNames() { return scanFolders(kSourceRoot, kGameFolders, kAssetExtensions); }

// The code's names, every format replaced by the names it gives. Formats
// without a row in kFormatValues go to `unknownFormats`.
std::vector<AssetName> namesTheCodeUses(std::vector<AssetName>* unknownFormats = nullptr)
{
    std::vector<AssetName> names;
    for (const AssetName& found : literalNames()) {
        if (!isFormat(found.name)) {
            names.push_back(found);
            continue;
        }
        auto row = kFormatValues.find(found.name);
        if (row == kFormatValues.end()) {
            if (unknownFormats)
                unknownFormats->push_back(found);
            continue;
        }
        for (const std::string& name : expandFormat(found.name, row->second))
            names.push_back({name, found.where + " (" + found.name + ")"});
    }
    return names;
}

std::vector<AssetName> namesWith(std::initializer_list<std::string> extensions)
{
    std::set<std::string> wanted(extensions);
    std::vector<AssetName> chosen;
    for (const AssetName& name : namesTheCodeUses())
        if (wanted.count(fs::path(name.name).extension().string()) && fs::path(name.name).filename() != kDictionary)
            chosen.push_back(name);
    return chosen;
}

TEST(AssetNames, ScannerFindsEveryKindOfAssetInTheGame)
{
    EXPECT_FALSE(namesWith({".png", ".jpg"}).empty()) << "no image names found under " << kSourceRoot;
    EXPECT_FALSE(namesWith({".plist"}).empty()) << "no particle names found under " << kSourceRoot;
    EXPECT_FALSE(namesWith({".json", ".atlas"}).empty()) << "no skeleton names found under " << kSourceRoot;
}

TEST(AssetNames, EveryImageHasAPlaceholderSizeOrAFile)
{
    std::vector<Missing> missing = missingImages(namesWith({".png", ".jpg"}), kFolders);
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " image names have neither a line in assets/placeholders.tsv "
                                    "(name<TAB>width<TAB>height) nor a file in assets/:\n"
                                 << listing(missing);
}

TEST(AssetNames, EveryParticleFileIsAParticleDescription)
{
    std::vector<Missing> missing = unusableParticles(namesWith({".plist"}), kFolders);
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " particle files cannot be used (make them with "
                                    "assets/particles/make_placeholder.py):\n"
                                 << listing(missing);
}

TEST(AssetNames, EverySkeletonFileIsMadeByThePlaceholderGenerator)
{
    std::vector<Missing> missing = missingSkeletons(namesWith({".json", ".atlas"}), kFolders);
    EXPECT_TRUE(missing.empty()) << missing.size() << " skeleton files are neither generated into "
                                 << kFolders.generated << " nor in assets/ (add them to assets/skeletons.txt):\n"
                                 << listing(missing);
}

TEST(AssetNames, EveryNameFormatHasTheValuesItIsUsedWith)
{
    std::vector<AssetName> unknown;
    namesTheCodeUses(&unknown);
    std::vector<Missing> missing;
    for (const AssetName& name : unknown)
        missing.push_back({name, ""});
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " asset name formats have no row in kFormatValues "
                                    "(tests/assets/asset_names_test.cpp):\n"
                                 << listing(missing);
}

TEST(AssetNames, EveryFormatRowIsStillUsedByTheCode)
{
    std::set<std::string> used;
    for (const AssetName& found : literalNames())
        used.insert(found.name);
    std::string stale;
    for (const auto& [format, values] : kFormatValues) {
        if (!used.count(format))
            stale += "  \"" + format + "\"\n";
        EXPECT_FALSE(expandFormat(format, values).empty())
            << "\"" << format << "\" needs one list of values per conversion";
    }
    EXPECT_TRUE(stale.empty()) << "rows of kFormatValues the code no longer uses:\n" << stale;
}

TEST(AssetNames, PlaceholderTableLinesAreWellFormed)
{
    std::vector<std::string> badLines;
    PlaceholderSizes sizes = readPlaceholderTable(kFolders.assets / "placeholders.tsv", &badLines);
    EXPECT_FALSE(sizes.empty());
    std::string text;
    for (const auto& line : badLines)
        text += "  " + line + "\n";
    EXPECT_TRUE(badLines.empty()) << "assets/placeholders.tsv:\n" << text;
}

} // namespace
