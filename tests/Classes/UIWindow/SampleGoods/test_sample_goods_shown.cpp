// Every goods the stand-in server's sample data sells or gives is one the window that shows it can
// name and draw, each by that window's own description rule: a blank cell tells the player nothing
// of what was won, and a blank offer takes a price for something the player cannot see.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Battle/GuiBattleAwardCard.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Register/GuiRegister.h"
#include "UIWindow/Store/GuiStore.h"
#include "UIWindow/cc_params.h"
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

GoodsSources collectFiles(const std::vector<const char*>& files)
{
    GoodsSources out;
    for (const char* szFile : files) {
        rapidjson::Document doc;
        doc.Parse(sampleText(szFile).c_str());
        EXPECT_FALSE(doc.HasParseError()) << szFile;
        collectGoods(doc, szFile, out);
    }
    return out;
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

// What a window shows of one goods item: the name it writes and the picture it draws.
struct Shown
{
    std::string strName;
    std::string strIcon;
};

// The store's grid and its buy window describe goods with the store's own goods-type table.
Shown storeRule(int nType, int nID)
{
    std::unique_ptr<StoreItemMessage> pMessage(CGuiStore::getDisplayAttachItemMessage(nType, nID));
    return {pMessage->strName, pMessage->strIcon};
}

// The other windows that list awards describe them with the common goods record.
Shown goodsRecordRule(int nType, int nID)
{
    SC_GoodsInfo info;
    if (!CGuiHelper::getSCGoodsInfo(nType, nID, &info)) return {};
    return {info.strName, info.strIcon};
}

// The sample files of each window that lists goods, and that window's rule. The deposit rows'
// goods are left out: no window shows them and the server gives none; so is the world map's
// fixture folder, whose boxes hold the map tests' own goods over their own tables.
struct Listing
{
    const char* szWindow;
    Shown (*rule)(int, int);
    std::vector<const char*> files;
};

const Listing kListings[] = {
    {"the store's grid and buy window", storeRule, {"getShopInfo.json"}},
    {"the mail's attachment row", goodsRecordRule, {"mailboxes.json"}},
    {"the sign-in's day", goodsRecordRule, {"definitions/LoginBonusDefinition.json"}},
    // The server-open week, the seven-day gift and the limited events.
    {"the gift rows", goodsRecordRule, {"definitions/GiftAwardDefinition.json"}},
    {"the achievement rows", goodsRecordRule, {"definitions/AchievRewardDefinition.json"}},
    {"the daily task rows", goodsRecordRule, {"definitions/DailyActivityDefinition.json"}},
    {"the star box's tip", goodsRecordRule, {"definitions/TNInstanceStarBoxAward.json"}},
    {"the chapter's star reward", goodsRecordRule, {"definitions/TNInstanceStarAward.json"}},
};

class SampleGoodsTest : public ::testing::Test
{
protected:
    SampleGoodsTest()
    {
        d.player();
        CDefinitionData* pDefinitions = CDefinitionData::shared();
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) \
    EXPECT_TRUE(pDefinitions->parseJson_##Name(sampleText("definitions/" #Name ".json").c_str())) << #Name;
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
#undef DEFDATA_TABLE
    }
    ~SampleGoodsTest() override
    {
        CGUILotteryManager::purgeLotteryManager();
        CGUILotteryModel::purgeSharedLotteryModel();
        CDefinitionData::purgeShared();
    }

    windowkit::WindowDriver d;
};

}  // namespace

TEST_F(SampleGoodsTest, EveryOfferAndAwardIsNamedAndDrawnByTheWindowThatListsIt)
{
    for (const Listing& listing : kListings) {
        SCOPED_TRACE(listing.szWindow);
        const GoodsSources goods = collectFiles(listing.files);
        EXPECT_FALSE(goods.empty()) << "the sample files name goods";
        for (const auto& entry : goods) {
            const Shown shown = listing.rule(entry.first.first, entry.first.second);
            EXPECT_FALSE(shown.strName.empty()) << listing.szWindow << " names no " << describe(entry.first, entry.second);
            EXPECT_TRUE(imageFound(shown.strIcon)) << listing.szWindow << " draws " << describe(entry.first, entry.second)
                                                   << " with the picture \"" << shown.strIcon << "\"";
        }
    }
}

TEST_F(SampleGoodsTest, EverySignInDayOpensATipThatTellsItsReward)
{
    // The sign-in's day shows only the reward's picture and amount; a tap names it in a tip.
    const std::vector<SC_LoginBonusDefinition*> rows = CDefinitionData::shared()->getSCLoginBonusDefinitionByLoginMonth(1);
    ASSERT_FALSE(rows.empty());
    for (int nMonth = 1; nMonth <= 12; ++nMonth) {
        for (const SC_LoginBonusDefinition* pRow : CDefinitionData::shared()->getSCLoginBonusDefinitionByLoginMonth(nMonth)) {
            E_UIWindowId eTip = E_UIWND_Register;
            cc_params params;
            EXPECT_TRUE(CGuiRegister::tipOf(*pRow, &eTip, &params))
                << "month " << nMonth << " day " << pRow->LoginDay << ": goods type " << pRow->GoodsType << " id "
                << pRow->GoodsID << " opens no tip";
        }
    }
}

TEST_F(SampleGoodsTest, EveryLotteryGiftIsNamedAndDrawnOnTheRewardSlots)
{
    // The sample draws as the dial lays them, and every hero the server's draw may pick.
    CGUILotteryManager* pManager = CGUILotteryManager::shareLotteryManager();
    rapidjson::Document draws;
    draws.Parse(sampleText("userLottery.json").c_str());
    ASSERT_TRUE(draws.IsArray());
    rapidjson::Document heroes;
    heroes.Parse(sampleText("definitions/HeroDefinition.json").c_str());
    ASSERT_TRUE(heroes.IsObject() && heroes.HasMember("HeroDefinition") && heroes["HeroDefinition"].IsArray());

    std::vector<std::string> names;
    auto checkGifts = [&](const std::string& strDraw) {
        for (const Lottery_TNUser_Gift_Info& gift : pManager->getLotteryTNUserDialData()->gifts()) {
            const std::string strGoods =
                strDraw + ": goods type " + std::to_string(gift.nGoodsType) + " id " + std::to_string(gift.nID);
            EXPECT_FALSE(gift.strName.empty()) << strGoods << " has no name";
            EXPECT_TRUE(imageFound(gift.strIcon)) << strGoods << " shows the picture \"" << gift.strIcon << "\"";
            names.push_back(gift.strName);
        }
        pManager->resetTNUserData();
    };
    for (rapidjson::SizeType i = 0; i < draws.Size(); ++i) {
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        draws[i].Accept(writer);
        std::string strError;
        ASSERT_EQ(1, CGUILotteryModel::sharedLotteryModel()->praseJsonString(text.GetString(), strError)) << strError;
        const s_Lottery* pDraw = CGUILotteryModel::sharedLotteryModel()->getLottery();
        ASSERT_NE(nullptr, pDraw);
        pManager->appendDrawnGifts(*pDraw);
        checkGifts("sample draw " + std::to_string(i));
    }
    for (const rapidjson::Value& hero : heroes["HeroDefinition"].GetArray()) {
        int nID = 0, nWeight = 0;
        if (!intMember(hero, "HeroDefinitionID", nID) || !intMember(hero, "LotteryWeight", nWeight) || nWeight <= 0)
            continue;
        s_Lottery_TNUserHeroCard_Item item;
        item.HeroDefinitionID = nID;
        item.Stars = 1;
        pManager->saveLotteryTNUserDataForTNUserHeroCard(&item);
        checkGifts("the server's hero draw");
    }
    EXPECT_GE(names.size(), 10u) << "the walk reaches the sample draws and heroes";
}

TEST_F(SampleGoodsTest, EveryBattleDropIsDrawnOnTheResultCardAndTheBattlesGoodsBox)
{
    // The stages' and the activities' rolls; gold is counted in its own figure, never on a card.
    const GoodsSources drops = collectFiles({"instanceScenes.json", "getActInstanceDefinitionDataInfo.json"});
    ASSERT_GE(drops.size(), 3u);
    KelvoUI::CUIInterface* pWon = KelvoUI::CUIInterface::createUIInterface("SettleAccounts.uii", true);
    ASSERT_NE(nullptr, pWon);
    cocos2d::CCNode* pParent = cocos2d::CCNode::create();
    for (const auto& drop : drops) {
        if (drop.first.first == GT_Gold) continue;
        ns_BattleResult::showAwardCard(pWon, 1, drop.first.first, drop.first.second, 2);
        const std::string strCard = imageOf(pWon, "Textrue_Award1_Icon");
        EXPECT_TRUE(imageFound(strCard)) << "the result card of " << describe(drop.first, drop.second)
                                         << " shows the picture \"" << strCard << "\"";
        // The fight shows a drop as it falls in the common goods box.
        KelvoUI::CUIInterface* pBox = CGuiHelper::addGoodsNode(pParent, drop.first.first, drop.first.second);
        const std::string strBox = imageOf(pBox, "Textrue_Award_Icon");
        EXPECT_TRUE(imageFound(strBox)) << "the battle's goods box of " << describe(drop.first, drop.second)
                                        << " shows the picture \"" << strBox << "\"";
    }
}
