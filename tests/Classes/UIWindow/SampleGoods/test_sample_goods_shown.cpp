// Every goods the stand-in server's sample data can drop in a battle or hand out in another way is
// drawn with its picture: a card without an icon tells the player nothing of what was won.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Battle/GuiBattleAwardCard.h"
#include "UIWindow/Common/GuiHelper.h"
#include "WindowDriver.h"
#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "platform/KVResManager.h"

namespace {

std::string sampleText(const std::string& strName)
{
    std::ifstream in(std::string(TARNELS_SERVER_DATA_DIR) + strName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using Goods = std::pair<int, int>;  // goods type, goods id
using GoodsSources = std::map<Goods, std::set<std::string>>;

bool intMember(const rapidjson::Value& row, const char* szName, int& nOut)
{
    if (!row.HasMember(szName) || !row[szName].IsInt()) return false;
    nOut = row[szName].GetInt();
    return true;
}

// Every goods an object of the sample file names, under the member pairs its tables use.
void collectGoods(const rapidjson::Value& value, const std::string& strFile, GoodsSources& out)
{
    if (value.IsArray()) {
        for (const rapidjson::Value& item : value.GetArray()) collectGoods(item, strFile, out);
        return;
    }
    if (!value.IsObject()) return;
    static const char* const kPairs[][2] = {
        {"GoodsType", "GoodsID"}, {"RewardGoodsType", "RewardGoodsID"}, {"AwardType", "GoodsID"}};
    for (const auto& names : kPairs) {
        int nType = 0, nID = 0;
        if (intMember(value, names[0], nType) && intMember(value, names[1], nID)) out[{nType, nID}].insert(strFile);
    }
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) collectGoods(it->value, strFile, out);
}

void collectFile(const std::string& strFile, GoodsSources& out)
{
    rapidjson::Document doc;
    doc.Parse(sampleText(strFile).c_str());
    ASSERT_FALSE(doc.HasParseError()) << strFile;
    collectGoods(doc, strFile, out);
}

std::string describe(const Goods& goods, const std::set<std::string>& from)
{
    std::string text = "goods type " + std::to_string(goods.first) + " id " + std::to_string(goods.second) + " of";
    for (const std::string& strFile : from) text += " " + strFile;
    return text;
}

// The picture resolves as the program finds it: a frame of a texture set or an image of its own.
bool imageFound(const std::string& strImage)
{
    return !strImage.empty() && cocos2d::CKVResManager::shared()->getSpriteFrameByFile(strImage.c_str()) != nullptr;
}

std::string imageOf(KelvoUI::CUIInterface* pPage, const char* szName)
{
    auto* pTexture = pPage ? dynamic_cast<KelvoUI::CUINode_Texture*>(pPage->getUINodeByName(szName)) : nullptr;
    return pTexture && pTexture->isVisible() ? pTexture->getImageName() : std::string();
}

}  // namespace

TEST(SampleAwardIcons, EveryGoodsTheSampleDataGivesIsDrawnWithItsPicture)
{
    windowkit::WindowDriver d;
    d.player();
    CDefinitionData* pDefinitions = CDefinitionData::shared();
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) \
    ASSERT_TRUE(pDefinitions->parseJson_##Name(sampleText("definitions/" #Name ".json").c_str())) << #Name;
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
#undef DEFDATA_TABLE

    // Battle drops: the stages' and the activities' rolls, shown on the result windows' cards.
    GoodsSources drops;
    collectFile("instanceScenes.json", drops);
    collectFile("getActInstanceDefinitionDataInfo.json", drops);
    // Every other award: sign-in, seven-day and login gifts, achievements, daily tasks, star
    // awards and boxes, mail, the store and the lottery, shown in the common goods box.
    GoodsSources awards;
    for (const char* szFile :
         {"definitions/GiftAwardDefinition.json", "definitions/LoginBonusDefinition.json",
          "definitions/AchievRewardDefinition.json", "definitions/DailyActivityDefinition.json",
          "definitions/TNInstanceStarAward.json", "definitions/TNInstanceStarBoxAward.json", "mailboxes.json",
          "getShopInfo.json", "userLottery.json"}) {
        collectFile(szFile, awards);
    }
    // The lottery's draws are heroes weighted by their definitions.
    rapidjson::Document heroes;
    heroes.Parse(sampleText("definitions/HeroDefinition.json").c_str());
    ASSERT_TRUE(heroes.IsObject() && heroes.HasMember("HeroDefinition") && heroes["HeroDefinition"].IsArray());
    for (const rapidjson::Value& hero : heroes["HeroDefinition"].GetArray()) {
        int nID = 0, nWeight = 0;
        if (intMember(hero, "HeroDefinitionID", nID) && intMember(hero, "LotteryWeight", nWeight) && nWeight > 0)
            awards[{GT_Hero, nID}].insert("the lottery's hero draw");
    }
    ASSERT_GE(drops.size(), 3u);
    ASSERT_GE(awards.size(), 10u);

    // Gold is counted in its own figure, never on a card.
    KelvoUI::CUIInterface* pWon = KelvoUI::CUIInterface::createUIInterface("SettleAccounts.uii", true);
    ASSERT_NE(nullptr, pWon);
    for (const auto& drop : drops) {
        if (drop.first.first == GT_Gold) continue;
        ns_BattleResult::showAwardCard(pWon, 1, drop.first.first, drop.first.second, 2);
        const std::string strIcon = imageOf(pWon, "Textrue_Award1_Icon");
        EXPECT_TRUE(imageFound(strIcon)) << "the result card of " << describe(drop.first, drop.second)
                                         << " shows the picture \"" << strIcon << "\"";
    }

    cocos2d::CCNode* pParent = cocos2d::CCNode::create();
    for (const auto& award : awards) {
        KelvoUI::CUIInterface* pBox = CGuiHelper::addGoodsNode(pParent, award.first.first, award.first.second);
        const std::string strIcon = imageOf(pBox, "Textrue_Award_Icon");
        EXPECT_TRUE(imageFound(strIcon)) << "the goods box of " << describe(award.first, award.second)
                                         << " shows the picture \"" << strIcon << "\"";
    }
    CDefinitionData::purgeShared();
}
