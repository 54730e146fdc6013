// Stamina and month-card replies with writes that fail (see ReplySaves.h), each with the
// stand-in server's own reply for the sample user.

#include <gtest/gtest.h>

#include <string>

#include "DataPool/UserInfo/UserInfo.h"
#include "ReplySaves.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"
#include "UIWindow/BuyPower/GUIBuyPowerData.h"
#include "UIWindow/BuyPower/GuiBuyPower.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

// Feeds three server replies to the windows that take them, through a table run by
// runReplySaveTable. In a row the first function prepares the user, the reply and the window, the
// second passes the reply to the window's handler and returns whether the change showed, and the
// optional third checks what must follow when the data was stored. The reply waits in g_strReply
// between the first two, and the handler gets a raw pointer into it, so the string must stay
// unchanged during the call.
std::string g_strReply;

// Two records in one reply make a half-kept result possible: one row stored and the other lost.
const char* const kTwoStaminaRecords =
    R"({"code":1,"errMsg":"","info":{"TNUserOperationRec":[)"
    R"({"TNUserOperationRecID":"op11","OperationType":11,"OperationTime":"2026-01-01 00:00:00","Amount":1},)"
    R"({"TNUserOperationRecID":"op11b","OperationType":15,"OperationTime":"2026-01-01 00:00:00","Amount":1}]}})";

}  // namespace

TEST(BuyReplySaves, EachReplyIsKeptWholeOrNotAtAll)
{
    const std::vector<ReplySaveCase> cases = {
        {"CGuiBuyPower (buyPhysical)", TblUserData_TNUserOperationRec, true,
         [](WindowDriver& d) {
             sampleUser(d);
             d.fetch(E_UIWND_MainScene_V2);
             d.definitions("VIPBenefitDefinition", R"([{"VIPLevel":1,"BenefitType":11,"BenefitAmount":4}])");
             // The fixture must be in place before the send below, since that send produces the
             // reply under test.
             d.serverFixture("buyPhysical", kTwoStaminaRecords);
             g_strReply = d.send(CGUIBuyPowerData::shared()->getBuyPowerPostData());
             // Stops the preparation if the reply carries no stamina, so an error reply can't pass
             // for a real one.
             ASSERT_NE(std::string::npos, g_strReply.find("PhysicalPower")) << g_strReply;
             ASSERT_NE(nullptr, d.push(E_UIWND_BuyPower));
         },
         [](WindowDriver& d) {
             d.fetch<CGuiBuyPower>(E_UIWND_BuyPower)->buyPowerCallback((void*)g_strReply.c_str());
             d.step(2);
             return !d.isOpen(E_UIWND_BuyPower);
         },
         [](WindowDriver& d, bool bStored) {
             // The main scene's events are checked only after a successful store; a failed one
             // sets no expectation here.
             if (bStored) { EXPECT_EQ((std::vector<int>{1, 2, 3}), d.eventsTo(E_UIWND_MainScene_V2)); }
         }},
        {"CGuiMainScene_V2 (getDailyStaminaPickup)", kNoRows, true,
         [](WindowDriver& d) {
             sampleUser(d);
             g_strReply = serverData("getDailyStaminaPickup");
             ASSERT_NE(nullptr, d.push(E_UIWND_MainScene_V2));
         },
         [](WindowDriver& d) {
             // Copied before the handler runs, so that a change in either direction counts as the
             // reply having been taken.
             const int nPower = CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower;
             d.fetch<CGuiMainScene_V2>(E_UIWND_MainScene_V2)->handleGetPowerResponseData((void*)g_strReply.c_str());
             return CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower != nPower;
         },
         nullptr},
        {"CGuiMainScene_V2 (getMonthCardAward)", TblUserData_Monthcard_log, true,
         [](WindowDriver& d) {
             sampleUser(d);
             g_strReply = serverData("getMonthCardAward");
             ASSERT_NE(nullptr, d.push(E_UIWND_MainScene_V2));
         },
         [](WindowDriver& d) {
             const int nAnts = CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency;
             d.fetch<CGuiMainScene_V2>(E_UIWND_MainScene_V2)->handleGetDiamondResponseData((void*)g_strReply.c_str());
             return CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency != nAnts;
         },
         nullptr},
    };
    runReplySaveTable(cases);
}
