// The card-team requests as the stand-in server logs them (signed and posted through the HTTP
// engine), the working team record's copies, and the replies: the achievement record, the used
// marks, the returned team stored through the card-team model, failures and the slot purchase.

#include <gtest/gtest.h>

#include <string>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "base_inc/KVDBConfig.h"
#include "base_inc/KVDBDefine.h"
#include "sqlite/KVSqliteMgr.h"
#include "team_request_env.h"

using namespace teamtest;

namespace {

// Shortcuts for the request tests. The JSON object is shared and keeps its code, message and
// equipment pointer between calls, so the order of calls within a test matters.
class TeamRequestTest : public TeamTest
{
protected:
    static CGuiTeamJsonData* json() { return CGuiTeamJsonData::shared(); }
    static SC_TNCardTeam* storedTeam(const char* szKey) { return CUserData::shared()->getSCUserCardTeam(szKey); }
    // The working copy of team ct7 as the windows start from it.
    static st_TeamInstance_HeroTeam savedTeam()
    {
        // The clone fills only the saved card ids; the chosen ids stay empty until a test sets
        // them.
        st_TeamInstance_HeroTeam team;
        team.cloneData(storedTeam("ct7"));
        return team;
    }
    // Prints each slot as position=saved/chosen, so "1=h1/" is a slot saved with h1 and nothing
    // chosen yet.
    static std::string slots(const st_TeamInstance_HeroTeam& team)
    {
        std::string text;
        for (const st_TeamInstance_HeroTeamMember& m : team.Members)
            text += std::to_string(m.Position) + "=" + m.SavedTNUserHeroCardsID + "/" + m.TNUserHeroCardsID + " ";
        return text;
    }
    // Both info and errMsg are pasted in as raw JSON, so a message must bring its own quotes, as
    // the default "\"\"" does.
    static std::string reply(const std::string& info, int nCode = 1, const std::string& errMsg = "\"\"")
    {
        return "{\"code\":" + std::to_string(nCode) + ",\"errMsg\":" + errMsg + ",\"info\":" + info + "}";
    }
};

TEST_F(TeamRequestTest, RequestBodiesAsTheServerLogsThem)
{
    st_TeamInstance_HeroTeam unchanged = savedTeam();
    // The choices must repeat the saved ids for the team to count as unchanged. Left empty, the
    // two slots would differ from what is saved and be sent emptied, like slot 1 of the moved team
    // below.
    unchanged.Members[0].TNUserHeroCardsID = "h1";
    unchanged.Members[1].TNUserHeroCardsID = "h2";

    // The hero of slot 1 moved to slot 3: slot 1 is sent emptied, slot 3 with the hero.
    st_TeamInstance_HeroTeam moved = unchanged;
    moved.Members[0].TNUserHeroCardsID = "";
    moved.Members[2].TNUserHeroCardsID = "h1";

    // A team the server does not know yet: only its filled slots.
    SC_TNCardTeam fresh;
    // With a number but no team id, this record leads to createCardTeam instead of changeCardTeam.
    fresh.TeamNum = 4;
    st_TeamInstance_HeroTeam created;
    created.cloneData(&fresh);
    // Index is position minus one: entries 0 and 3 are sent as positions 1 and 4.
    created.Members[0].TNUserHeroCardsID = "h3";
    created.Members[3].TNUserHeroCardsID = "h5";

    st_TeamInstance_TeamEquipment unload;
    unload.Status = eTeamInstance_TeamEquipmentStatus_Unload;
    unload.TNCardTeamID = "ct7";
    // The current equipment is set, yet the expected request carries an empty TeamEquipmentID,
    // because the status asks for an unload.
    unload.CurTeamEquipmentID = "eq1";

    // All bodies are built while this array is initialised, before the first one is sent.
    // Parameters are compared as exact text, so the order of the keys counts too.
    struct Case
    {
        const char* name;
        std::string body;
        const char* method;
        const char* param;
    } cases[] = {
        {"unchanged clone", json()->getPostData(&unchanged), "changeCardTeam",
         R"({"TNCardTeamID":"ct7","HeroCards":[],"TNUserID":"10001"})"},
        {"slot 1 to slot 3", json()->getPostData(&moved), "changeCardTeam",
         R"({"TNCardTeamID":"ct7","HeroCards":[{"TNUserHeroCardsID":"","Position":1},{"TNUserHeroCardsID":"h1","Position":3}],"TNUserID":"10001"})"},
        {"new team", json()->getPostData(&created), "createCardTeam",
         R"({"TeamNum":4,"HeroCards":[{"TNUserHeroCardsID":"h3","Position":1},{"TNUserHeroCardsID":"h5","Position":4}],"TNUserID":"10001"})"},
        {"unload", json()->getPostData(&unload), "replaceCardTeamEquipment",
         R"({"TNUserID":"10001","TNCardTeamID":"ct7","TeamEquipmentID":""})"},
        {"slot purchase", CGuiBuyTeamJsonData::shared()->getPostDataBuyTeam(), "createCardTeam", R"({"TNUserID":"10001"})"},
    };
    // The model remembers the caller's own record and not a copy, so the record has to outlive
    // that use.
    EXPECT_EQ(&unload, json()->getTeamEquipment());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        send(c.body);
        EXPECT_EQ(std::make_pair(std::string(c.method), std::string(c.param)), lastRequest());
    }
    // Nothing to send for no team, and a team of neither status is refused.
    EXPECT_EQ("", json()->getPostData(static_cast<st_TeamInstance_HeroTeam*>(nullptr)));
    // Asking for a team body drops the remembered equipment, even when there is no team.
    EXPECT_EQ(nullptr, json()->getTeamEquipment());
    st_TeamInstance_HeroTeam reset;
    EXPECT_EQ("", json()->getPostData(&reset));
}

TEST_F(TeamRequestTest, CloneCopiesSlotsOneToFiveAndTheRecordWhole)
{
    // Copied by value, so the rows added below do not reach the stored team.
    SC_TNCardTeam team = *storedTeam("ct7");
    SC_TNCardTeamMember odd = team.vecCardTeamMember[0];
    // Positions just outside 1 to 5 and a negative one. Their ids "h0", "h6" and "h-1" would show
    // up in the slot text if a row were taken.
    for (int nPosition : {0, 6, -1}) {
        odd.Position = nPosition;
        odd.TNUserHeroCardsID = "h" + std::to_string(nPosition);
        team.vecCardTeamMember.push_back(odd);
    }
    odd.Position = 2;  // a later row for position 2 wins
    odd.TNUserHeroCardsID = "h4";
    team.vecCardTeamMember.push_back(odd);

    st_TeamInstance_HeroTeam copy;
    copy.cloneData(&team);
    EXPECT_EQ("1=h1/ 2=h4/ 3=/ 4=/ 5=/ ", slots(copy));
    EXPECT_EQ(eTeamInstance_HeroTeamStatus_Saved, copy.Status);
    EXPECT_EQ("eq1", copy.TeamEquipmentID);

    // slots() does not print the reserved fields, so they are set on the last slot and checked
    // separately.
    copy.Members[4].ReservedFlag = true;
    copy.Members[4].ReservedID = "r";
    st_TeamInstance_HeroTeam second;
    second.cloneData(&copy);
    EXPECT_EQ(slots(copy), slots(second));
    EXPECT_TRUE(second.Members[4].ReservedFlag && second.Members[4].ReservedID == "r");
    second.resetData();
    // A reset clears the ids but keeps the positions numbered 1 to 5.
    EXPECT_EQ("1=/ 2=/ 3=/ 4=/ 5=/ ", slots(second));
    EXPECT_EQ(eTeamInstance_HeroTeamStatus_Reset, second.Status);
    EXPECT_FALSE(second.Members[4].ReservedFlag);

    // The casts pick the overload. A null source of either type leaves the record as it was, here
    // still reset.
    second.cloneData(static_cast<const SC_TNCardTeam*>(nullptr));
    second.cloneData(static_cast<const st_TeamInstance_HeroTeam*>(nullptr));
    EXPECT_EQ(eTeamInstance_HeroTeamStatus_Reset, second.Status);
}

// A reply without a team must not cost the current team its used marks; it is refused whole, so
// its achievement record is not kept either.
TEST_F(TeamRequestTest, ReplyWithoutATeamKeepsTheUsedMarksAndStoresNothing)
{
    // Used marks belong to the current team, so team 2 is made current before any reply is parsed.
    CGuiTeamModel::shared()->setCurCardTeamForTeamNum(2);
    const std::string before = usedInDatabase();
    // Checked first, since the later comparisons mean little unless h1 and h2 start out marked.
    ASSERT_EQ("h1:1 h2:1 h3:0 h4:0 h5:0", before);
    d.serverFixture("changeCardTeam", reply(R"({"SelfTeam":[],"DeleteTeam":"ct3",
        "TNAchievementRec":{"TNAchievementRecID":"ach5","AchievementType":5,"PickupStage":1,"AchievementStage":2}})"));
    st_TeamInstance_HeroTeam team = savedTeam();
    EXPECT_FALSE(json()->parseJsonData(send(json()->getPostData(&team)).c_str()));
    // The code is 1 although parsing failed: the reply is refused for its content and not for its
    // code.
    EXPECT_EQ(1, json()->m_nCode);
    // The parsed fields can still be read from the working record after the refusal; only storing
    // is held back.
    EXPECT_EQ("ct3", json()->getST_UserCardTeam()->DeleteTeam);
    // The achievement is looked for in SQLite here and in the in-memory store next, as either
    // could keep it alone.
    EXPECT_EQ(std::string::npos, rows(KelvoDB::TblUserData_TNAchievementRec).find("ach5"));
    EXPECT_EQ(nullptr, CUserData::shared()->getSCCTNAchievementRec("ach5"));
    EXPECT_EQ(before, usedInDatabase());

    // Missing "SelfTeam", or members of the wrong type, fail the same way.
    for (const std::string& bad : {reply("{}"), reply(R"({"SelfTeam":{}})"), reply(R"({"SelfTeam":[7]})"), reply("[]"),
                                   std::string(R"({"code":"1","info":{"SelfTeam":[{}]}})"), std::string("not json"),
                                   std::string()}) {
        // Parsed directly, with no request in between. The marks are compared after each text, so
        // a failure names the reply that caused it.
        EXPECT_FALSE(json()->parseJsonData(bad.c_str())) << bad;
        EXPECT_EQ(before, usedInDatabase()) << bad;
    }
}

TEST_F(TeamRequestTest, UpdateReplyStoresTheReturnedTeamAndMovesTheUsedMarks)
{
    CGuiTeamModel::shared()->setCurCardTeamForTeamNum(2);
    // ct7 now holds h1 at 1 and h3 at 3; a stray row at position 0 names h5.
    d.serverFixture("changeCardTeam", reply(R"({"SelfTeam":[{"TNCardTeamID":"ct7","TeamNum":2,"Usage":0,"TeamSkillID":0,
        "TeamPower":410,"TeamEquipmentID":"eq1","CardTeamMember":[
        {"TNCardTeamMemberID":"ct7a","TNCardTeamID":"ct7","TNUserHeroCardsID":"h1","Position":1},
        {"TNCardTeamMemberID":"ct7c","TNCardTeamID":"ct7","TNUserHeroCardsID":"h3","Position":3},
        {"TNCardTeamMemberID":"ct7z","TNCardTeamID":"ct7","TNUserHeroCardsID":"h5","Position":0}]}]})"));
    st_TeamInstance_HeroTeam team = savedTeam();
    team.Members[0].TNUserHeroCardsID = "h1";
    team.Members[2].TNUserHeroCardsID = "h3";
    // The reply goes to the update handler, as in the windows, so send() returns an empty string
    // and the results are read from storage.
    send(json()->getPostData(&team), json(), httpengine_selector(CGuiTeamJsonData::handleResponseDataForUpdateTeam));

    // h2 left the team and loses its mark, h3 joined and gains one. h5 stays at 0 because position
    // 0 is not a slot.
    EXPECT_EQ("h1:1 h2:0 h3:1 h4:0 h5:0", usedInDatabase());
    const SC_TNCardTeam* pStored = storedTeam("ct7");
    ASSERT_NE(nullptr, pStored);
    EXPECT_EQ(410, pStored->TeamPower);
    // Cells follow the column order: member id, team id, card id, position.
    EXPECT_NE(std::string::npos, rows(KelvoDB::TblUserData_TNCardTeamMember).find("ct7c|ct7|h3|3|"));
    // The member row the reply no longer lists is gone, so the rows are replaced and not merely
    // added to.
    EXPECT_EQ(std::string::npos, rows(KelvoDB::TblUserData_TNCardTeamMember).find("ct7b|"));
}

TEST_F(TeamRequestTest, FailureCodesKeepTheirMessageUntilTheNextRequest)
{
    CGuiTeamModel::shared()->setCurCardTeamForTeamNum(2);
    // An array scripts one reply per request, in order: code 2 with a message first, then code 3
    // without one.
    d.serverFixture("changeCardTeam", "[" + reply("{}", 2, "\"Team is busy\"") + "," + reply("{}", 3) + "]");
    st_TeamInstance_HeroTeam team = savedTeam();
    send(json()->getPostData(&team), json(), httpengine_selector(CGuiTeamJsonData::handleResponseDataForUpdateTeam));
    EXPECT_EQ(2, json()->m_nCode);
    EXPECT_EQ("Team is busy", json()->m_strErrMsg);
    // The handler reports the server's message once and logs its own error line once.
    EXPECT_EQ(1, d.logLines("Error UIWindow!!!(Team is busy)"));
    EXPECT_EQ(1, d.logLines("there is an error in handleResponseData"));
    EXPECT_EQ("h1:1 h2:1 h3:0 h4:0 h5:0", usedInDatabase());

    // The next request forgets the old message: a failure without one shows nothing.
    const std::string body = json()->getPostData(&team);
    // Building the body is what clears the message, so it is already empty before anything is
    // sent.
    EXPECT_EQ("", json()->m_strErrMsg);
    EXPECT_FALSE(json()->parseJsonData(send(body).c_str()));
    EXPECT_EQ(3, json()->m_nCode);
    EXPECT_EQ("", json()->m_strErrMsg);
}

TEST_F(TeamRequestTest, SlotPurchaseSetsTheCurrenciesItNamesAndStoresTheNewTeam)
{
    // The balance starts at 85 so that the 35 named by the reply is a visible change.
    d.player("\"AntsCurrency\":85,\"GameCurrency\":15400");
    // The server's sample player cannot pay for a third slot; the reply is scripted.
    d.serverFixture("createCardTeamSlot", reply(R"({"AntsCurrency":35,"GameCurrency":15400,"SelfTeam":[{"TNCardTeamID":"ct9",)"
                                                R"("TeamNum":3,"Usage":0,"TeamSkillID":0,"TeamPower":0,"TeamEquipmentID":"","CardTeamMember":[]}]})"));
    CUserInfo* pUser = CUserInfo::shared();
    CGuiBuyTeamJsonData* pBuy = CGuiBuyTeamJsonData::shared();
    ASSERT_TRUE(pBuy->parseJsonDataBuyTeam(send(pBuy->getPostDataBuyTeam()).c_str()));
    // The reply names new totals, not differences: 85 becomes 35, and the game currency stays at
    // 15400.
    EXPECT_EQ(35, pUser->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ(15400, pUser->m_pUserInfo->m_nGameCurrency);
    ASSERT_NE(nullptr, storedTeam("ct9"));
    EXPECT_EQ(3, storedTeam("ct9")->TeamNum);

    // A team that does not read refuses the reply whole: the currency it names stays too.
    EXPECT_FALSE(pBuy->parseJsonDataBuyTeam(reply(R"({"AntsCurrency":20,"SelfTeam":[]})").c_str()));
    EXPECT_EQ(35, pUser->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ(15400, pUser->m_pUserInfo->m_nGameCurrency);
    // A currency given as a string is refused, not converted, so the balance does not become 9.
    EXPECT_FALSE(pBuy->parseJsonDataBuyTeam(reply(R"({"GameCurrency":"9"})").c_str()));
    EXPECT_EQ(15400, pUser->m_pUserInfo->m_nGameCurrency);

    EXPECT_FALSE(pBuy->parseJsonDataBuyTeam(reply("{}", 4, "\"No diamonds\"").c_str()));
    EXPECT_EQ(4, pBuy->m_nCode);
    EXPECT_EQ("No diamonds", pBuy->m_strErrMsg);
    // Only the side effect is wanted here: asking for a new body clears the old message.
    pBuy->getPostDataBuyTeam();
    EXPECT_EQ("", pBuy->m_strErrMsg);
}

}  // namespace

// The used marks move with the team in one transaction, and only for the current team: a reply
// for another team number, or one whose team save fails, leaves marks and team as they were, on
// disk and in memory.
TEST_F(TeamRequestTest, AReplyThatCannotBeStoredWhollyChangesNothing)
{
    // Same format as usedInDatabase(), so memory and disk can be compared as strings. A card
    // missing from the store reads "?".
    auto usedInMemory = [] {
        std::string text;
        for (const char* szCard : {"h1", "h2", "h3", "h4", "h5"}) {
            const SC_TNUserHeroCards* p = CUserData::shared()->getSCTNUserHeroCards(szCard);
            text += std::string(text.empty() ? "" : " ") + szCard + ":" + (p ? std::to_string(p->Used) : "?");
        }
        return text;
    };
    auto sql = [](const std::string& text) {
        return KelvoDB::CKVSqliteMgr::shared()->sql_exec(KelvoDB::LDBT_UserData, text.c_str(), nullptr, nullptr, nullptr);
    };
    // The triggers go on the team table only. Card and member tables still accept writes, so a
    // half-done save would show there.
    const std::string table = KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, KelvoDB::TblUserData_TNCardTeam);
    // The first case fails on the team number, 3 against the current 2. The second has the right
    // number and fails in SQLite.
    const struct
    {
        const char* what;
        int nTeamNum;
        bool bRefuseSave;
    } cases[] = {
        {"a reply for another team number", 3, false},
        {"the team save fails", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGuiTeamModel::shared()->setCurCardTeamForTeamNum(2);
        const std::string used = usedInDatabase();
        // Repeated for each case, so that anything left behind by the one before stops the test
        // here.
        ASSERT_EQ("h1:1 h2:1 h3:0 h4:0 h5:0", used);
        ASSERT_EQ(used, usedInMemory());
        const std::string teams = rows(KelvoDB::TblUserData_TNCardTeam) + rows(KelvoDB::TblUserData_TNCardTeamMember);
        const int nPower = storedTeam("ct7")->TeamPower;
        // The pointer is kept to check later that the current team is still the same object, with
        // its members and power untouched.
        const SC_TNCardTeam* pCurrent = CGuiTeamModel::shared()->getCurCardTeam();
        ASSERT_NE(nullptr, pCurrent);
        const size_t nMembers = pCurrent->vecCardTeamMember.size();
        if (c.bRefuseSave) {
            // Both statements are blocked, so the save fails whether it updates the row or inserts
            // it. RAISE(ABORT) undoes only the failing statement; marks written earlier in the
            // transaction need a rollback to disappear.
            ASSERT_TRUE(sql("CREATE TRIGGER refuse_u BEFORE UPDATE ON " + table +
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END; CREATE TRIGGER refuse_i BEFORE INSERT ON " +
                            table + " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        }
        // Stored in full, this reply would move the marks from h1 and h2 to h3 and raise the power
        // from 300 to 410, so a partial store shows in at least one check below.
        d.serverFixture("changeCardTeam", reply(R"({"SelfTeam":[{"TNCardTeamID":"ct7","TeamNum":)" +
                                                std::to_string(c.nTeamNum) + R"(,"Usage":0,"TeamSkillID":0,
            "TeamPower":410,"TeamEquipmentID":"eq1","CardTeamMember":[
            {"TNCardTeamMemberID":"ct7c","TNCardTeamID":"ct7","TNUserHeroCardsID":"h3","Position":3}]}]})"));
        st_TeamInstance_HeroTeam team = savedTeam();
        team.Members[2].TNUserHeroCardsID = "h3";
        send(json()->getPostData(&team), json(), httpengine_selector(CGuiTeamJsonData::handleResponseDataForUpdateTeam));

        // Disk and memory are checked separately, because rolling back the database does not by
        // itself restore the objects in memory.
        EXPECT_EQ(used, usedInDatabase());
        EXPECT_EQ(used, usedInMemory());
        EXPECT_EQ(teams, rows(KelvoDB::TblUserData_TNCardTeam) + rows(KelvoDB::TblUserData_TNCardTeamMember));
        EXPECT_EQ(nPower, storedTeam("ct7")->TeamPower);
        EXPECT_EQ(pCurrent, CGuiTeamModel::shared()->getCurCardTeam());
        EXPECT_EQ(nMembers, pCurrent->vecCardTeamMember.size());
        EXPECT_EQ(nPower, pCurrent->TeamPower);
        if (c.bRefuseSave) {
            // The triggers stay in the database until dropped and would refuse later writes to the
            // team table.
            ASSERT_TRUE(sql("DROP TRIGGER refuse_u; DROP TRIGGER refuse_i;"));
        }
    }
}
