// The battle-won window (40).

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "CatchUp.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameStateManager.h"
#include "Network/HttpEngine.h"
#include "Network/ReplyCatchUp.h"
#include "UIWindow/Battle/GuiSettleAccounts.h"
#include "UIWindow/Common/GuiHelper.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileCommit.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIFloatLayer.h"
#include "modules/UIWidget/UINode_FloatPad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "ReplySaves.h"
#include "result_window_test.h"
#include "spine/SkeletonAnimation.h"
#include "sqlite/KVSqliteMgr.h"

using namespace resultwindow;
using windowkit::WindowDriver;

namespace {

// Definitions the award cards read: hero 1 at one star, goods 12, an experience card, skill 16
// and a symbol, each with an icon of the sample images.
void cardDefinitions(WindowDriver& d)
{
    d.definitions("HeroDefinition",
                  R"([{"HeroDefinitionID":1001,"HeroNum":1,"HeroName":"Kessa","MinStars":1,"SmallIcon":"fireicon.png"}])");
    d.definitions("GoodsDefinition", R"([{"GoodsID":12,"GoodsName":"Ember","GoodsIcon":"woodicon.png"}])");
    d.definitions("ExpCardDefinition", R"([{"ExpCardDefinitionID":3,"ExpCardName":"Tome","SmallIcon":"lighticon.png"}])");
    d.definitions("SkillDefinition",
                  R"([{"SkillDefinitionID":16,"SkillType":3,"SkillName":"Mend","SkillIcon":"darkicon.png"}])");
    d.definitions("SymbolDefinition", R"([{"SymbolDefinitionID":18,"SymbolName":"Rune","SymbolIcon":"watericon.png"}])");
}

class WonWindow : public ResultWindowTest
{
protected:
    WonWindow() { cardDefinitions(d()); }
    // The rest of the entry's frame, then the window's next frame's logic alone, in which it
    // settles its accounts, and once its files are kept the logic of one more, in which it tells
    // the windows and tries the sync: no reply to its sync can land and take the record before
    // it is read.
    void settle()
    {
        d().step(1);
        d().manager()->update(1.0f / 60);
        KelvoDB::CKVFileCommit::awaitQueued();
        d().manager()->update(1.0f / 60);
    }
    CGuiSettleAccount* open()
    {
        d().push(E_UIWND_SettleAccounts);
        return d().fetch<CGuiSettleAccount>(E_UIWND_SettleAccounts);
    }
    // The local progress row of a stage as the SQLite file holds it: "TotalTimes/StarsObtained".
    static std::string progressRow(const char* szStageID)
    {
        KelvoDB::SC_JsonRecord rows;
        const std::string sql =
            "SELECT TotalTimes, StarsObtained FROM " +
            KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, KelvoDB::TblUserData_TMP_TNInstanceRecord) +
            " WHERE TNInstanceID = '" + szStageID + "';";
        if (!KelvoDB::CKVSqliteMgr::shared()->sql_exec(KelvoDB::LDBT_UserData, sql.c_str(),
                                                       KelvoDB::CKVSqliteMgr::callback_JsonRecord, &rows, nullptr)) {
            return "<fail>";
        }
        if (rows.vecRows.size() != 1 || rows.vecRows[0].size() != 2) return "<" + std::to_string(rows.vecRows.size()) + " rows>";
        return rows.vecRows[0][0].strValue + "/" + rows.vecRows[0][1].strValue;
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

// A won dungeon stage completes its record, charges the rest of the stage's stamina, counts the
// pass in the local progress, refreshes the instance and hub windows in order and syncs.
TEST_F(WonWindow, AWonStageCompletesItsRecord)
{
    const struct
    {
        int stage;
        const char* id;
        int stamina;  // after the win: 50 less StaminaNeeded - InitialStamina
    } rows[] = {{1, "90101", 46}, {3, "90103", 50}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        d().manager()->clearAllUIWnd();
        d().step(1);
        clearEvents();
        d().player("\"Level\":12,\"PhysicalPower\":50");
        const int nSyncs = syncRequests();
        enterStage(r.id);
        watchWindows({E_UIWND_Instance, E_UIWND_InstanceStage, E_UIWND_MainScene_V2, E_UIWND_Instance_ActIns});
        CGuiSettleAccount* pWindow = open();
        ASSERT_TRUE(pWindow);
        std::vector<SC_InstanceSync_AwardData> awards = {award(4, 16, 1), award(2, 1, 3)};
        pWindow->setParamNeeded_Instance(120, 30, 2, 1, 1, kScene, r.stage, awards);
        settle();

        SC_InstanceSync_FightRecord record;
        ASSERT_TRUE(latestInstanceRecord(record));
        EXPECT_EQ(1, record.Winer);
        EXPECT_EQ(120, record.ObtainGolden);
        EXPECT_EQ(2, record.StarsObtained);
        ASSERT_EQ(2u, record.AwardData.size());
        EXPECT_EQ("A4-16", record.AwardData[0].TNInstanceAwardID);
        EXPECT_EQ("A2-1", record.AwardData[1].TNInstanceAwardID);
        EXPECT_EQ(r.stamina, stamina());
        EXPECT_EQ("1/2", progressRow(r.id));
        EXPECT_EQ("+30", WindowDriver::text(pWindow, "Text_Exp_Reward"));
        EXPECT_EQ("+120", WindowDriver::text(pWindow, "Text_Gold_Reward"));
        EXPECT_EQ("Lv.12", WindowDriver::text(pWindow, "Text_Level"));
        // The hub answers its event 1 by refreshing the instance map's stamina (event 0 to 24).
        EXPECT_EQ((std::vector<std::string>{"24:3", "26:0", "17:1", "24:0"}), events());
        ASSERT_TRUE(d().pump());
        EXPECT_EQ(nSyncs + 1, syncRequests());
    }
}

// The entry's frame only shows the outcome: the record and the pass count follow on the window's
// next frame, and are written all the same when the window closes or the player leaves first
// (before the leaving sync reads the record).
TEST_F(WonWindow, TheAccountsFollowTheEntryAndAreNeverLost)
{
    enum Way { kNextFrame, kClosed, kForward };
    for (Way way : {kNextFrame, kClosed, kForward}) {
        SCOPED_TRACE(way);
        d().manager()->clearAllUIWnd();
        d().step(1);
        for (const std::string& id : pool()->getSetFileIDs(false)) pool()->removeRecord(id.c_str());
        d().player("\"Level\":12,\"PhysicalPower\":50");
        const int nSyncs = syncRequests();
        enterStage("90101");
        CGuiSettleAccount* pWindow = open();
        ASSERT_TRUE(pWindow);
        std::vector<SC_InstanceSync_AwardData> awards = {award(4, 16, 1)};
        pWindow->setParamNeeded_Instance(120, 30, 2, 1, 1, kScene, 1, awards);
        SC_InstanceSync_FightRecord record;
        ASSERT_TRUE(latestInstanceRecord(record));
        EXPECT_EQ(2, record.Winer) << "nothing written in the entry's frame";
        if (way == kNextFrame) settle();
        if (way == kClosed) {
            d().manager()->popUIWnd(E_UIWND_SettleAccounts);
            d().step(1);  // it goes at the frame's end, after that frame's replies
            EXPECT_FALSE(d().isOpen(E_UIWND_SettleAccounts));
        }
        if (way == kForward) d().tap(pWindow, "Button_Forward");
        ASSERT_TRUE(latestInstanceRecord(record));
        EXPECT_EQ(1, record.Winer);
        EXPECT_EQ(120, record.ObtainGolden);
        EXPECT_EQ(46, stamina());
        ASSERT_TRUE(d().pump());
        // One stage record pending: the sync after the battle sends it.
        EXPECT_EQ(nSyncs + 1, syncRequests());
    }
}

// The frame after the entry writes the stage's progress row and hands the record and player
// files to the file writer; the windows are told and the sync is tried only once the files are
// kept. Left while they are still queued, the window waits for them before the leaving sync
// reads the record. Either way the files hold what the direct writes held.
TEST_F(WonWindow, TheSyncWaitsForTheQueuedFiles)
{
    for (bool bLeave : {false, true}) {
        SCOPED_TRACE(bLeave ? "left" : "stays");
        d().manager()->clearAllUIWnd();
        d().step(1);
        for (const std::string& id : pool()->getSetFileIDs(false)) pool()->removeRecord(id.c_str());
        clearEvents();
        d().player("\"Level\":12,\"PhysicalPower\":50");
        const int nSyncs = syncRequests();
        enterStage("90101");
        watchWindows({E_UIWND_Instance, E_UIWND_InstanceStage, E_UIWND_MainScene_V2});
        CGuiSettleAccount* pWindow = open();
        ASSERT_TRUE(pWindow);
        std::vector<SC_InstanceSync_AwardData> awards = {award(4, 16, 1)};
        pWindow->setParamNeeded_Instance(120, 30, 2, 1, 1, kScene, 1, awards);
        KelvoDB::CKVFileCommit::holdQueue(true);
        d().step(1);
        for (int i = 0; i < 3; ++i) d().manager()->update(1.0f / 60);
        EXPECT_EQ("1/2", progressRow("90101")) << "the store's row is written at once";
        EXPECT_EQ(46, stamina());
        EXPECT_TRUE(events().empty()) << "nothing told while the files are queued";
        EXPECT_EQ(nSyncs, syncRequests());
        KelvoDB::CKVFileCommit::holdQueue(false);
        if (bLeave) {
            d().tap(pWindow, "Button_Forward");
        } else {
            KelvoDB::CKVFileCommit::awaitQueued();
            d().manager()->update(1.0f / 60);
            EXPECT_EQ((std::vector<std::string>{"24:3", "26:0", "17:1", "24:0"}), events());
        }
        SC_InstanceSync_FightRecord record;
        ASSERT_TRUE(latestInstanceRecord(record));
        EXPECT_EQ(1, record.Winer);
        EXPECT_EQ(120, record.ObtainGolden);
        EXPECT_EQ(2, record.StarsObtained);
        ASSERT_EQ(1u, record.AwardData.size());
        EXPECT_EQ("A4-16", record.AwardData[0].TNInstanceAwardID);
        // The player file holds the charged stamina.
        ASSERT_TRUE(CUserInfo::shared()->loadData_UserInfo());
        EXPECT_EQ(46, stamina());
        ASSERT_TRUE(d().pump());
        EXPECT_EQ(nSyncs + 1, syncRequests());
    }
}

namespace {

// The zone this program started in, read before any driver sets UTC.
const std::string g_strStartingZone = getenv("TZ") ? getenv("TZ") : "";

}  // namespace

// A won round of the monster rush counts as one of today's plays before the sync (the local
// count) and after it (the count the server keeps and sends back), so the activity window's plays
// left go down and stay down. The client's clock is the server's, so both see the same day.
TEST_F(WonWindow, AWonActivityRoundStaysCountedAfterItsSync)
{
    // The server writes the play's date in the zone this program started in, the driver's UTC
    // aside: the client reads it in that zone too, as one machine's client and server do.
    if (g_strStartingZone.empty()) unsetenv("TZ");
    else setenv("TZ", g_strStartingZone.c_str(), 1);
    tzset();
    d().setClock((int64_t)time(nullptr));
    d().player("\"Level\":40,\"PhysicalPower\":50");
    d().definitions("ActInstanceDefinition",
                    R"([{"ActInstanceDefinitionID":3,"ActInstanceType":3,"StaminaNeeded":10,"PlayTimes":3,)"
                    R"("OpenMonday":1,"OpenTuesday":1,"OpenWednesday":1,"OpenThursday":1,"OpenFriday":1,)"
                    R"("OpenSaturday":1,"OpenSunday":1}])");
    enterActivity({}, 31);
    CGuiSettleAccount* pWindow = open();
    std::vector<SC_InstanceSync_AwardData> awards;
    pWindow->setParamNeeded_ActIns(0, 0, 3, 3, 3, awards);
    settle();
    EXPECT_EQ(1, CUserData::shared()->getTotalTimesOfActInstance(3)) << "counted here";
    ASSERT_TRUE(d().pump());
    ASSERT_EQ(1, syncRequests());
    EXPECT_EQ(1, CUserData::shared()->getTotalTimesOfActInstance(3)) << "counted by the server";
    auto* pActivities = d().push(E_UIWND_Instance_ActIns);
    ASSERT_NE(nullptr, pActivities);
    EXPECT_EQ("2", WindowDriver::text(pActivities, "Text_3_Num_1"));
    EXPECT_EQ("3", WindowDriver::text(pActivities, "Text_3_Num_2"));
}

// A won activity shows bare numbers, writes the activity record with both awards, costs the
// activity's stamina and refreshes window 25 and the hub's stamina; awards of one activity award
// id share one card with the summed amount.
TEST_F(WonWindow, AWonActivityMergesItsCards)
{
    std::vector<SC_InstanceSync_AwardData> awards = {award(4, 16, 1, 7), award(3, 3, 2, 8), award(4, 16, 2, 7)};
    d().player("\"Level\":40,\"PhysicalPower\":50");
    d().definitions("ActInstanceDefinition",
                    R"([{"ActInstanceDefinitionID":2,"ActInstanceType":1,"StaminaNeeded":10,"PlayTimes":3}])");
    enterActivity();
    watchWindows({E_UIWND_Instance, E_UIWND_InstanceStage, E_UIWND_MainScene_V2, E_UIWND_Instance_ActIns});
    CGuiSettleAccount* pWindow = open();
    pWindow->setParamNeeded_ActIns(120, 30, 3, 3, 1, awards);
    EXPECT_EQ("30", WindowDriver::text(pWindow, "Text_Exp_Reward"));
    EXPECT_EQ("120", WindowDriver::text(pWindow, "Text_Gold_Reward"));
    settle();
    SC_ActInsSync_FightRecord record;
    ASSERT_TRUE(latestActRecord(record));
    EXPECT_EQ(1, record.Winer);
    EXPECT_EQ(0, record.StarsObtained);
    EXPECT_EQ(120, record.ObtainGolden);
    EXPECT_EQ(3u, record.AwardData.size()) << "the record keeps every award";
    EXPECT_EQ(1, CUserData::shared()->getTotalTimesOfActInstance(1));

    const auto& shown = pWindow->getAwardData();
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(7, shown[0].AwardID);
    EXPECT_EQ(3, shown[0].AwardAmount);
    EXPECT_EQ(8, shown[1].AwardID);
    EXPECT_EQ("3", WindowDriver::text(pWindow, "Text_Award1_Amount"));
    EXPECT_EQ("littlecard_frame_skill.png", WindowDriver::image(pWindow, "Textrue_Award1_Frame"));
    EXPECT_EQ("littlecard_frame_exp.png", WindowDriver::image(pWindow, "Textrue_Award2_Frame"));
    EXPECT_FALSE(WindowDriver::shown(pWindow, "Textrue_Award3_Bg"));
    EXPECT_EQ((std::vector<std::string>{"25:0", "17:1", "24:0"}), events()) << "the hub tells the map";
    EXPECT_EQ(40, stamina());
    ASSERT_TRUE(CUserInfo::shared()->loadData_UserInfo());
    EXPECT_EQ(40, stamina()) << "the player file holds the charged stamina";
    ASSERT_TRUE(d().pump());
    EXPECT_EQ(1, syncRequests());
}

// Stars: every slot shows the unlit star, the outer ones tilted; the earned stars light at 0,
// 1.0 and 1.5 s (frames 60 and 90, give or take the frame an action takes to start).
TEST_F(WonWindow, StarsLightInTurn)
{
    for (int nStars : {3, 1}) {
        SCOPED_TRACE(testing::Message() << nStars << " stars");
        d().manager()->clearAllUIWnd();
        d().step(1);
        enterStage("90101");
        CGuiSettleAccount* pWindow = open();
        std::vector<SC_InstanceSync_AwardData> none;
        pWindow->setParamNeeded_Instance(10, 5, nStars, 1, 1, kScene, 1, none);
        const float tilt[3] = {320, 0, 40};
        for (int i = 0; i < 3; ++i) {
            const std::string name = slot("Textrue_Star_%d", i + 1);
            EXPECT_EQ("StarM_Inactive.png", WindowDriver::image(pWindow, name.c_str()));
            EXPECT_FLOAT_EQ(tilt[i], WindowDriver::rotation(pWindow, name.c_str()));
        }
        ASSERT_TRUE(pWindow->getLightAnimation()) << "the light turns behind the stars";
        auto lit = [&] {
            std::string s;
            for (int i = 0; i < 3; ++i) s += pWindow->getStarEffect(i) ? "*" : ".";
            return s;
        };
        // An action started in a frame takes its first step in the next one.
        EXPECT_EQ("*..", lit());
        d().step(59);
        EXPECT_EQ("*..", lit());
        d().step(3);
        EXPECT_EQ(nStars == 3 ? "**." : "*..", lit());
        d().step(27);
        EXPECT_EQ(nStars == 3 ? "**." : "*..", lit());
        d().step(3);
        EXPECT_EQ(nStars == 3 ? "***" : "*..", lit());
    }

    // Closed before its later stars are due: they never light, and nothing reaches the window
    // after it has gone.
    d().manager()->clearAllUIWnd();
    d().step(1);
    enterStage("90101");
    CGuiSettleAccount* pWindow = open();
    std::vector<SC_InstanceSync_AwardData> none;
    pWindow->setParamNeeded_Instance(10, 5, 3, 1, 1, kScene, 1, none);
    d().step(10);
    d().manager()->popUIWnd(E_UIWND_SettleAccounts);
    d().step(120);
    EXPECT_EQ(nullptr, d().held(E_UIWND_SettleAccounts));
}

// Up to seven cards: a number only from 2 up, icons and frames by goods type, only the
// background for goods without a card (gold) or without a definition.
TEST_F(WonWindow, AwardCards)
{
    enterStage("90101");
    CGuiSettleAccount* pWindow = open();
    std::vector<SC_InstanceSync_AwardData> awards = {
        award(2, 1, 1),   award(12, 12, 2), award(3, 3, 5),  award(4, 16, 1),
        award(18, 18, 1), award(6, 0, 300), award(4, 999, 4), award(2, 1, 9),
    };
    pWindow->setParamNeeded_Instance(300, 30, 1, 1, 1, kScene, 1, awards);
    const struct
    {
        const char* amount;  // null: no number
        const char* icon;    // null: hidden
        const char* frame;
        bool piece;
    } cards[7] = {
        {nullptr, "fireicon.png", "littlecard_frame_piece.png", true},
        {"2", "woodicon.png", "littlecard_frame_piece.png", true},
        {"5", "lighticon.png", "littlecard_frame_exp.png", false},
        {nullptr, "darkicon.png", "littlecard_frame_skill.png", false},
        {nullptr, "watericon.png", "littlecard_frame_symbol.png", false},
        {"300", nullptr, nullptr, false},
        {"4", nullptr, nullptr, false},
    };
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(testing::Message() << "card " << n);
        const auto& c = cards[n - 1];
        EXPECT_TRUE(WindowDriver::shown(pWindow, slot("Textrue_Award%d_Bg", n).c_str()));
        EXPECT_EQ(c.amount != nullptr, WindowDriver::shown(pWindow, slot("Text_Award%d_Amount", n).c_str()));
        if (c.amount) { EXPECT_EQ(c.amount, WindowDriver::text(pWindow, slot("Text_Award%d_Amount", n).c_str())); }
        EXPECT_EQ(c.icon != nullptr, WindowDriver::shown(pWindow, slot("Textrue_Award%d_Icon", n).c_str()));
        if (c.icon) { EXPECT_EQ(c.icon, WindowDriver::image(pWindow, slot("Textrue_Award%d_Icon", n).c_str())); }
        EXPECT_EQ(c.frame != nullptr, WindowDriver::shown(pWindow, slot("Textrue_Award%d_Frame", n).c_str()));
        if (c.frame) { EXPECT_EQ(c.frame, WindowDriver::image(pWindow, slot("Textrue_Award%d_Frame", n).c_str())); }
        EXPECT_EQ(c.piece, WindowDriver::shown(pWindow, slot("Textrue_Award%d_Piece", n).c_str()));
        if (c.piece) { EXPECT_EQ("pieceicon.png", WindowDriver::image(pWindow, slot("Textrue_Award%d_Piece", n).c_str())); }
    }
    settle();
    SC_InstanceSync_FightRecord record;
    ASSERT_TRUE(latestInstanceRecord(record));
    EXPECT_EQ(8u, record.AwardData.size()) << "the record keeps all eight";
}

// Pressing a card opens the tip of its goods type with the goods id and the tip's place above
// the card; releasing closes it. Gold opens nothing, and nor does an empty slot.
TEST_F(WonWindow, CardTipsWhilePressed)
{
    enterStage("90101");
    CGuiSettleAccount* pWindow = open();
    std::vector<SC_InstanceSync_AwardData> awards = {award(4, 16, 1), award(6, 0, 300), award(2, 1, 2),
                                                     award(3, 3, 1), award(18, 18, 1)};
    pWindow->setParamNeeded_Instance(300, 30, 1, 1, 1, kScene, 1, awards);
    auto item = [&](int n) {
        return static_cast<KelvoUI::CUINode_SpriteButton*>(pWindow->getUINodeByName(slot("Button_Award%d", n).c_str()))
            ->getMenuItem();
    };
    const struct
    {
        int card;
        int tip;  // -1: none
    } rows[] = {{1, E_UIWND_CommonSkillTip}, {2, -1}, {3, E_UIWND_CommonPieceTip}, {4, E_UIWND_CommonExpTip},
                {5, E_UIWND_CommonNormalTip}, {6, -1}};
    const int tips[] = {E_UIWND_CommonSkillTip, E_UIWND_CommonPieceTip, E_UIWND_CommonExpTip,
                        E_UIWND_CommonNormalTip};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "card " << r.card);
        item(r.card)->selected();
        d().step(1);
        for (int tip : tips) EXPECT_EQ(tip == r.tip, d().isOpen((E_UIWindowId)tip)) << "window " << tip;
        item(r.card)->unselected();
        d().step(1);
        for (int tip : tips) EXPECT_FALSE(d().isOpen((E_UIWindowId)tip)) << "window " << tip;
    }

    // The skill tip names the skill and stands where the four floats put it: above the card,
    // centred on it, anchored at its bottom middle.
    item(1)->selected();
    d().step(1);
    CUIWindow* pTip = d().held(E_UIWND_CommonSkillTip);
    ASSERT_TRUE(pTip);
    EXPECT_EQ("Mend", WindowDriver::text(pTip, "Text_Card_Name"));
    KelvoUI::CUINode* pButton = pWindow->getUINodeByName("Button_Award1");
    const SC_NodePosInUI pos = CGuiHelper::getTipWindowPos(pButton, 1);
    EXPECT_FLOAT_EQ(0.5f, pos.fAnchorX);
    EXPECT_FLOAT_EQ(0.0f, pos.fAnchorY);
    KelvoUI::CUINode* pFrame = pTip->getUINodeByName("Custom_Wnd_Frame");
    cocos2d::CCNode* pParent = cocos2d::CCNode::create();
    pParent->setContentSize(pFrame->getParent()->getContentSize());
    cocos2d::CCNode* pModel = cocos2d::CCNode::create();
    pModel->setContentSize(pFrame->getContentSize());
    pParent->addChild(pModel);
    CGuiHelper::nodeAdaptToParent(pModel, &pos);
    EXPECT_FLOAT_EQ(pModel->getPositionX(), pFrame->getPositionX());
    EXPECT_FLOAT_EQ(pModel->getPositionY(), pFrame->getPositionY());
    item(1)->unselected();
    d().step(1);
}

// The hint: one note for the player's level, or the hint background hidden when none
// qualifies.
TEST_F(WonWindow, TheHint)
{
    d().definitions("GUTips", R"([{"GUTipsID":1,"UserLevel":20,"Message":"Later"},
                                  {"GUTipsID":2,"UserLevel":12,"Message":"Now"}])");
    enterStage("90101");
    CGuiSettleAccount* pWindow = open();
    std::vector<SC_InstanceSync_AwardData> none;
    pWindow->setParamNeeded_Instance(10, 5, 1, 1, 1, kScene, 1, none);
    auto* pPad = pWindow->getUINodeAs<KelvoUI::CUINode_FloatPad>("FloatPad_TipsContent");
    ASSERT_TRUE(pPad && pPad->getFloatLayer());
    EXPECT_EQ("Now", pPad->getFloatLayer()->getNoteText());
    EXPECT_TRUE(WindowDriver::shown(pWindow, "Textrue_TipsBg"));

    d().manager()->clearAllUIWnd();
    d().step(1);
    d().player("\"Level\":3");
    enterStage("90101");
    pWindow = open();
    pWindow->setParamNeeded_Instance(10, 5, 1, 1, 1, kScene, 1, none);
    EXPECT_FALSE(WindowDriver::shown(pWindow, "Textrue_TipsBg"));
}

// What the sync's reply does to the open window: a refused single record shows "Text_Invalid";
// a level-up opens window 13 on the next frame and resets the flag.
TEST_F(WonWindow, SyncReplies)
{
    useServerVariant("sync-refuse-single", "syncUserInstancePassedAwardData");
    enterStage("90101");
    CGuiSettleAccount* pWindow = open();
    EXPECT_FALSE(WindowDriver::shown(pWindow, "Text_Invalid"));
    std::vector<SC_InstanceSync_AwardData> none;
    pWindow->setParamNeeded_Instance(10, 5, 1, 1, 1, kScene, 1, none);
    d().step(2);  // the sync is tried on the window's next frame
    ASSERT_TRUE(d().pump());
    EXPECT_TRUE(WindowDriver::shown(pWindow, "Text_Invalid"));
    EXPECT_FALSE(d().isOpen(E_UIWND_UserLevelUp));

    d().manager()->clearAllUIWnd();
    d().step(1);
    useServerVariant("sync-level-up", "syncUserInstancePassedAwardData");
    enterStage("90101");
    pWindow = open();
    pWindow->setParamNeeded_Instance(10, 5, 1, 1, 1, kScene, 1, none);
    d().step(2);
    ASSERT_TRUE(d().pump(300));
    EXPECT_FALSE(WindowDriver::shown(pWindow, "Text_Invalid"));
    EXPECT_TRUE(d().isOpen(E_UIWND_UserLevelUp));
    EXPECT_EQ(-1, pool()->getLevelUpgradeFlag());
    EXPECT_EQ(1u, d().openedWith(E_UIWND_UserLevelUp).size());
}

// A sync reply the window cannot take shows nothing of itself: neither one refused for a level it
// cannot hold nor one whose save failed opens the level-up window or marks the battle invalid;
// the record waits to be sent again, and the player is told so.
TEST_F(WonWindow, ASyncReplyNotKeptShowsNoLevelUp)
{
    const struct
    {
        const char* what;
        const char* reply;
        windowkit::WriteFault fault;
        const char* prompt;
    } cases[] = {
        {"a level the record cannot hold", R"({"code":1,"errMsg":"","info":{"TNUser":{"Level":0,"LevelUpgradeFlag":1}}})",
         windowkit::WriteFault::None, "Sync_Waiting"},
        {"the player record not saved", R"({"code":1,"errMsg":"","info":{"TNUser":{"Level":13,"LevelUpgradeFlag":1}}})",
         windowkit::WriteFault::PlayerFile, "Sync_Waiting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d().manager()->clearAllUIWnd();
        d().step(1);
        for (const std::string& name : pool()->getSetFileIDs(false)) pool()->removeRecord(name.c_str());
        d().serverFixture("syncUserInstancePassedAwardData", c.reply);
        enterStage("90101");
        CGuiSettleAccount* pWindow = open();
        std::vector<SC_InstanceSync_AwardData> none;
        pWindow->setParamNeeded_Instance(10, 5, 1, 1, 1, kScene, 1, none);
        const std::size_t nPrompts = d().prompts().size();
        windowkit::makeWritesFail(c.fault, KelvoDB::TblUserData_TNStorage);
        d().step(2);
        ASSERT_TRUE(d().pump());
        d().step(2);
        windowkit::makeWritesFail(windowkit::WriteFault::None, KelvoDB::TblUserData_TNStorage);
        EXPECT_FALSE(d().isOpen(E_UIWND_UserLevelUp));
        EXPECT_EQ(-1, pool()->getLevelUpgradeFlag());
        EXPECT_FALSE(WindowDriver::shown(pWindow, "Text_Invalid"));
        EXPECT_EQ(12, CUserInfo::shared()->m_pUserInfo->m_nLevel);
        EXPECT_EQ(1, pool()->getRecordNum(false)) << "the record waits";
        std::string strPrompts;
        for (std::size_t i = nPrompts; i < d().prompts().size(); ++i) strPrompts += d().prompts()[i].text;
        EXPECT_EQ(c.prompt, strPrompts);
    }
}

// A flag already set opens the level-up window on the first frame.
TEST_F(WonWindow, APendingLevelUpOpensAtOnce)
{
    pool()->setLevelUpgradeFlag(2);
    open();
    EXPECT_FALSE(d().isOpen(E_UIWND_UserLevelUp));
    d().step(1);
    EXPECT_TRUE(d().isOpen(E_UIWND_UserLevelUp));
    EXPECT_EQ(-1, pool()->getLevelUpgradeFlag());
    pool()->setLevelUpgradeFlag(0);
    d().step(2);
    EXPECT_EQ(0, pool()->getLevelUpgradeFlag()) << "0 is no level-up";
}

// Leaving tries the moment-2 sync, closes the stage window, returns to the run state and closes
// window 40.
TEST_F(WonWindow, Leaving)
{
    d().push(E_UIWND_InstanceStage);
    enterStage("90101");
    enterStage("90101");
    CGuiSettleAccount* pWindow = open();
    std::vector<SC_InstanceSync_AwardData> none;
    pWindow->setParamNeeded_Instance(10, 5, 1, 1, 1, kScene, 1, none);
    ASSERT_TRUE(d().pump());
    EXPECT_EQ(0, syncRequests()) << "two pending records wait for moment 2";
    const int nClicks = d().effects("sfxBtnCommon01");
    d().tap(pWindow, "Button_Forward");
    EXPECT_EQ(eGameState_Run, CGameStateManager::shared()->getCurrentGameStateType());
    EXPECT_EQ(nClicks + 1, d().effects("sfxBtnCommon01"));
    ASSERT_TRUE(d().pump());
    EXPECT_FALSE(d().isOpen(E_UIWND_SettleAccounts));
    EXPECT_FALSE(d().isOpen(E_UIWND_InstanceStage));
    EXPECT_EQ(1, syncRequests());
}

// Without an entry the window shows the player card only, writes nothing and its forward button
// syncs nothing; an entry without a pending record still shows and names the family in a log
// line; an unknown stage charges nothing and counts no pass.
TEST_F(WonWindow, MissingEntryRecordOrStage)
{
    enterStage("90101");
    CGuiSettleAccount* pWindow = open();
    EXPECT_EQ("Lv.12", WindowDriver::text(pWindow, "Text_Level"));
    d().tap(pWindow, "Button_Forward");
    ASSERT_TRUE(d().pump());
    SC_InstanceSync_FightRecord record;
    ASSERT_TRUE(latestInstanceRecord(record));
    EXPECT_EQ(2, record.Winer);
    EXPECT_EQ(0, syncRequests());

    for (const std::string& id : pool()->getSetFileIDs(false)) pool()->removeRecord(id.c_str());
    CGameStateManager::shared()->changeToGameState(eGameState_Fight);
    pWindow = open();
    std::vector<SC_InstanceSync_AwardData> awards = {award(4, 16, 2)};
    pWindow->setParamNeeded_Instance(10, 5, 3, 1, 1, kScene, 8, awards);
    d().step(2);
    EXPECT_EQ(1, d().logLines("CGuiSettleAccount::setParamNeeded_Instance: the instance battle record"));
    EXPECT_EQ("+10", WindowDriver::text(pWindow, "Text_Gold_Reward"));
    EXPECT_TRUE(WindowDriver::shown(pWindow, "Textrue_Award1_Bg"));
    EXPECT_EQ(50, stamina());
    EXPECT_TRUE(CUserData::shared()->m_mapTMP_TNInstanceRecord.empty()) << "no pass counted";
    EXPECT_TRUE(pool()->getSetFileIDs(false).empty());
}

// The after-battle sync of a won stage (+120 gold). One that did not go through (a reply the
// device cannot read, one lost on the way, a refusal) keeps its record, and since the result window
// has shown the award, the player reads that the battle waits to be sent. It holds nothing: the
// device is not behind and paid requests go. The record sent again is answered again: a server
// that paid the win at the first sync pays nothing more and the device gets its 15,520 gold.
TEST_F(WonWindow, ASyncIsMarkedUntilKeptAndOneThatDidNotGoThroughSaysTheWinWaits)
{
    const struct
    {
        const char* what;
        const char* mode;  // the server's misbehaviour, or null for its refusal
        bool bPaid;        // the server paid the battle
        bool bKept;        // the device took the reply in
    } cases[] = {
        {"a reply that comes late", "delay", true, true},
        {"a reply that is no JSON", "garbage", true, false},
        {"a reply lost on the way", "drop", true, false},
        {"a refusal", nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d().manager()->clearAllUIWnd();
        d().step(1);
        for (const std::string& name : pool()->getSetFileIDs(false)) pool()->removeRecord(name.c_str());
        // The server's player as its data has him, and the device as the server.
        ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(""));
        d().player("\"Level\":12,\"PhysicalPower\":50");
        ASSERT_EQ(std::make_pair(85, 15400), windowkit::serverPurse(d()));
        const int nSyncs = syncRequests();
        if (c.mode) {
            ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("syncUserInstancePassedAwardData", c.mode, 1, 300));
        } else {
            d().serverFixture("syncUserInstancePassedAwardData", R"({"code":0,"errMsg":"busy","info":{}})");
        }
        // A stage of the server's scenes, so that it pays the win.
        enterStage("101-1");
        CGuiSettleAccount* pWindow = open();
        std::vector<SC_InstanceSync_AwardData> none;
        pWindow->setParamNeeded_Instance(120, 5, 1, 1, 1, kScene, 1, none);
        EXPECT_EQ("+120", WindowDriver::text(pWindow, "Text_Gold_Reward"));
        const std::size_t nPrompts = d().prompts().size();
        // The window's logic alone up to the sync it tries once its files are kept: no frame has
        // delivered a reply, so the sync is still out, however fast the server answered.
        settle();
        ASSERT_TRUE(pool()->isBusy()) << "the sync was sent";
        // The record itself waits for the reply: no catch-up mark is needed.
        EXPECT_FALSE(CHttpEngine::isReplyOutstandingMarked());
        ASSERT_TRUE(d().stepUntil([this]() { return !pool()->isBusy(); }, "the sync's reply handled"));
        ASSERT_TRUE(d().pump());
        d().step(2);
        EXPECT_EQ(nSyncs + 1, syncRequests());
        std::string strPrompts;
        for (std::size_t i = nPrompts; i < d().prompts().size(); ++i) strPrompts += d().prompts()[i].text;
        const int nServerGold = windowkit::serverPurse(d()).second;
        EXPECT_EQ(c.bPaid ? 15520 : 15400, nServerGold);
        if (c.bKept) {
            EXPECT_EQ("", strPrompts);
            EXPECT_EQ(0, pool()->getRecordNum(false));
            EXPECT_EQ(15520, windowkit::devicePurse().second);
            EXPECT_FALSE(CHttpEngine::isReplyOutstandingMarked());
            continue;
        }
        EXPECT_EQ("Sync_Waiting", strPrompts);
        EXPECT_EQ(1, pool()->getRecordNum(false)) << "the record waits";
        EXPECT_EQ(15400, windowkit::devicePurse().second);
        EXPECT_FALSE(CReplyCatchUp::isBehind()) << "a waiting record holds nothing";
        EXPECT_FALSE(CUIWindow::arePaidRequestsHeld());
        EXPECT_FALSE(CHttpEngine::isReplyOutstandingMarked());
        // The next sync sends the record again and keeps its answer.
        ASSERT_TRUE(gameserver::GameServer::shared().clearSwitches());
        ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(""));
        pool()->syncRecord();
        ASSERT_TRUE(d().pump());
        EXPECT_EQ(nSyncs + 2, syncRequests());
        EXPECT_EQ(0, pool()->getRecordNum(false));
        EXPECT_EQ(15520, windowkit::serverPurse(d()).second) << "the win is paid once";
        EXPECT_EQ(15520, windowkit::devicePurse().second);
    }
}
