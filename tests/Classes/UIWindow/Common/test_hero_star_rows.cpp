// The star row of every hero card window, for one hero of 3 stars whose definition reaches 5:
// each window draws it by its own rule (seven slots, slots up to the cap with nothing above it,
// or slots up to the cap with the layout's pictures above it), and drawing them alike is no aim.
// The layouts' star images above the cap are given another picture for the test, so the three
// rules read differently in every window even where a layout draws dark stars there itself.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendHero.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendTroop.h"
#include "UIWindow/ReliefTroops/ReliefTroop_HeroData.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "WindowDriver.h"
#include "base/CCDictionary.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceData.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINodeData.h"
#include "modules/UIWidget/UINode_List.h"
#include "platform/CCFileUtils.h"

using windowkit::WindowDriver;
using namespace wndtest::items;

namespace {

const char* const kActive = "star_active.png";
const char* const kInactive = "star_inactive.png";
// What the layouts show in star images 6 and 7 (above the cap of 5) during these tests: a picture
// no rule draws there, so a window that leaves the layout's pictures above the cap shows it, and
// one that draws seven slots covers it with the dark star.
const char* const kLayoutAbove = "littlecard_empty.png";

// Gives star images 6 and 7 of layout files kLayoutAbove in the process's layout cache, which
// every window and list item is built from, and puts the layouts' own pictures back at its end.
class StarsAboveTheCap
{
public:
    StarsAboveTheCap() = default;
    StarsAboveTheCap(const StarsAboveTheCap&) = delete;
    StarsAboveTheCap& operator=(const StarsAboveTheCap&) = delete;
    ~StarsAboveTheCap()
    {
        for (const Swapped& s : m_vecSwapped) s.pRecord->m_strImage = s.strImage;
    }
    // The window's layouts of both screen shapes ("X.uii", "X_16_9.uii"), or an item's layout,
    // with its star images named by the pattern (its %d 1 to 7); the number of images 6 and 7
    // found, swapped now or by an earlier call.
    int swap(const std::string& strLayout, const char* szPattern)
    {
        int nSwapped = 0;
        for (const std::string& strFile : {strLayout + ".uii", strLayout + "_16_9.uii"}) {
            const std::string strPath = cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(strFile.c_str());
            if (!cocos2d::CCFileUtils::sharedFileUtils()->isFileExist(strPath)) continue;  // an item has one shape
            KelvoUI::CUIInterfaceData* pLayout = KelvoUI::CUIDataManager::shared()->getUIInterfaceData(strPath.c_str());
            if (!pLayout || !pLayout->m_pNodeDataDict) continue;
            cocos2d::CCDictionary* pRecords = pLayout->m_pNodeDataDict;
            cocos2d::CCDictElement* pElement = nullptr;
            CCDICT_FOREACH(pRecords, pElement)
            {
                auto* pRecord = dynamic_cast<KelvoUI::CUINodeData_Texture*>(pElement->getObject());
                if (!pRecord) continue;
                for (int k : {6, 7}) {
                    char szName[96];
                    std::snprintf(szName, sizeof(szName), szPattern, k);
                    if (pRecord->m_strName != szName) continue;
                    ++nSwapped;
                    if (pRecord->m_strImage == kLayoutAbove) continue;
                    m_vecSwapped.push_back({pRecord, pRecord->m_strImage});
                    pRecord->m_strImage = kLayoutAbove;
                }
            }
        }
        return nSwapped;
    }

private:
    struct Swapped
    {
        KelvoUI::CUINodeData_Texture* pRecord;  // kept by the layout cache for the whole process
        std::string strImage;
    };
    std::vector<Swapped> m_vecSwapped;
};

// The seven pictures of a row whose widgets are named by the pattern with 1 to 7 (its first %d),
// read by the probe given.
std::vector<std::string> row(const std::string& strPattern, const std::function<std::string(const char*)>& image)
{
    std::vector<std::string> pictures;
    for (int k = 1; k <= 7; ++k) {
        char szName[96];
        std::snprintf(szName, sizeof(szName), strPattern.c_str(), k);
        pictures.push_back(image(szName));
    }
    return pictures;
}

// The first item of a list, once the list has built the items it queued.
KelvoUI::CUIInterface* firstItem(CUIWindow* pWindow, const char* szList)
{
    auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>(szList) : nullptr;
    if (KelvoUI::CUIListLayer* pLayer = pList ? pList->getListLayer() : nullptr)
        while (pLayer->getQueueLength() > 0) pLayer->addItemInQueue();
    return item(pWindow, szList, 0);
}

std::vector<std::string> windowRow(CUIWindow* pWindow, const char* szPattern)
{
    return row(szPattern, [pWindow](const char* szName) { return pWindow ? WindowDriver::image(pWindow, szName) : "<no window>"; });
}

std::vector<std::string> itemRow(CUIWindow* pWindow, const char* szList, const char* szPattern)
{
    KelvoUI::CUIInterface* pItem = firstItem(pWindow, szList);
    return row(szPattern, [pItem](const char* szName) { return pItem ? itemImage(pItem, szName) : "<no item>"; });
}

cc_params texts(std::initializer_list<const char*> values, int nFirst = -1)
{
    cc_params params;
    if (nFirst >= 0) params.push_back(nFirst);
    for (const char* sz : values) params.push_back(sz);
    return params;
}

class HeroStarRows : public ::testing::Test
{
protected:
    HeroStarRows()
    {
        purgeModels();
        d.player("\"Level\":12,\"GameCurrency\":100000");
        d.definitions("HeroDefinition", R"([{"HeroDefinitionID":901,"HeroNum":9,"HeroName":"Vela","Porperty":2,
            "MinStars":3,"MaxStars":5,"MinLevel":1,"MaxLevel":30,"LevelStepExp":100,"SkillDefinitionID":41,
            "SmallIcon":"hero_s_1.png","LargeIcon":"hero_l_1.png","HeroAnimation":"hero1"}])");
        d.definitions("SkillDefinition", R"([{"SkillDefinitionID":41,"SkillName":"Tide","MaxLevel":5,
            "SkillIcon":"skill_1.png","SkillDescription":"Washes a row"}])");
        d.definitions("LevelDefinition", R"([{"Level":12,"MaxLevel":20,"NumOfHero":5,"NumOfTeam":4,"NumOfFriend":30}])");
        const std::string strCard = R"("HeroDefinitionID":901,"Porperty":2,"Stars":3,"CardLevel":5,"TotalExp":1000,
            "HP":900,"AttackPower":200,"RestoreHP":80,"DefensePower":120,"HeroPower":1500,"SkillDefinitionID":41,"SkillLevel":1)";
        d.userRecords(R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"h1",)" + strCard + R"(,"Used":0}],
            "TNStorage":[{"TNStorageID":"r1","GoodsType":11,"GoodsID":31,"Amount":1}],
            "UserCardTeam":[{"TNCardTeamID":"T1","TeamNum":1,"Usage":1,"TeamSkillID":0,"TeamPower":1500,"TeamEquipmentID":"",
              "CardTeamMember":[{"TNCardTeamMemberID":"T1m1","TNCardTeamID":"T1","TNUserHeroCardsID":"h1","Position":1}]}],
            "TNFriendCard":[{"TNFriendCardID":"f1","TNUserHeroCardsID":"hf1","FriendID":"10002","FriendName":"Brisa",
              "Usage":1,"LastUseTime":"","Level":14,)" + strCard + R"(}],
            "FriendCardTeam":[{"TNCardTeamID":"F1","TeamNum":1,"TeamPower":1500,"TeamSkillID":0,"TeamEquipmentID":"",
              "CardTeamFlag":1,"CardTeamMember":[{"TNCardTeamMemberID":"F1m1","TNCardTeamID":"F1",
              "TNUserHeroCardsID":"hb1","Position":1}]}],
            "TNFriendHeroCards":[{"TNUserHeroCardsID":"hb1",)" + strCard + R"(,"HeroFlag":1}]})");
    }
    ~HeroStarRows() override
    {
        d.step(2);
        purgeModels();
    }
    static void purgeModels()
    {
        CGUIHeroUpgradeData::purgeShared();
        ReliefTroop_HeroData::purgeShared();
        CGuiTeamModel::purgeShared();
        CGuiHeroTeamModel::purgeShared();
    }

    WindowDriver d;
};

TEST_F(HeroStarRows, EachWindowDrawsTheRowItsOwnRuleAsks)
{
    const std::string strOffer = R"("HeroDefinitionID":901,"Stars":3,"CardLevel":5,"HP":900,"AttackPower":200,
        "RestoreHP":80,"DefensePower":120,"HeroPower":1500,"SkillDefinitionID":41)";
    struct Case
    {
        const char* szWindow;
        E_UIWindowId eId;
        const char* szLayout;     // the layout (window or list item) that holds the row
        const char* szPattern;    // its star images
        std::function<std::vector<std::string>(WindowDriver&)> read;
        int nSlots;               // star pictures drawn, active or inactive
        int nActive;              // of them lit
        const char* szAbove;      // what the images past the slots show: nothing, or the layout's picture
    } cases[] = {
        {"hero tip (3): up to the cap, the layout's pictures above", E_UIWND_CommonHeroTip, "CommonHeroTip",
         "Textrue_Star_%d",
         [](WindowDriver& d) { return windowRow(d.push(E_UIWND_CommonHeroTip, {901, 3, 41}), "Textrue_Star_%d"); }, 5,
         3, kLayoutAbove},
        {"hero show (9): seven", E_UIWND_CommonHeroShow, "CommonHeroShow", "Textrue_Star_%d",
         [](WindowDriver& d) {
             CUIWindow* w = d.push(E_UIWND_CommonHeroShow, {901});
             d.step(110);  // the card shows after the get-hero animation
             return windowRow(w, "Textrue_Star_%d");
         },
         7, 3, ""},
        {"hero college (19), all tab: seven", E_UIWND_HeroCollege, "HeroCollegeItem", "Textrue_Item_Star%d",
         [](WindowDriver& d) {
             CUIWindow* w = d.push(E_UIWND_HeroCollege);
             d.step(2);
             return itemRow(w, "UIList_list", "Textrue_Item_Star%d");
         },
         7, 3, ""},
        {"hero college (19), element tab: up to the cap, the layout's pictures above", E_UIWND_HeroCollege,
         "HeroCollegeItem",
         "Textrue_Item_Star%d",
         [](WindowDriver& d) {
             CUIWindow* w = d.push(E_UIWND_HeroCollege);
             d.step(2);
             d.fire(w, "Button_HeroFire");
             d.step(2);
             return itemRow(w, "UIList_list", "Textrue_Item_Star%d");
         },
         5, 3, kLayoutAbove},
        {"hero detail (20): up to the cap, nothing above", E_UIWND_HeroSelected, "HeroSelected", "Textrue_Star%d",
         [](WindowDriver& d) { return windowRow(d.pushWindow(E_UIWND_HeroSelected, texts({"h1"})), "Textrue_Star%d"); },
         5, 3, ""},
        {"hero level-up (21): seven", E_UIWND_HeroUpgrade, "HeroUpgrade", "Textrue_Star%d",
         [](WindowDriver& d) {
             CGUIHeroUpgradeData::shared()->setHeroData("h1");
             CGUIHeroUpgradeData::shared()->m_nTargetLevel = 20;
             return windowRow(d.push(E_UIWND_HeroUpgrade), "Textrue_Star%d");
         },
         7, 3, ""},
        {"skill reset chooser (48): up to the cap, the layout's pictures above", E_UIWND_StorageChooseHero,
         "Storage_Card_Hero",
         "Textrue_Star_%d",
         [](WindowDriver& d) {
             CUIWindow* w = d.pushWindow(E_UIWND_StorageChooseHero, texts({"r1"}, 0));
             d.step(2);
             return itemRow(w, "List_Hero_Card", "Textrue_Star_%d");
         },
         5, 3, kLayoutAbove},
        {"skill reset confirmation (49): up to the cap, the layout's pictures above",
         E_UIWND_StorageResetHeroSkillConfirm,
         "StorageResetHeroSkillConfirm", "Texture_Hero_Star_%d",
         [](WindowDriver& d) {
             return windowRow(d.pushWindow(E_UIWND_StorageResetHeroSkillConfirm, texts({"r1", "h1"}, 0)),
                              "Texture_Hero_Star_%d");
         },
         5, 3, kLayoutAbove},
        {"relief heroes (51): seven", E_UIWND_ReliefTroops, "ReliefTroopsItem",
         "UITexture_ReliefTroops_Hero_Active_Star%d",
         [](WindowDriver& d) {
             return itemRow(d.push(E_UIWND_ReliefTroops), "List_ReliefTroops", "UITexture_ReliefTroops_Hero_Active_Star%d");
         },
         7, 3, ""},
        {"relief troop (52): seven", E_UIWND_ReliefTroopsTroops, "ReliefTroopsTroops",
         "UITexture_ReliefTroops_Hero1_Active_Star%d",
         [](WindowDriver& d) {
             return windowRow(d.push(E_UIWND_ReliefTroopsTroops), "UITexture_ReliefTroops_Hero1_Active_Star%d");
         },
         7, 3, ""},
        {"friend hero picker (54): seven", E_UIWND_ReliefTroopsFriendHero, "ReliefTroopsItem",
         "UITexture_ReliefTroops_Hero_Active_Star%d",
         [&strOffer](WindowDriver& d) {
             d.fetch<CGuiReliefTroopsFriendHero>(E_UIWND_ReliefTroopsFriendHero)->setFriendID("10002");
             const std::string strReply =
                 R"({"code":1,"errMsg":"","info":{"TNUserHeroCards":[{"TNUserHeroCardsID":"o1",)" + strOffer + "}]}}";
             CUIWindow* w = d.pushWindow(E_UIWND_ReliefTroopsFriendHero, texts({strReply.c_str()}));
             return itemRow(w, "List_ReliefTroops", "UITexture_ReliefTroops_Hero_Active_Star%d");
         },
         7, 3, ""},
        {"friend troop picker (55): seven", E_UIWND_ReliefTroopsFriendTroop, "ReliefTroopsFriendTroop",
         "UITexture_ReliefTroops_Hero1_Active_Star%d",
         [&strOffer](WindowDriver& d) {
             d.fetch<CGuiReliefTroopsFriendTroop>(E_UIWND_ReliefTroopsFriendTroop)->setFriendID("10002");
             const std::string strReply =
                 R"({"code":1,"errMsg":"","info":{"AlreadyCardNum":0,"UserCardTeam":[{"TNCardTeamID":"A","TeamPower":1500,)"
                 R"("TeamSkillID":0,"TeamEquipmentID":"","CardTeamMember":[{"TNUserHeroCardsID":"o1","Position":1,)" +
                 strOffer + "}]}]}}";
             CUIWindow* w = d.pushWindow(E_UIWND_ReliefTroopsFriendTroop, texts({strReply.c_str()}));
             return windowRow(w, "UITexture_ReliefTroops_Hero1_Active_Star%d");
         },
         7, 3, ""},
        {"card teams (58): seven", E_UIWND_TeamInstance, "TeamInstance", "UITexture_BookMarkDetail_Item1_Active_Star%d",
         [](WindowDriver& d) {
             return windowRow(d.push(E_UIWND_TeamInstance), "UITexture_BookMarkDetail_Item1_Active_Star%d");
         },
         7, 3, ""},
        {"team formation (62): seven", E_UIWND_HeroSelection, "HeroSelectionItem", "UITexture_HeroSelection_Star%d",
         [](WindowDriver& d) {
             CGuiTeamModel::purgeShared();
             CGuiTeamModel::shared()->setCurTeamFlags(eTeamInstance_TeamFlags_Own);
             CGuiTeamModel::shared()->setCurCardTeamForTeamNum(1);
             return itemRow(d.push(E_UIWND_HeroSelection), "UIList_HeroSelection_List", "UITexture_HeroSelection_Star%d");
         },
         7, 3, ""},
        {"hero resolve list (85): seven", E_UIWND_HeroResolve, "HeroResolveItem", "Textrue_Item_Star%d",
         [](WindowDriver& d) { return itemRow(d.push(E_UIWND_HeroResolve), "UIList_list", "Textrue_Item_Star%d"); }, 7, 3,
         ""},
        {"hero resolve start (88): seven", E_UIWND_HeroResolveStart, "HeroResolveStart", "Textrue_Star%d",
         [](WindowDriver& d) { return windowRow(d.pushWindow(E_UIWND_HeroResolveStart, texts({"h1"})), "Textrue_Star%d"); },
         7, 3, ""},
    };
    StarsAboveTheCap above;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWindow);
        EXPECT_GE(above.swap(c.szLayout, c.szPattern), 2) << "no star images 6 and 7 in " << c.szLayout;
        std::vector<std::string> expected;
        for (int k = 1; k <= 7; ++k) expected.push_back(k <= c.nActive ? kActive : k <= c.nSlots ? kInactive : c.szAbove);
        EXPECT_EQ(c.read(d), expected);
        d.manager()->popUIWnd(c.eId);
        d.step(2);
        purgeModels();
    }
}

// A damaged definition whose cap runs into the billions: the windows that draw up to the cap stop
// at their seven images, at once.
TEST_F(HeroStarRows, ADamagedCapStopsAtTheSevenImages)
{
    d.definitions("HeroDefinition", R"([{"HeroDefinitionID":901,"HeroNum":9,"HeroName":"Vela","Porperty":2,
        "MinStars":3,"MaxStars":2000000000,"MinLevel":1,"MaxLevel":30,"LevelStepExp":100,"SkillDefinitionID":41,
        "SmallIcon":"hero_s_1.png","LargeIcon":"hero_l_1.png"}])");
    const std::vector<std::string> lit3 = {kActive, kActive, kActive, kInactive, kInactive, kInactive, kInactive};
    EXPECT_EQ(windowRow(d.push(E_UIWND_CommonHeroTip, {901, 3, 41}), "Textrue_Star_%d"), lit3) << "hero tip (3)";
    CUIWindow* pChooser = d.pushWindow(E_UIWND_StorageChooseHero, texts({"r1"}, 0));
    d.step(2);
    EXPECT_EQ(itemRow(pChooser, "List_Hero_Card", "Textrue_Star_%d"), lit3) << "skill reset chooser (48)";
    EXPECT_EQ(windowRow(d.pushWindow(E_UIWND_StorageResetHeroSkillConfirm, texts({"r1", "h1"}, 0)), "Texture_Hero_Star_%d"),
              lit3)
        << "skill reset confirmation (49)";
}

}  // namespace
