// The three hero replies with writes that fail (see ReplySaves.h), each with the stand-in
// server's sample reply over records holding what the reply replaces and deletes.

#include <gtest/gtest.h>

#include <string>

#include "ReplySaves.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

// Hero h1 at level 3, the exp stacks the level-up spends and deletes, the pieces the evolution
// deletes, the team whose power changes and the records the replies bring again.
const char* const kRecords =
    R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"h1","Porperty":2,"HeroDefinitionID":101,"Stars":2,"CardLevel":3,)"
    R"("TotalExp":300,"HP":900,"AttackPower":18,"RestoreHP":9,"DefensePower":28,"SkillDefinitionID":4010,)"
    R"("SkillLevel":1,"HeroPower":240,"Used":1,"HeroFlag":0}],)"
    R"("TNUserExpCards":[{"TNUserExpCardsID":"s100","ExpCardNum":1,"Amount":5},)"
    R"({"TNUserExpCardsID":"s1000","ExpCardNum":2,"Amount":1}],)"
    R"("TNStorage":[{"TNStorageID":"p0","GoodsType":2,"GoodsID":1,"Amount":3}],)"
    R"("UserCardTeam":[{"TNCardTeamID":"ct7","TeamNum":2,"Usage":0,"TeamSkillID":0,"TeamPower":480,)"
    R"("TeamEquipmentID":"","CardTeamMember":[{"TNCardTeamMemberID":"ct7m1","TNCardTeamID":"ct7",)"
    R"("TNUserHeroCardsID":"h1","Position":1}]}],)"
    R"("TNAchievementRec":[{"TNAchievementRecID":"a1","AchievementType":4,"AchievementStage":1,"PickupStage":1}]})";

std::string g_strReply;

ReplySaveCase heroCase(const char* szName, const char* szMethod, bool (CGUIHeroUpgradeData::*pfnParse)(const char*))
{
    return {szName, TblUserData_TNUserHeroCards, true,
            [szMethod](WindowDriver& d) {
                CGUIHeroUpgradeData::purgeShared();
                sampleUser(d);
                d.userRecords(kRecords);
                g_strReply = serverData(szMethod);
                ASSERT_FALSE(g_strReply.empty()) << szMethod;
            },
            [pfnParse](WindowDriver&) {
                CGUIHeroUpgradeData* pData = CGUIHeroUpgradeData::shared();
                const bool bParsed = (pData->*pfnParse)(g_strReply.c_str());
                // The windows show this text when the parser answers false.
                if (!bParsed) { EXPECT_EQ("OperateFailed", pData->m_strErrorMsg); }
                return bParsed;
            },
            nullptr, {}, false};
}

}  // namespace

TEST(HeroReplySaves, EachReplyIsKeptWholeOrNotAtAll)
{
    runReplySaveTable({
        heroCase("CGUIHeroUpgradeData (upgradeHeroCard)", "upgradeHeroCard", &CGUIHeroUpgradeData::parseHeroUpJsonData),
        heroCase("CGUIHeroUpgradeData (upgradeHeroSkill)", "upgradeHeroSkill", &CGUIHeroUpgradeData::parseSkillUpJsonData),
        heroCase("CGUIHeroUpgradeData (evolutionHeroCard)", "evolutionHeroCard", &CGUIHeroUpgradeData::parseEvoJsonData),
    });
    CGUIHeroUpgradeData::purgeShared();
}
