// A star box claimed on the world map (window 24) with writes that fail (see ReplySaves.h): the
// stand-in server's claim reply gives currencies, storage, a hero card, equipment, a symbol and
// the pickup record; the window keeps all of it or none, and a claim it could not keep opens no
// award tip, leaves the box claimable and tells the player.

#include <gtest/gtest.h>

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "ReplySaves.h"
#include "UIWindow/Instance/GuiInstance.h"
#include "UIWindow/Instance/InsAward.h"
#include "UIWindow/Instance/InsMap.h"
#include "instance_test_env.h"

using namespace KelvoDB;
using namespace windowkit;
using namespace instest;

namespace {

void openMapWithAClaimableBox(WindowDriver& d)
{
    sampleUser(d);
    InstanceEnv::loadWorldMap();
    d.serverFixture("instanceScenes", worldMapFile("instanceScenes.json"));
    for (const auto& entry : CDefinitionData::shared()->m_mmTNInstanceScene)
        InstanceEnv::giveSceneData(entry.second->TNInstanceSceneID);
    InstanceEnv::passScene(11, 3);
    ASSERT_NE(nullptr, d.push<CGuiInstance>(E_UIWND_Instance, {1, 1}));
    d.step(1);
}

std::string boxImage(CGuiInstance* pWindow)
{
    CInsMap* pMap = chapterOf(pWindow, 1);
    return pMap ? itemImage(pMap->getInsAwards().at(11)->getUIAward(), "Textrue_InsAwardBox") : "<no chapter>";
}

ReplySaveCase claimCase(const char* szName, E_TblUserData eRefused)
{
    return {szName, eRefused, true, openMapWithAClaimableBox,
            [](WindowDriver& d) {
                auto* w = d.fetch<CGuiInstance>(E_UIWND_Instance);
                const cocos2d::CCPoint at = boxCentreOf(w, 1, 11);
                d.harness().touchBegan(at.x, at.y);
                d.step(1);
                d.harness().touchEnded(at.x, at.y);
                d.step(1);
                EXPECT_TRUE(d.pump());
                return d.isOpen(E_UIWND_InstancePickupAwardTip);
            },
            [](WindowDriver& d, bool bStored) {
                auto* w = d.fetch<CGuiInstance>(E_UIWND_Instance);
                EXPECT_EQ("userGainInstanceStarBoxAward", d.methods().back());
                if (bStored) {
                    EXPECT_EQ("InsRewardBoxEmpty.png", boxImage(w));
                    EXPECT_TRUE(CUserData::shared()->isInstanceStarBoxAwardPickup(11));
                    return;
                }
                EXPECT_EQ("OperateFailed", d.promptTexts());
                EXPECT_FALSE(d.isOpen(E_UIWND_InstancePickupAwardTip));
                // The box stays as it was: the player may claim it again.
                EXPECT_EQ("InsRewardBoxOpen.png", boxImage(w));
                EXPECT_FALSE(CUserData::shared()->isInstanceStarBoxAwardPickup(11));
            }};
}

}  // namespace

TEST(StarBoxReplySaves, AClaimIsKeptWholeOrNotAtAll)
{
    runReplySaveTable({
        claimCase("userGainInstanceStarBoxAward (the equipment row refused)", TblUserData_TNUserEquipment),
        claimCase("userGainInstanceStarBoxAward (the pickup record refused)", TblUserData_TNStarBoxAwardPickup),
    });
}
