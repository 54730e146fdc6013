// The four storage replies with writes that fail (see ReplySaves.h): the merges with the stand-in
// server's own replies for the sample user's hero pieces 1502 and for magic pieces it is given,
// the skill reset and the sale with replies in the server's form over records of their own.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DataPool/UserInfo/UserInfo.h"
#include "ReplySaves.h"
#include "UIWindow/Storage/GuiStorageData.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

std::string g_strReply;

typedef int (CGuiStorageData::*ParseFn)(const char*);

// A remould item and a gold dragon beside the sample user's goods.
const char* const kGoods =
    R"({"TNStorage":[{"TNStorageID":"r1","GoodsType":11,"GoodsID":31,"Amount":2},)"
    R"({"TNStorageID":"gd1","GoodsType":21,"GoodsID":3,"Amount":1}]})";

const char* const kResetReply =
    R"({"code":1,"errMsg":"","info":{"TNStorage":{"TNStorageID":"r1","GoodsType":11,"GoodsID":31,"Amount":1},)"
    R"("TNUserHeroCards":{"TNUserHeroCardsID":"101","Porperty":2,"HeroDefinitionID":1001,"Stars":4,"CardLevel":18,)"
    R"("TotalExp":2160,"HP":958,"AttackPower":282,"RestoreHP":94,"DefensePower":150,"SkillDefinitionID":31,)"
    R"("SkillLevel":1,"HeroPower":1620,"Used":1},"DeleteGoods":"","TNUser":{"AntsCurrency":85,"GameCurrency":14400}}})";

const char* const kSellReply =
    R"({"code":1,"errMsg":"","info":{"DeleteGoods":"gd1","TNStorage":{"TNStorageID":"1501","GoodsType":1,)"
    R"("GoodsID":1301,"Amount":6},"TNUser":{"GameCurrency":25400}}})";

ReplySaveCase storageCase(const char* szName, E_TblUserData eRefused, std::function<std::string(WindowDriver&)> reply,
                          ParseFn pfnParse, std::function<void(WindowDriver&, bool)> check = nullptr)
{
    return {szName, eRefused, true,
            [reply](WindowDriver& d) {
                sampleUser(d);
                d.userRecords(kGoods);
                g_strReply = reply(d);
                ASSERT_TRUE(acceptedReply(g_strReply)) << g_strReply;
            },
            [pfnParse](WindowDriver&) { return (CGuiStorageData::shared()->*pfnParse)(g_strReply.c_str()) == 1; },
            check};
}

CGuiStorageData* data() { return CGuiStorageData::shared(); }

// Ten magic pieces of the equipment goods 5001, which merge into a new equipment.
const char* const kMagicPieces = R"({"TNStorageID":"mp1","GoodsType":16,"GoodsID":5001,"Amount":10})";

}  // namespace

TEST(StorageReplySaves, EachReplyIsKeptWholeOrNotAtAll)
{
    runReplySaveTable({
        storageCase("pieceMergeHeroCard", TblUserData_TNUserHeroCards,
                    [](WindowDriver& d) { return d.send(data()->getComposeHeroPostData("1502")); },
                    &CGuiStorageData::parseComposeHeroData),
        storageCase("pieceMergeGoods", TblUserData_TNUserEquipment,
                    [](WindowDriver& d) {
                        serverStorage(d, kMagicPieces);
                        d.userRecords(std::string(R"({"TNStorage":[)") + kMagicPieces + "]}");
                        return d.send(data()->getComposeGoodsPostData("mp1"));
                    },
                    &CGuiStorageData::parseComposeGoodsData),
        storageCase("resetHeroSkill", TblUserData_TNStorage, [](WindowDriver&) { return std::string(kResetReply); },
                    &CGuiStorageData::parseResetHeroSkillJsonData,
                    [](WindowDriver& d, bool bStored) {
                        // The success text only for a reset that was kept.
                        EXPECT_EQ(bStored, d.promptTexts() == "ResetSkillSuccess") << d.promptTexts();
                    }),
        storageCase("sellGoods", TblUserData_TNStorage, [](WindowDriver&) { return std::string(kSellReply); },
                    &CGuiStorageData::parseSellGoodsJsonData),
    });
}

TEST(StorageReplySaves, APurseMemberThatIsNoNumberRefusesTheReply)
{
    // Formerly a null, a text or an out-of-range gold emptied the purse. A number sent as its
    // text is a number (see the sale below).
    for (const char* szGold : {"null", "\"lots\"", "-1", "2147483648", "[15400]"}) {
        SCOPED_TRACE(szGold);
        WindowDriver d;
        sampleUser(d);
        d.userRecords(kGoods);
        const std::string strBefore = memoryText();
        const std::string strReply = std::string(R"({"code":1,"info":{"DeleteGoods":"gd1","TNUser":{"GameCurrency":)") +
                                     szGold + "}}}";
        EXPECT_EQ(0, data()->parseSellGoodsJsonData(strReply.c_str()));
        d.step(1);
        EXPECT_EQ(strBefore, memoryText());
        EXPECT_EQ("OperateFailed", d.promptTexts());
        EXPECT_EQ(strBefore, diskText());
    }
}

TEST(StorageReplySaves, APurseSentAsTextIsStored)
{
    WindowDriver d;
    sampleUser(d);
    d.userRecords(kGoods);
    const std::string strReply = R"({"code":1,"info":{"DeleteGoods":"gd1","TNUser":{"GameCurrency":"25400"}}})";
    EXPECT_EQ(1, data()->parseSellGoodsJsonData(strReply.c_str()));
    d.step(1);
    EXPECT_EQ(25400, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    EXPECT_EQ(memoryText(), diskText());
}
