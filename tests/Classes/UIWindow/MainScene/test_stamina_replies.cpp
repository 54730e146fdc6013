// The stamina the hub shows after each reply that carries it is the stamina the server's player
// has. The server's sample player 10001 holds 42 of 72 on a recovery clock of 2024: the points its
// clock has given since count, as the client counts them, so every such reply says 72.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <rapidjson/document.h>

#include "DataPool/UserInfo/UserInfo.h"
#include "GameServerEnvironment.h"
#include "ReplySaves.h"
#include "UIWindow/BuyPower/GUIBuyPowerData.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "WindowDriver.h"

using windowkit::WindowDriver;

namespace {

// The stamina the server's player holds now, -1 when it cannot be read.
int serverStamina()
{
    rapidjson::Document users;
    users.Parse(gameserver::GameServer::shared().users().c_str());
    if (users.HasParseError() || !users.IsObject() || !users.HasMember("users")) return -1;
    for (const rapidjson::Value& row : users["users"].GetArray()) {
        if (row["TNUserID"] != "10001" || !row.HasMember("UserInfo")) continue;
        const rapidjson::Value& info = row["UserInfo"];
        return info.HasMember("PhysicalPower") && info["PhysicalPower"].IsInt() ? info["PhysicalPower"].GetInt() : -1;
    }
    return -1;
}

typedef std::function<int(WindowDriver&)> Delivery;

int deliver(WindowDriver& d, const std::string& strBody, const std::function<int(void*)>& parse)
{
    std::string strReply = d.send(strBody);
    return parse(&strReply[0]);
}

}  // namespace

TEST(StaminaReplies, TheHubShowsTheServersStaminaAfterEveryReplyThatCarriesIt)
{
    const struct
    {
        const char* szName;
        int nExpected;  // the server's 72 and what the request adds to it
        Delivery deliver;
    } cases[] = {
        {"a worship", 72,
         [](WindowDriver& d) {
             CGUIFriendData* p = CGUIFriendData::shared();
             return deliver(d, p->getFriendWorshipPostData(1, "10002"),
                            [p](void* r) { return p->parseFriendWorshipJsonData(r); });
         }},
        {"the daily stamina pickup", 72 + 30,
         [](WindowDriver& d) {
             // The server gives it in its pickup periods only, by its own clock: one period all day.
             d.serverFixture("definitions/StaminaPickupDefinition",
                             R"({"StaminaPickupDefinition":[{"StaminaPickupDefinitionID":1,"StartingTime":"00:00:00",)"
                             R"("EndingTime":"23:59:59","StaminaAmount":30}]})");
             CGUIBuyPowerData* p = CGUIBuyPowerData::shared();
             return deliver(d, p->getGainDailyPowerPostData(), [p](void* r) { return p->parseGainPowerJsonData(r); });
         }},
        {"a stamina purchase", 72 + 120,
         [](WindowDriver& d) {
             CGUIBuyPowerData* p = CGUIBuyPowerData::shared();
             return deliver(d, p->getBuyPowerPostData(), [p](void* r) { return p->parseBuyPowerJsonData(r); });
         }},
        {"the profile", 72,
         [](WindowDriver& d) {
             return deliver(d, CUserInfo::shared()->getPostData_UserInfo(),
                            [](void* r) { return CUserInfo::shared()->parseJsonData_UserInfo((const char*)r) ? 1 : 0; });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        WindowDriver d;
        windowkit::sampleUser(d);
        // The client has counted its clock up to full since.
        d.player("\"PhysicalPower\":72,\"PhyReRemainingTime\":\"2026-01-01 00:00:00\"");
        auto* pHub = d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
        ASSERT_NE(nullptr, pHub);
        ASSERT_EQ(1, c.deliver(d));
        d.manager()->postEvent(E_UIWND_MainScene_V2, 1);
        d.step(2);
        EXPECT_EQ(c.nExpected, serverStamina());
        EXPECT_EQ(c.nExpected, CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower);
        EXPECT_EQ(std::to_string(c.nExpected) + "/72", d.text(pHub, "Text_PhysicalPowerValue"));
        CGUIFriendData::purgeShared();
        CGUIBuyPowerData::purgeShared();
    }
}
