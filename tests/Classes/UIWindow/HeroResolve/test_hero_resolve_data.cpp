// The hero resolve request: its body, the three result lists, the stored stacks, the deletion of
// exactly the resolved card, odd replies, refusals and a write the database refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "UIWindow/HeroResolve/GuiHeroResolveData.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "base_inc/KVDBConfig.h"
#include "resolve_test_env.h"

using namespace KelvoDB;

namespace resolvetest {
namespace {

CGuiHeroResolveData* data() { return CGuiHeroResolveData::shared(); }

class HeroResolveTest : public ResolveTest
{
protected:
    HeroResolveTest()
    {
        d.definitions("HeroDefinition", R"([{"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","Porperty":2}])");
        d.userRecords(R"({"TNUserHeroCards":[
          {"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"Stars":2,"TotalExp":10},
          {"TNUserHeroCardsID":"h10","HeroDefinitionID":101,"Stars":3,"TotalExp":10}],
          "TNUserExpCards":[{"TNUserExpCardsID":"e1","ExpCardNum":1,"Amount":5}]})");
    }
    // Resolves the card through the stand-in server as window 88 does: the body from the key,
    // the reply to the parser.
    int resolve(const std::string& strKey)
    {
        data()->m_strTNUserHeroCardsID = strKey;
        std::string strReply = d.send(data()->getHeroResolvePostData(strKey));
        return data()->parseHeroResolveJsonData(strReply.c_str());
    }
    static std::string lists()
    {
        std::string text;
        for (const SC_ExpNewCard& c : data()->m_vecExpNewCard)
            text += "exp " + c.TNUserExpCardsID + ":" + std::to_string(c.ExpCardNum) + "+" + std::to_string(c.NewAmount) + "; ";
        for (const SC_HeroChip& c : data()->m_vecHeroChip)
            text += "goods " + c.TNStorageID + ":" + std::to_string(c.GoodsType) + "/" + std::to_string(c.GoodsID) + "+" +
                    std::to_string(c.NewAmount) + "; ";
        for (const SC_NewSkillCards& c : data()->m_vecNewSkillCards)
            text += "skill " + c.TNUserSkillCardsID + ":" + std::to_string(c.SkillDefinitionID) + "+" + std::to_string(c.NewAmount) + "; ";
        return text;
    }
};

TEST_F(HeroResolveTest, AnAcceptedResolveListsTheGainsStoresTheStacksAndDeletesTheCard)
{
    ASSERT_EQ(resolve("h1"), 1);
    EXPECT_EQ(lastParam("decomposeHero"), std::string(R"({"TNUserID":")") + windowkit::kUserId + R"(","TNUserHeroCardsID":"h1"})");
    EXPECT_EQ(lists(), "exp e1:1+2; goods p1:2/1+5; skill k9:1+1; ");
    // The stores carry the new totals.
    EXPECT_EQ(rows(TblUserData_TNUserExpCards), "e1|1|7|\n");
    EXPECT_EQ(rows(TblUserData_TNStorage), "p1|2|1|12|\n");
    EXPECT_EQ(rows(TblUserData_TNUserSkillCards), "k9|1|3|\n");
    EXPECT_EQ(data()->m_strDeleteHero, "h1");
    EXPECT_EQ(CUserData::shared()->getSCTNUserHeroCards("h1"), nullptr);
    EXPECT_NE(CUserData::shared()->getSCTNUserHeroCards("h10"), nullptr);
    EXPECT_EQ(rows(TblUserData_TNUserHeroCards).find("h1|"), std::string::npos);
    EXPECT_NE(rows(TblUserData_TNUserHeroCards).find("h10|"), std::string::npos);
}

TEST_F(HeroResolveTest, OnlyTheResolvedCardItselfIsDeleted)
{
    struct Case
    {
        const char* szCard;       // the card key being resolved
        const char* szDeleteHero; // the reply's "DeleteHero"
        bool bH1, bH10;           // cards left
    } cases[] = {
        {"h1", "h1", false, true},
        {"h1", "h10", true, true},   // only begins with the card key
        {"h10", "h1", true, true},   // a shorter key
        {"h1", "", true, true},
        {"h10", "h10", true, false},
    };
    for (const Case& c : cases) {
        d.userRecords(R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"h1","HeroDefinitionID":101},
                                             {"TNUserHeroCardsID":"h10","HeroDefinitionID":101}]})");
        d.serverFixture("decomposeHero", std::string(R"({"code":1,"info":{"DeleteHero":")") + c.szDeleteHero + R"("}})");
        EXPECT_EQ(resolve(c.szCard), 1);
        EXPECT_EQ(CUserData::shared()->getSCTNUserHeroCards("h1") != nullptr, c.bH1) << c.szCard << " " << c.szDeleteHero;
        EXPECT_EQ(CUserData::shared()->getSCTNUserHeroCards("h10") != nullptr, c.bH10) << c.szCard << " " << c.szDeleteHero;
    }
}

TEST_F(HeroResolveTest, AnAcceptedReplyWithoutInfoEmptiesTheListsAndSucceeds)
{
    ASSERT_EQ(resolve("h1"), 1);
    ASSERT_FALSE(lists().empty());
    d.serverFixture("decomposeHero", R"({"code":1,"errMsg":""})");
    // The server resolved the card without saying what it gave: nothing is kept, nothing listed.
    EXPECT_EQ(resolve("h10"), 1);
    EXPECT_EQ(lists(), "");
    EXPECT_EQ(data()->m_strDeleteHero, "h1");
    EXPECT_NE(CUserData::shared()->getSCTNUserHeroCards("h10"), nullptr);
}

TEST_F(HeroResolveTest, OddElementsAreSkippedAndAMissingGainReadsZero)
{
    useVariant("resolve-odd-elements", "decomposeHero");
    ASSERT_EQ(resolve("h1"), 1);
    // A number and a text before the objects add nothing; e1 has no "NewAmount"; the skill
    // section is an object, not an array.
    EXPECT_EQ(lists(), "exp e1:1+0; goods p1:2/1+5; ");
    EXPECT_EQ(rows(TblUserData_TNUserExpCards), "e1|1|7|\n");
    EXPECT_EQ(rows(TblUserData_TNStorage), "p1|2|1|12|\n");
    EXPECT_EQ(CUserData::shared()->getSCTNUserHeroCards("h1"), nullptr);
}

TEST_F(HeroResolveTest, RefusalsKeepEverythingAndShowOnlyTheirOwnText)
{
    ASSERT_EQ(resolve("h1"), 1);
    const std::string strLists = lists();
    useVariant("resolve-refused", "decomposeHero");
    EXPECT_EQ(resolve("h10"), 0);
    EXPECT_EQ(data()->m_strErrorMsg, "这名英雄正在队伍中，不能分解");
    EXPECT_EQ(lists(), strLists);
    EXPECT_NE(CUserData::shared()->getSCTNUserHeroCards("h10"), nullptr);
    EXPECT_EQ(d.logLines("Error UIWindow!!!(这名英雄正在队伍中，不能分解)"), 1);

    // Code 0, and a refusal without a message: logged, and no earlier text is left to show.
    d.serverFixture("decomposeHero", R"({"code":0,"errMsg":"ignored","info":{}})");
    EXPECT_EQ(resolve("h10"), 0);
    EXPECT_EQ(data()->m_strErrorMsg, "");
    d.serverFixture("decomposeHero", R"({"code":7,"info":{}})");
    EXPECT_EQ(resolve("h10"), 0);
    EXPECT_EQ(data()->m_strErrorMsg, "");
    EXPECT_EQ(lists(), strLists);
    for (const char* szReply : {"", "{", R"({"code":1.5})", R"({"info":{}})"})
        EXPECT_EQ(data()->parseHeroResolveJsonData(szReply), 0) << szReply;
    EXPECT_EQ(data()->parseHeroResolveJsonData(nullptr), 0);
}

TEST_F(HeroResolveTest, AFailedWriteKeepsTheCardAndEveryStack)
{
    ASSERT_TRUE(exec("CREATE TRIGGER keep BEFORE DELETE ON " + CKVDBConfig::getTblName(LDBT_UserData, TblUserData_TNUserHeroCards) +
                     " BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
    EXPECT_EQ(resolve("h1"), 0);
    EXPECT_EQ(lists(), "");
    EXPECT_NE(CUserData::shared()->getSCTNUserHeroCards("h1"), nullptr);
    EXPECT_EQ(CUserData::shared()->getSCTNUserExpCards("e1")->Amount, 5);
    EXPECT_EQ(CUserData::shared()->getSCTNStorage("p1"), nullptr);
    EXPECT_EQ(CUserData::shared()->getSCTNUserSkillCards("k9"), nullptr);
    EXPECT_EQ(rows(TblUserData_TNUserExpCards), "e1|1|5|\n");
    EXPECT_EQ(rows(TblUserData_TNStorage), "");
}

TEST_F(HeroResolveTest, TheHeroListModelReportsTheResolvedCardAsEmpty)
{
    CGuiHeroTeamModel::purgeShared();
    const std::vector<HeroTeamMemberItem>& list = CGuiHeroTeamModel::shared()->getHeroList();
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(resolve("h1"), 1);
    int nEmpty = 0;
    for (const HeroTeamMemberItem& item : list) {
        if (item.TNUserHeroCardsID == "h1") EXPECT_EQ(item.getCard(), nullptr);
        else ASSERT_NE(item.getCard(), nullptr);
        nEmpty += item.getCard() ? 0 : 1;
    }
    EXPECT_EQ(nEmpty, 1);
    st_TeamInstance_HeroTeam team;
    std::string ids[5] = {"h1", "h10"};
    // The view of a team naming the card still answers without reading a freed record.
    for (HeroTeamMemberItem* pItem : CGuiHeroTeamModel::shared()->getHeroTeamMemberArrayWithCurHeroTeam(&team, ids))
        if (pItem && pItem->TNUserHeroCardsID == "h1") {
            EXPECT_EQ(pItem->getCard(), nullptr);
        }
    CGuiHeroTeamModel::purgeShared();
}

}  // namespace
}  // namespace resolvetest
