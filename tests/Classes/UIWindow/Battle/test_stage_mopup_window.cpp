// The sweep result window (43).

#include <gtest/gtest.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameServerEnvironment.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Battle/GuiStageMopupResult.h"
#include "UIWindow/SyncResult/GuiSyncResult.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "result_window_test.h"

using namespace resultwindow;
using windowkit::WindowDriver;

namespace {

const int64_t kSweepClock = 1700000000;

class SweepWindow : public ResultWindowTest
{
protected:
    SweepWindow()
    {
        awardDefinitions();
        d().setClock(kSweepClock);
        // The sweep happens in the town.
        CGameStateManager::shared()->changeToGameState(eGameState_Run);
    }
    CGuiStageMopupResult* sweep(int nStage, std::vector<SC_InstanceSync_AwardData> awards, int nGold = 300)
    {
        d().push(E_UIWND_StageMopupResult);
        auto* pWindow = d().fetch<CGuiStageMopupResult>(E_UIWND_StageMopupResult);
        if (pWindow) pWindow->setParamNeeded_Instance(nGold, 44, 3, 1, 1, kScene, nStage, awards);
        return pWindow;
    }
    static int stamina() { return CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower; }
    static std::string slot(const char* szFormat, int n)
    {
        char name[64];
        snprintf(name, sizeof name, szFormat, n);
        return name;
    }
};

}  // namespace

// A sweep shows its texts and five cards, takes the stage's whole stamina, counts the pass with
// three stars, writes a finished record with every award, refreshes the instance and hub windows
// in order and sends the single pending record.
TEST_F(SweepWindow, ASweepRecordsAndCharges)
{
    watchWindows({E_UIWND_Instance, E_UIWND_InstanceStage, E_UIWND_MainScene_V2});
    std::vector<SC_InstanceSync_AwardData> awards = {award(2, 1, 1),   award(12, 12, 2), award(3, 3, 5),
                                                     award(4, 16, 1),  award(18, 18, 1), award(6, 0, 300)};
    CGuiStageMopupResult* pWindow = sweep(1, awards);
    ASSERT_TRUE(pWindow);
    EXPECT_EQ("+44", WindowDriver::text(pWindow, "Text_Exp_Reward"));
    EXPECT_EQ("+300", WindowDriver::text(pWindow, "Text_Gold_Reward"));
    EXPECT_EQ("-6", WindowDriver::text(pWindow, "Text_Stamina_Used"));
    EXPECT_EQ(44, stamina()) << "the whole StaminaNeeded, not less the entry stamina";
    EXPECT_EQ("1/3", stageProgress("90101"));

    // The sync is on its way: the record is still in its file.
    SC_InstanceSync_FightRecord record;
    ASSERT_TRUE(latestInstanceRecord(record));
    EXPECT_EQ("90101", record.TNInstanceID);
    EXPECT_EQ(0, record.HeroFlag);
    EXPECT_EQ(1, record.Winer);
    EXPECT_EQ(kSweepClock, record.PlayTime);
    EXPECT_EQ(300, record.ObtainGolden);
    EXPECT_EQ(3, record.StarsObtained);
    EXPECT_EQ(-1, record.Flag);
    EXPECT_EQ(-1, record.PhysicalPowerLeft);
    ASSERT_EQ(6u, record.AwardData.size()) << "the record keeps all six";
    EXPECT_EQ("A6-0", record.AwardData[5].TNInstanceAwardID);

    const struct
    {
        const char* amount;  // null: no number
        const char* icon;
        const char* frame;
        bool piece;
    } cards[5] = {
        {nullptr, "fireicon.png", "littlecard_frame_piece.png", true},
        {"2", "woodicon.png", "littlecard_frame_piece.png", true},
        {"5", "lighticon.png", "littlecard_frame_exp.png", false},
        {nullptr, "darkicon.png", "littlecard_frame_skill.png", false},
        {nullptr, "watericon.png", "littlecard_frame_symbol.png", false},
    };
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(testing::Message() << "card " << n);
        const auto& c = cards[n - 1];
        EXPECT_EQ(c.amount != nullptr, WindowDriver::shown(pWindow, slot("Text_Award%d_Amount", n).c_str()));
        if (c.amount) { EXPECT_EQ(c.amount, WindowDriver::text(pWindow, slot("Text_Award%d_Amount", n).c_str())); }
        EXPECT_EQ(c.icon, WindowDriver::image(pWindow, slot("Textrue_Award%d_Icon", n).c_str()));
        EXPECT_EQ(c.frame, WindowDriver::image(pWindow, slot("Textrue_Award%d_Frame", n).c_str()));
        EXPECT_EQ(c.piece, WindowDriver::shown(pWindow, slot("Textrue_Award%d_Piece", n).c_str()));
    }
    EXPECT_EQ(nullptr, pWindow->getUINodeByName("Textrue_Award6_Icon")) << "five cards";

    d().step(1);
    const std::vector<std::string> seen = events();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{"24:3", "26:0", "17:1"}), std::vector<std::string>(seen.begin(), seen.begin() + 3));
    ASSERT_TRUE(d().pump());
    EXPECT_EQ(1, syncRequests());
    EXPECT_TRUE(pool()->getSetFileIDs(false).empty());
    EXPECT_EQ(eGameState_Run, CGameStateManager::shared()->getCurrentGameStateType());
}

// A press on a card opens its tip above it; release closes it; a card past the awards opens
// nothing.
TEST_F(SweepWindow, CardTipsWhilePressed)
{
    CGuiStageMopupResult* pWindow = sweep(1, {award(4, 16, 1), award(6, 0, 300)});
    auto item = [&](int n) {
        return static_cast<KelvoUI::CUINode_SpriteButton*>(pWindow->getUINodeByName(slot("Button_Award%d", n).c_str()))
            ->getMenuItem();
    };
    item(1)->selected();
    d().step(1);
    ASSERT_TRUE(d().isOpen(E_UIWND_CommonSkillTip));
    ASSERT_FALSE(d().openedWith(E_UIWND_CommonSkillTip).empty());
    cc_params params = d().openedWith(E_UIWND_CommonSkillTip).back();
    EXPECT_EQ(5u, params.size());
    EXPECT_EQ(16, params.get_param(1)->getInt());
    item(1)->unselected();
    d().step(1);
    EXPECT_FALSE(d().isOpen(E_UIWND_CommonSkillTip));
    for (int n : {2, 3}) {
        item(n)->selected();
        d().step(1);
        for (int tip : {E_UIWND_CommonSkillTip, E_UIWND_CommonPieceTip, E_UIWND_CommonExpTip, E_UIWND_CommonNormalTip})
            EXPECT_FALSE(d().isOpen((E_UIWindowId)tip)) << "card " << n << ", window " << tip;
        item(n)->unselected();
    }
    ASSERT_TRUE(d().pump());
}

// An unknown stage: the texts and cards show, but nothing is recorded, charged, counted or
// posted, and no sync is tried until the close, which tries moment 2 with the sweep's kind.
TEST_F(SweepWindow, AnUnknownStageRecordsNothing)
{
    watchWindows({E_UIWND_Instance, E_UIWND_InstanceStage, E_UIWND_MainScene_V2});
    CGuiStageMopupResult* pWindow = sweep(8, {award(4, 16, 2)});
    EXPECT_EQ("+300", WindowDriver::text(pWindow, "Text_Gold_Reward"));
    EXPECT_EQ("2", WindowDriver::text(pWindow, "Text_Award1_Amount"));
    EXPECT_EQ("darkicon.png", WindowDriver::image(pWindow, "Textrue_Award1_Icon"));
    EXPECT_EQ("", WindowDriver::text(pWindow, "Text_Stamina_Used"));
    EXPECT_EQ(1, d().logLines("CGuiStageMopupResult::setParamNeeded_Instance: no stage 8 of scene 901"));
    EXPECT_EQ(50, stamina());
    EXPECT_TRUE(pool()->getSetFileIDs(false).empty());
    EXPECT_TRUE(CUserData::shared()->m_mapTMP_TNInstanceRecord.empty());
    EXPECT_EQ(eSyncMoment_None, pool()->getSyncMoment());
    d().step(1);
    EXPECT_TRUE(events().empty());
    d().tap(pWindow, "Button_Close");
    EXPECT_EQ(eSyncMoment_LeaveResult, pool()->getSyncMoment());
    EXPECT_EQ(1, pool()->getSyncKind());
    EXPECT_EQ(1, pool()->getBattleMode());
    d().step(1);
    EXPECT_FALSE(d().isOpen(E_UIWND_StageMopupResult));
}

// Closing opens the level-up window only for a flag neither -1 nor 0, and resets it; the sweep
// window closes either way, silently.
TEST_F(SweepWindow, ClosingShowsAPendingLevelUp)
{
    const int flags[] = {-1, 0, 2};
    for (int nFlag : flags) {
        SCOPED_TRACE(testing::Message() << "flag " << nFlag);
        d().manager()->clearAllUIWnd();
        d().step(1);
        CGuiStageMopupResult* pWindow = sweep(8, {});
        pool()->setLevelUpgradeFlag(nFlag);
        const int nClicks = d().effects("sfxBtnCommon01");
        d().tap(pWindow, "Button_Close");
        d().step(1);
        EXPECT_FALSE(d().isOpen(E_UIWND_StageMopupResult));
        EXPECT_EQ(nFlag == 2, d().isOpen(E_UIWND_UserLevelUp));
        EXPECT_EQ(nFlag == 2 ? -1 : nFlag, pool()->getLevelUpgradeFlag());
        EXPECT_EQ(nClicks, d().effects("sfxBtnCommon01"));
    }
}

// The server refusing the single record sent shows "Text_Invalid".
TEST_F(SweepWindow, ARefusedRecordShowsInvalid)
{
    useServerVariant("sync-refuse-single", "syncUserInstancePassedAwardData");
    CGuiStageMopupResult* pWindow = sweep(1, {});
    EXPECT_FALSE(WindowDriver::shown(pWindow, "Text_Invalid"));
    ASSERT_TRUE(d().pump());
    EXPECT_TRUE(WindowDriver::shown(pWindow, "Text_Invalid"));
}

// Two sweeps in a row: the first one's record is the single one pending and starts a batch,
// which fails, so its file stays; the second's try starts nothing with two pending; closing the
// second window starts one batch with both, whose reply opens window 100 listing both rows.
TEST_F(SweepWindow, TwoSweepsInARow)
{
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("syncUserInstancePassedAwardData", "http500", 1));
    CGuiStageMopupResult* pWindow = sweep(1, {award(4, 16, 1)});
    EXPECT_TRUE(pool()->isBusy());
    ASSERT_TRUE(d().pump());
    EXPECT_EQ(1, syncRequests());
    EXPECT_FALSE(pool()->isBusy());
    EXPECT_EQ(1u, pool()->getSetFileIDs(false).size());
    d().tap(pWindow, "Button_Close");
    ASSERT_TRUE(d().pump());
    EXPECT_EQ(1, syncRequests()) << "one pending record waits at moment 2";

    d().serverFixture("syncUserInstancePassedAwardData",
                      R"({"code":1,"errMsg":"","info":{"ViewGoods":{"TotalExp":88,"TotalGolden":500,"PhysicalPower":12,)"
                      R"("DataList":[{"SyncResult":1,"TNInstanceSceneID":901,"PhysicalPower":6,"Golden":300,"Exp":44,)"
                      R"("Stars":3,"PlayTime":"2023-11-14 22:13:20","AwardGoods":[{"GoodsType":4,"GoodsID":16,"Amount":1}]},)"
                      R"({"SyncResult":1,"TNInstanceSceneID":901,"PhysicalPower":6,"Golden":200,"Exp":44,"Stars":3,)"
                      R"("PlayTime":"2023-11-14 22:13:30","AwardGoods":[]}]}}})");
    d().step(1);
    d().setClock(kSweepClock + 10);
    pWindow = sweep(1, {}, 200);
    EXPECT_FALSE(pool()->isBusy());
    ASSERT_TRUE(d().pump());
    EXPECT_EQ(1, syncRequests());
    EXPECT_EQ(2u, pool()->getSetFileIDs(false).size());
    EXPECT_EQ(38, stamina());

    d().tap(pWindow, "Button_Close");
    ASSERT_TRUE(d().pump());
    ASSERT_EQ(2, syncRequests());
    const std::string sent = d().requests().back().paramText;
    EXPECT_NE(std::string::npos, sent.find(R"("FileID":"1_0001")"));
    EXPECT_NE(std::string::npos, sent.find(R"("FileID":"1_0002")"));
    EXPECT_TRUE(pool()->getSetFileIDs(false).empty());
    ASSERT_TRUE(d().isOpen(E_UIWND_SyncResult));
    auto* pResult = d().fetch<CGuiSyncResult>(E_UIWND_SyncResult);
    ASSERT_TRUE(pResult);
    EXPECT_EQ(1, pResult->getSyncKind());
    EXPECT_EQ(2, WindowDriver::listItems(pResult, "List_Result"));
    EXPECT_EQ("+88", WindowDriver::text(pResult, "Text_Exp"));
}
