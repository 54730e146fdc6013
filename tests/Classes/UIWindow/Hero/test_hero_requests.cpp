#include <gtest/gtest.h>

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/UIWindowManager.h"
#include "base_inc/KVDBDefine.h"
#include "hero_test_env.h"

using namespace KelvoDB;

namespace herotest {
namespace {

// Gives each test the same start, with h1 as the current hero at level 3. The added records are
// there for the replies to act on: team ct7 has power 300, which the level-up changes to 777, and
// the pieces p0 are deleted by the evolution.
class HeroRequestTest : public HeroTest
{
protected:
    HeroRequestTest()
    {
        hero(250, 3, 2, kStacks, 6);
        d.userRecords(R"({"UserCardTeam":[{"TNCardTeamID":"ct7","TeamNum":2,"Usage":0,"TeamSkillID":0,"TeamPower":300,
            "TeamEquipmentID":"","CardTeamMember":[{"TNCardTeamMemberID":"ct7a","TNCardTeamID":"ct7","TNUserHeroCardsID":"h1","Position":1}]}],
            "TNUserSkillCards":[{"TNUserSkillCardsID":"k0","PickupRewardTime":""}],
            "TNStorage":[{"TNStorageID":"p0","GoodsType":2,"GoodsID":1,"Amount":10}]})");
    }
};

TEST_F(HeroRequestTest, BodiesAsTheServerLogsThem)
{
    _SC_UpgradeExpCard* slots = data()->m_stUpgradeData.Slots;
    // Slots 0 and 2 take cards from the same stack. The body lists them as two entries of 2 and 1
    // instead of one entry of 3, and the unused slots between them leave no gap.
    slots[0] = {"s100", "exp_1.png", 2, 100};
    slots[2] = {"s100", "exp_1.png", 1, 100};
    slots[4] = {"s1000", "exp_2.png", 0, 1000};  // an emptied slot is not sent
    EXPECT_EQ(send(data()->getHeroUpPostData()).find("\"code\":1") != std::string::npos, true);
    EXPECT_EQ(lastParam("upgradeHeroCard"),
              R"({"TNUserID":"10001","TNUserHeroCardsID":"h1","ExpCardsData":[{"TNUserExpCardsID":"s100","Amount":2},)"
              R"({"TNUserExpCardsID":"s100","Amount":1}]})");
    data()->clearTmpHeroUpgradeData();
    send(data()->getHeroUpPostData());
    // With all slots cleared the list is sent empty; the field itself stays in the body.
    EXPECT_EQ(lastParam("upgradeHeroCard"), R"({"TNUserID":"10001","TNUserHeroCardsID":"h1","ExpCardsData":[]})");

    send(data()->getSkillUpPostData());
    EXPECT_EQ(lastParam("upgradeHeroSkill"), R"({"TNUserID":"10001","TNUserHeroCardsID":"h1"})");
    // Without a current hero the skill-up and evolution bodies leave out the hero's key and still
    // carry the user.
    data()->clearCurHero();
    send(data()->getSkillUpPostData());
    EXPECT_EQ(lastParam("upgradeHeroSkill"), R"({"TNUserID":"10001"})");
    send(data()->getEvoPostData());
    EXPECT_EQ(lastParam("evolutionHeroCard"), R"({"TNUserID":"10001"})");
    // The level-up names its hero: without one no body is made.
    EXPECT_EQ(data()->getHeroUpPostData(), "");
}

TEST_F(HeroRequestTest, LevelUpReplyStoresItsSectionsTogether)
{
    // The daily activity window gets one event per daily record.
    d.manager()->FetchUIWnd(E_UIWND_EverydayActivity, true);
    // A made-up entry is put in beforehand, so that a list left alone can be told from one that
    // was emptied.
    data()->m_vecReturnExpCard = {{7, 7}};
    const std::string reply = send(data()->getHeroUpPostData());
    ASSERT_TRUE(data()->parseHeroUpJsonData(reply.c_str()));
    // The events to the other window are read after two frames, not straight after parsing.
    d.step(2);
    EXPECT_EQ(d.eventsTo(E_UIWND_EverydayActivity), (std::vector<int>{0, 0, 0}));

    SC_TNUserHeroCards* pCard = data()->getCurHeroCard();
    ASSERT_TRUE(pCard);
    EXPECT_EQ(pCard->CardLevel, 6);
    EXPECT_EQ(pCard->TotalExp, 1550);
    EXPECT_EQ(data()->getCurHeroDefinition()->HeroDefinitionID, 101);
    EXPECT_NE(rows(TblUserData_TNUserHeroCards).find("h1|2|101|2|6|1550|"), std::string::npos);
    // One reply does both: it sets s100 to its new amount of 2 and deletes s1000, so a single row
    // is left in the table.
    EXPECT_EQ(rows(TblUserData_TNUserExpCards), "s100|1|2|\n");
    EXPECT_EQ(CUserData::shared()->getSCTNUserExpCards("s1000"), nullptr);
    EXPECT_NE(rows(TblUserData_TNCardTeam).find("ct7|2|0|0|777|"), std::string::npos);
    EXPECT_EQ(CUserData::shared()->m_mapTNDailyRewardRec.size(), 3u);
    EXPECT_NE(CUserData::shared()->getSCCTNAchievementRec("a1"), nullptr);
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency, 120);
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 98700);
    // Without "ReturnExpCards" the returned list keeps its content.
    EXPECT_EQ(data()->getVec_ReturnExpCardDataSize(), 1);

    useVariant("hero-level-cap", "upgradeHeroCard");
    // Cleared so that the record stored by the first reply cannot hide that this reply adds none.
    CUserData::shared()->clear_map(CUserData::shared()->m_mapTNAchievementRec);
    ASSERT_TRUE(data()->parseHeroUpJsonData(send(data()->getHeroUpPostData()).c_str()));
    // The reply's two entries replace the old one; added to it, they would make three.
    ASSERT_EQ(data()->getVec_ReturnExpCardDataSize(), 2);
    EXPECT_EQ(data()->m_vecReturnExpCard[0].ExpCardNum, 1);
    EXPECT_EQ(data()->m_vecReturnExpCard[0].NewAmount, 2);
    EXPECT_EQ(CUserData::shared()->getSCTNUserExpCards("s100")->Amount, 4);
    EXPECT_EQ(CUserData::shared()->getSCCTNAchievementRec("a1"), nullptr);  // an object is no list
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency, 120);        // not in the reply
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 90000);

    useVariant("hero-return-empty", "upgradeHeroCard");
    ASSERT_TRUE(data()->parseHeroUpJsonData(send(data()->getHeroUpPostData()).c_str()));
    // An empty list in the reply does clear the returned cards, unlike a reply that has no such
    // section.
    EXPECT_EQ(data()->getVec_ReturnExpCardDataSize(), 0);
}

// Goes through refusals for all three methods, then replies that are malformed or only partly
// usable. A reply with code 1 is accepted even when its sections are of no use.
TEST_F(HeroRequestTest, RefusalsKeepOnlyTheirOwnMessage)
{
    struct Case
    {
        const char* variant;
        const char* method;
        const char* error;
    };
    for (const Case& c : {Case{"hero-refused", "upgradeHeroCard", "金币不足"}, Case{"hero-refused-bare", "upgradeHeroCard", ""},
                          Case{"hero-refused", "upgradeHeroSkill", "金币不足"}, Case{"hero-refused-bare", "upgradeHeroSkill", ""},
                          Case{"hero-refused", "evolutionHeroCard", "金币不足"},
                          Case{"hero-refused-bare", "evolutionHeroCard", ""}}) {
        SCOPED_TRACE(std::string(c.variant) + " " + c.method);
        useVariant(c.variant, c.method);
        // An older text is set first, so that the bare refusal, which expects "", shows that the
        // message is overwritten and not left standing.
        data()->m_strErrorMsg = "an older message";
        const std::string strMethod = c.method;
        bool bStored = true;
        if (strMethod == "upgradeHeroCard") bStored = data()->parseHeroUpJsonData(send(data()->getHeroUpPostData()).c_str());
        if (strMethod == "upgradeHeroSkill") bStored = data()->parseSkillUpJsonData(send(data()->getSkillUpPostData()).c_str());
        if (strMethod == "evolutionHeroCard") bStored = data()->parseEvoJsonData(send(data()->getEvoPostData()).c_str());
        EXPECT_FALSE(bStored);
        EXPECT_EQ(data()->m_strErrorMsg, c.error);
    }
    EXPECT_EQ(CUserData::shared()->getSCTNUserHeroCards("h1")->CardLevel, 3);

    EXPECT_FALSE(data()->parseHeroUpJsonData(R"({"code":0,"errMsg":"ignored","info":{}})"));
    // One line for each refusal: six from the loop and one from the reply with code 0 just above.
    EXPECT_EQ(d.logLines("Error UIWindow!!!"), 7);
    // The code has to be the number 1; the same digit as a string is not a success.
    EXPECT_FALSE(data()->parseHeroUpJsonData(R"({"code":"1","info":{}})"));
    EXPECT_FALSE(data()->parseHeroUpJsonData("not json"));
    EXPECT_FALSE(data()->parseHeroUpJsonData(""));
    EXPECT_FALSE(data()->parseHeroUpJsonData(nullptr));
    EXPECT_TRUE(data()->parseHeroUpJsonData(R"({"code":1,"info":[]})"));
    // Sections and elements of the wrong type are skipped.
    EXPECT_TRUE(data()->parseHeroUpJsonData(R"({"code":1,"info":{"TNUserHeroCards":[],"TNUserExpCards":{},"DeleteGoods":"s100"}})"));
    EXPECT_NE(CUserData::shared()->getSCTNUserExpCards("s100"), nullptr);
    EXPECT_TRUE(data()->parseSkillUpJsonData(R"({"code":1,"info":{"Goods":{"TNUserHeroCards":[7,{"TNUserHeroCardsID":"h9","HeroDefinitionID":102}],
        "TNUserSkillCards":"k5"},"DeleteGoods":7}})"));
    // The 7 in the list is passed over and the card after it is still stored. That card also
    // becomes the current hero, although h1 was current before.
    EXPECT_NE(CUserData::shared()->getSCTNUserHeroCards("h9"), nullptr);
    EXPECT_EQ(data()->getCurHeroKey(), "h9");
    EXPECT_EQ(data()->getCurHeroDefinition()->HeroDefinitionID, 102);
}

// Runs the skill-up first and then two evolutions on the same records, so each reply finds what
// the one before it stored.
TEST_F(HeroRequestTest, SkillAndEvolutionReplies)
{
    ASSERT_TRUE(data()->parseSkillUpJsonData(send(data()->getSkillUpPostData()).c_str()));
    EXPECT_EQ(data()->getCurHeroCard()->SkillLevel, 2);
    EXPECT_NE(CUserData::shared()->m_mapTNUserSkillCards.count("k0"), 0u);  // "DeleteGoods" "" deletes nothing
    EXPECT_NE(CUserData::shared()->m_mapTNUserSkillCards.count("k1"), 0u);
    EXPECT_NE(CUserData::shared()->getSCCTNAchievementRec("a1"), nullptr);
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 95000);

    // The skill-up has just stored a1. It is removed so that the next check shows what the
    // evolution reply does by itself.
    CUserData::shared()->clear_map(CUserData::shared()->m_mapTNAchievementRec);
    useVariant("hero-evo-achievement-array", "evolutionHeroCard");
    ASSERT_TRUE(data()->parseEvoJsonData(send(data()->getEvoPostData()).c_str()));
    EXPECT_EQ(data()->getCurHeroCard()->Stars, 4);
    EXPECT_EQ(CUserData::shared()->getSCCTNAchievementRec("a1"), nullptr);  // a list is no record here

    useVariant("", "evolutionHeroCard");
    ASSERT_TRUE(data()->parseEvoJsonData(send(data()->getEvoPostData()).c_str()));
    // The evolved hero's definition becomes current.
    EXPECT_EQ(data()->getCurHeroDefinition()->HeroDefinitionID, 102);
    EXPECT_EQ(CUserData::shared()->getSCTNStorage("p0"), nullptr);
    // A stored amount of 0 is no deletion: p1 stays as a record with nothing left, while p0, which
    // the reply deletes, is gone.
    EXPECT_EQ(CUserData::shared()->getSCTNStorage("p1")->Amount, 0);
    EXPECT_NE(CUserData::shared()->getSCCTNAchievementRec("a1"), nullptr);
}

// The current hero is remembered by key and looked up again on each call. A card pointer taken
// before a section is replaced must not be used afterwards.
TEST_F(HeroRequestTest, CurrentHeroSurvivesASectionReplacement)
{
    ASSERT_TRUE(data()->getCurHeroCard());
    // A "UserData" section frees every stored card; the current hero is read anew.
    d.userRecords(R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"CardLevel":9,"TotalExp":4000}]})");
    ASSERT_TRUE(data()->getCurHeroCard());
    EXPECT_EQ(data()->getCurHeroCard()->CardLevel, 9);
    d.userRecords(R"({"TNUserHeroCards":[]})");
    // With the card gone the lookup gives null, so callers have to check the result even while a
    // key is set.
    EXPECT_EQ(data()->getCurHeroCard(), nullptr);
    EXPECT_EQ(data()->getHeroUpPostData().empty(), false);  // the key still names the hero for the server
}

}  // namespace
}  // namespace herotest
