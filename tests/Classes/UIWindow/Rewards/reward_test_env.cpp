/*
 * Sets up and tears down the common ground of the reward window tests, and reads back what windows
 * and user tables hold. Construction drops the shared request classes and the guide, then loads a
 * player, a hero linked to its skill by ID, and an exp card. A test drives its windows through d
 * and uses the probes to look at lists, buttons and rows. Teardown ends the guide and the network
 * work before the same singletons are purged again.
 */
#include "reward_test_env.h"

#include "UIWindow/Achievement/GuiAchievementData.h"
#include "UIWindow/FavoriteActivity/GuiFavoriteActivityData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/ServerOpenGift/GUIServerOpenGiftData.h"
#include "base_inc/KVDBConfig.h"
#include "network/HttpClient.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace rewardtest {

RewardTest::RewardTest()
{
    purgeAll();
    d.player();
    d.definitions("HeroDefinition",
                  R"([{"HeroDefinitionID":1101,"HeroNum":11,"MinStars":1,"HeroName":"Orwen","Porperty":1,)"
                  R"("SmallIcon":"star_active.png","PieceIcon":"pieceicon.png","BaseAttackPower":120,)"
                  R"("BaseDefensePower":80,"BaseHP":900,"SkillDefinitionID":7}])");
    d.definitions("SkillDefinition", R"([{"SkillDefinitionID":7,"SkillName":"Flame Lash","SkillIcon":"Hero_Attack_Icon.png"}])");
    d.definitions("ExpCardDefinition", R"([{"ExpCardDefinitionID":1,"ExpCardName":"Small Tome","SmallIcon":"gold.png"}])");
}

RewardTest::~RewardTest()
{
    if (CGuideHelper::shared()->isGuideRunning()) CGuideHelper::shared()->exitGuide();
    // A request may still be under way when a test ends. The worker is waited for and two steps
    // run while the singletons still exist, and only then are they purged.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    d.step(2);
    purgeAll();
}

void RewardTest::purgeAll()
{
    CGuiAchievementData::purgeShared();
    CGUIServerOpenGiftData::purgeShared();
    CGuiFavoriteActivityData::purgeShared();
    CGuideHelper::purgeShared();
}

int RewardTest::items(CUIWindow* pWindow, const char* szList)
{
    auto* pList = pWindow ? dynamic_cast<KelvoUI::CUINode_List*>(pWindow->getUINodeByName(szList)) : nullptr;
    // -1 tells a missing window, list or list layer from a list that is there but empty, which
    // gives 0.
    return pList && pList->getListLayer() ? pList->getListLayer()->getItemCount() : -1;
}

void RewardTest::holdItem(KelvoUI::CUIInterface* pItem, const char* szName, bool bDown)
{
    auto* pButton = pItem ? dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pItem->getUINodeByName(szName)) : nullptr;
    if (!pButton || !pButton->getMenuItem()) {
        ADD_FAILURE() << szName << " is no sprite button";
        return;
    }
    // Just the touch-down or touch-up half is sent. activate(), which runs the click handler, is
    // not called here.
    if (bDown) pButton->getMenuItem()->selected();
    else pButton->getMenuItem()->unselected();
}

std::string RewardTest::rows(int nTable)
{
    SC_JsonRecord result;
    std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) + " ORDER BY 1;";
    // Sorting by the first column fixes the order, so a test can compare the whole text.
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

}  // namespace rewardtest
