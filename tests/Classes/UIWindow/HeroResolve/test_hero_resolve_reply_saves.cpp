// The hero resolve reply with writes that fail (see ReplySaves.h): the stand-in server's reply
// for the sample player's card 106, taken out of its team (its pieces, the card deleted).
// A resolve the device could not keep opens no result window and tells the player.

#include <gtest/gtest.h>

#include <string>

#include "DataPool/UserData/UserData.h"
#include "ReplySaves.h"
#include "UIWindow/HeroResolve/GuiHeroResolveData.h"
#include "UIWindow/HeroResolve/GuiHeroResolveStart.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

void startWindowOfCard106(WindowDriver& d)
{
    CGuiHeroResolveData::purgeShared();
    sampleUser(d);
    // The server resolves no hero in a team: 106 leaves team 302 and is not in use.
    serverRecords(d, R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"106","Porperty":1,"HeroDefinitionID":1015,)"
                     R"("Stars":3,"CardLevel":5,"TotalExp":1500,"HP":555,"AttackPower":165,"RestoreHP":55,)"
                     R"("DefensePower":85,"SkillDefinitionID":71,"SkillLevel":1,"HeroPower":416,"Used":0}],)"
                     R"("UserCardTeam":[{"TNCardTeamID":"302","TeamNum":2,"Usage":0,"TeamSkillID":0,)"
                     R"("TeamPower":1133,"TeamEquipmentID":"","CardTeamMember":[{"TNCardTeamMemberID":"3022",)"
                     R"("TNCardTeamID":"302","TNUserHeroCardsID":"101","Position":2}]}]})");
    const std::string strReply = d.send(CUserData::shared()->getPostData());
    ASSERT_EQ(1, CUserData::shared()->parseJsonData((void*)strReply.c_str())) << strReply.substr(0, 200);
    ASSERT_NE(nullptr, d.pushWindow(E_UIWND_HeroResolveStart, wndtest::params("106")));
}

ReplySaveCase resolveCase(const char* szName, E_TblUserData eRefused)
{
    return {szName, eRefused, false, startWindowOfCard106,
            [](WindowDriver& d) {
                d.fire(d.held(E_UIWND_HeroResolveStart), "Button_StartResolve");
                EXPECT_TRUE(d.pump());
                return d.isOpen(E_UIWND_HeroResolveSuc);
            },
            [](WindowDriver& d, bool bStored) {
                EXPECT_EQ("decomposeHero", d.methods().back());
                EXPECT_EQ(!bStored, CUserData::shared()->getSCTNUserHeroCards("106") != nullptr);
                if (bStored) {
                    EXPECT_FALSE(d.isOpen(E_UIWND_HeroResolveStart));
                    return;
                }
                EXPECT_EQ("OperateFailed", d.promptTexts());
                EXPECT_TRUE(d.isOpen(E_UIWND_HeroResolveStart));
                EXPECT_TRUE(CGuiHeroResolveData::shared()->m_vecHeroChip.empty()) << "no gains the store lacks";
            }};
}

}  // namespace

TEST(HeroResolveReplySaves, AResolveIsKeptWholeOrNotAtAll)
{
    runReplySaveTable({
        resolveCase("decomposeHero (the pieces refused)", TblUserData_TNStorage),
        resolveCase("decomposeHero (the card's delete refused)", TblUserData_TNUserHeroCards),
    });
    CGuiHeroResolveData::purgeShared();
}
