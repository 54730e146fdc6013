// The fight state on the headless window framework: the level start, the sub-state machine from
// the sub-states that need no board turn, the ending in windows 40 and 41, pausing and leaving.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/FightLevelConfig.h"
#include "Game/FightLevelPearl.h"
#include "Game/FightLevelPearlPanel.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_Fight.h"
#include "Game/GuiGameSurrender.h"
#include "Game/PZMissileManager.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Battle/GuiBattleAwardCard.h"
#include "UIWindow/Battle/GuiSettleAccounts.h"
#include "UIWindow/Battle/GuiSettleAccountsFailed.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "WindowDriver.h"
#include "local/KVFileAccess.h"
#include "analytics/AnalyticsService.h"
#include "director/CCDirector.h"
#include "label_nodes/CCLabelPictures.h"
#include "modules/UIWidget/UIFloatLayer.h"
#include "modules/UIWidget/UINode_FloatPad.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UITextFieldTTF.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/string/CCMultiStringParser.h"
#include "platform/CCFileUtils.h"
#include "scene/CCNode.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using windowkit::WindowDriver;

namespace {

// Hero 9001 (light) and 9002 (fire): flat stats at every level.
const char* const kHeroes = R"([
 {"HeroDefinitionID":9001,"HeroName":"Orrin","Porperty":4,"MinLevel":1,"MaxLevel":40,"BaseHP":1000,"HPStep":0,
  "BaseAttackPower":200,"AttackPowerStep":0,"BaseRestoreHP":80,"RestoreHPStep":0,"BaseDefensePower":50,
  "DefensePowerStep":0,"MinStars":2,"BulletFlyingTime":9,"BulletDefinitionID":2,"ShootPointX":90,"ShootPointY":70},
 {"HeroDefinitionID":9002,"HeroName":"Wenna","Porperty":2,"MinLevel":1,"MaxLevel":40,"BaseHP":600,"HPStep":0,
  "BaseAttackPower":100,"AttackPowerStep":0,"BaseRestoreHP":40,"RestoreHPStep":0,"BaseDefensePower":20,
  "DefensePowerStep":0,"MinStars":1}])";

// Scene 4 plays at AI level 3, scene 5 at 2.
const char* const kScenes = R"([
 {"TNWorldMapID":1,"TNInstanceSceneID":4,"InstanceType":1,"BossIntelligence":3},
 {"TNWorldMapID":1,"TNInstanceSceneID":5,"InstanceType":1,"BossIntelligence":2}])";

// A boss stage of the scene and stage number with the members' heroes at positions 1, 3, ...
std::string bossStage(int nScene, int nStage, const std::vector<int>& heroes)
{
    std::string members;
    for (size_t i = 0; i < heroes.size(); ++i) {
        members += std::string(i ? "," : "") + R"({"HeroDefinitionID":)" + std::to_string(heroes[i]) +
                   R"(,"HeroLevel":1,"Position":)" + std::to_string(2 * i + 1) + "}";
    }
    const std::string id = std::to_string(nScene) + "-" + std::to_string(nStage);
    return R"({"attackBoss":[{"TNInstance":{"TNInstanceID":")" + id + R"(","TNInstanceSceneID":)" +
           std::to_string(nScene) + R"(,"InstanceNum":)" + std::to_string(nStage) +
           R"(},"TNInstanceAward":[],"TNAttackBoss":{"FireBeadProb":1,"WaterBeadProb":1,"WoodBeadProb":1,
           "LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1},"TNBossTeamMember":[)" +
           members + "]}],\"attackZQ\":[]}";
}

class FightStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d.definitions("HeroDefinition", kHeroes);
        d.definitions("TNInstanceScene", kScenes);
        addStage(bossStage(4, 2, {9001, 9002}));
        CAnalyticsService::reset();
        m_pFight = CGameState_Fight::shared();
        m_pFight->setInstanceType(1);
        setLeftTeam({1000, 1000, 1000});
    }
    void TearDown() override
    {
        // The manager owns the fight once it has registered it.
        if (CGameStateManager::hasShared()) {
            CGameStateManager::purgeShared();
        } else {
            CGameState_Fight::purgeShared();
        }
        CInstanceSyncData::purgeShared();
        PZMissileManager::purgeSharedManager();
        CAnalyticsService::reset();
        cocos2d::CCDirector::sharedDirector()->resume();
    }

    static void addStage(const std::string& text)
    {
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(text.c_str());
        ASSERT_TRUE(pEngine) << text;
        EXPECT_GT(CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()), 0);
    }
    // The player's members at positions 1, 2, ... with the hit points (0 leaves the position
    // empty); fire heroes with attack 300 and recovery 90, without a figure.
    void setLeftTeam(const std::vector<int>& hp)
    {
        SC_CombatTeam& team = m_pFight->getCombatTeam();
        team = SC_CombatTeam();
        for (size_t i = 0; i < hp.size(); ++i) {
            if (hp[i] <= 0) continue;
            SC_CombatTeamMember m;
            m.Position = (int)i + 1;
            m.HP = hp[i];
            m.Attack = 300;
            m.Restore = 90;
            m.Porperty = 2;
            m.HeroName = "Tamsin";
            m.BulletFlyingTime = 9;
            m.BulletDefinitionID = 2;
            team.Members.push_back(m);
        }
    }
    GameRole* left(int slot) { return m_pFight->getTeamLeft()->getGameRole(slot); }
    GameRole* right(int slot) { return m_pFight->getTeamRight()->getGameRole(slot); }
    void frames(float seconds)
    {
        for (int i = 0; i < (int)(seconds * 60 + 0.5f); ++i) m_pFight->update(1.0f / 60);
    }
    std::string board() const
    {
        std::string out;
        for (int i = 0; i < 30; ++i) out += char('0' + m_pFight->getPanel()->getPearl(i)->getColor());
        return out;
    }
    // The newest battle record of the family, read as the pool reads it; false when none reads.
    static bool latestInstanceRecord(SC_InstanceSync_FightRecord& record)
    {
        return readLatest(false, [&record](const char* szText) {
            return CInstanceSyncData::shared()->parseJson_fromJsonFile_Instance(szText, record);
        });
    }
    static bool latestActRecord(SC_ActInsSync_FightRecord& record)
    {
        return readLatest(true, [&record](const char* szText) {
            return CInstanceSyncData::shared()->parseJson_fromJsonFile_ActIns(szText, record);
        });
    }
    template <class Parse>
    static bool readLatest(bool bActIns, Parse parse)
    {
        const std::string id = CInstanceSyncData::shared()->getLastestFileID(bActIns);
        char* pData = nullptr;
        long nSize = 0;
        if (!KelvoDB::CKVFileAccess::readFile(KelvoDB::LDBT_InstanceSyncData, id.c_str(), &pData, &nSize)) return false;
        const std::string text(pData, (size_t)nSize);
        delete[] pData;
        return parse(text.c_str());
    }
    static std::vector<int> range(int from, int to)
    {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
    static std::vector<int> join(std::vector<int> a, const std::vector<int>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    WindowDriver d;
    CGameState_Fight* m_pFight = nullptr;
};

}  // namespace

// The drag limit follows the player record's drag time from 6 s on.
TEST_F(FightStateTest, DragLimitFromThePlayerRecord)
{
    const struct
    {
        int moveDuration;  // -1: no player record
        float limit;
    } rows[] = {{5, 5.0f}, {6, 6.0f}, {9, 9.0f}, {-1, 5.0f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "MoveDuration " << r.moveDuration);
        if (r.moveDuration < 0) d.noPlayer();
        else d.player("\"MoveDuration\":" + std::to_string(r.moveDuration));
        ASSERT_TRUE(m_pFight->loadLevel(4, 2));
        EXPECT_FLOAT_EQ(r.limit, m_pFight->getDragLimit());
    }
}

// A stage start: both teams, the board, the counters, the AI level, then sub-state 7.
TEST_F(FightStateTest, TheLevelStart)
{
    // Enemy slots 0 and 2 hold heroes; slot 1 stays empty and its HP bar hidden.
    cocos2d::CCNode* pBars[5];
    for (int i = 0; i < 5; ++i) {
        pBars[i] = cocos2d::CCNode::create();
        pBars[i]->retain();
        right(i)->setHPTexRoot(pBars[i]);
    }
    ASSERT_TRUE(m_pFight->loadLevel(4, 2));
    EXPECT_EQ(3, m_pFight->getAILevel());
    EXPECT_EQ(4, m_pFight->getSceneID());
    EXPECT_EQ(2, m_pFight->getStageID());
    EXPECT_EQ(1, m_pFight->getCurRound());
    EXPECT_EQ(0, m_pFight->getGuideMode());
    EXPECT_EQ(7, m_pFight->getSubState());
    EXPECT_EQ(std::vector<int>{7}, m_pFight->getSubStateTrace());

    const std::vector<bool> valid = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "enemy slot " << i);
        EXPECT_EQ(valid[i], right(i)->isValid());
        EXPECT_EQ(valid[i], pBars[i]->isVisible());
        EXPECT_EQ(1, right(i)->getSide());
        EXPECT_EQ(m_pFight->getPanel(), right(i)->getGamePearlPanel());
        EXPECT_EQ(&m_pFight->getLevelData().m_comboInfo, right(i)->getComboInfo());
        EXPECT_EQ(0, left(i)->getSide());
        EXPECT_EQ(i < 3, left(i)->isValid());
        pBars[i]->release();
    }
    EXPECT_EQ("Orrin", right(0)->getRoleData().HeroName);
    EXPECT_EQ(1000, right(0)->getHP());
    EXPECT_EQ(2, right(0)->getRoleData().Stars);
    EXPECT_EQ(90, right(0)->getRoleData().ShootPointX);
    EXPECT_EQ("Wenna", right(2)->getRoleData().HeroName);

    // The board: no three in a line, every pearl normal with factor 1.
    const std::string cells = board();
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(testing::Message() << "cell " << i);
        FightLevelPearl* pPearl = m_pFight->getPanel()->getPearl(i);
        EXPECT_EQ(0, pPearl->getState());
        EXPECT_FLOAT_EQ(1.0f, pPearl->getEnhanceFactor());
        EXPECT_GE(cells[i], '1');
        EXPECT_LE(cells[i], '6');
        const int col = i % 6;
        const int row = i / 6;
        if (col <= 3) {
            EXPECT_FALSE(cells[i] == cells[i + 1] && cells[i] == cells[i + 2]);
        }
        if (row <= 2) {
            EXPECT_FALSE(cells[i] == cells[i + 6] && cells[i] == cells[i + 12]);
        }
    }

    // The AI level follows each stage's scene.
    addStage(bossStage(5, 1, {9002}));
    ASSERT_TRUE(m_pFight->loadLevel(5, 1));
    EXPECT_EQ(2, m_pFight->getAILevel());
}

// A stage the instance data does not have starts nothing and changes nothing.
TEST_F(FightStateTest, AnUnknownStageChangesNothing)
{
    ASSERT_TRUE(m_pFight->loadLevel(4, 2));
    m_pFight->changeSubState(2);
    const std::string before = board();
    for (const auto& stage : std::vector<std::pair<int, int>>{{4, 3}, {99, 1}}) {
        EXPECT_FALSE(m_pFight->loadLevel(stage.first, stage.second));
    }
    EXPECT_FALSE(m_pFight->loadSCActLevel(21, 1));
    EXPECT_EQ(before, board());
    EXPECT_EQ(2, m_pFight->getSubState());
    EXPECT_EQ(4, m_pFight->getSceneID());
    EXPECT_TRUE(right(0)->isValid());
    EXPECT_TRUE(right(2)->isValid());
    EXPECT_EQ(3, m_pFight->getTeamLeft()->getRoleCount());
    EXPECT_EQ(1, d.logLines("CGameState_Fight::loadLevel: no fight level for scene 99, instance 1"));
}

// A boss slot whose hero definition is missing is left empty, with a log line; the level starts.
TEST_F(FightStateTest, AMissingHeroDefinitionLeavesItsSlotEmpty)
{
    addStage(bossStage(5, 3, {9001, 9404}));
    ASSERT_TRUE(m_pFight->loadLevel(5, 3));
    EXPECT_TRUE(right(0)->isValid());
    EXPECT_FALSE(right(2)->isValid());
    EXPECT_EQ(1, d.logLines("hero definition 9404 of enemy slot 2 is missing"));
    EXPECT_EQ(7, m_pFight->getSubState());
}

// An activity level plays at the last stage's AI level but names no stage: its end reports no
// mission of the last dungeon stage.
TEST_F(FightStateTest, AnActivityLevelReportsNoStage)
{
    const std::string reply = R"({"code":1,"errMsg":"","info":{"attackBoss":[{"ActAttackBossDefinition":[
        {"ActDiffDefinitionID":21,"WhichWeek":1,"FireBeadProb":1,"WaterBeadProb":1,"WoodBeadProb":1,"LightBeadProb":1,
         "DarkBeadProb":1,"HeartBeadProb":1,"ActBossTeamDefinition":[{"HeroDefinitionID":9002,"HeroLevel":1,
         "Position":1}]}]}]}})";
    ASSERT_TRUE(CInstanceData::shared()->parseActInsJsonData(const_cast<char*>(reply.c_str())));
    d.player();
    ASSERT_TRUE(m_pFight->loadLevel(4, 2));
    m_pFight->setInstanceType(3);
    m_pFight->setAwardGold(40);
    m_pFight->setAwardExp(12);
    ASSERT_TRUE(CInstanceSyncData::shared()->saveRecordBeforeBattle_ActIns(21, 1, 0, 0));
    ASSERT_TRUE(m_pFight->loadSCActLevel(21, 1));
    EXPECT_EQ(-1, m_pFight->getSceneID());
    EXPECT_EQ(-1, m_pFight->getStageID());
    EXPECT_EQ(3, m_pFight->getAILevel());
    EXPECT_EQ("Wenna", right(0)->getRoleData().HeroName);

    right(0)->addSimHP(-100000);
    m_pFight->changeSubState(32);
    frames(3.05f);
    EXPECT_EQ(26, m_pFight->getSubState());
    EXPECT_TRUE(CAnalyticsService::shared()->calls().empty());
    auto* pWon = dynamic_cast<CGuiSettleAccount*>(d.held(E_UIWND_SettleAccounts));
    ASSERT_TRUE(pWon);
    EXPECT_EQ(3, pWon->getInstanceType());
    EXPECT_EQ(1, pWon->getStageKind());
    // The window writes the record in its next frame's logic: that logic alone, before a reply to
    // its sync could land and take the record.
    d.step(1);
    d.manager()->update(1.0f / 60);
    SC_ActInsSync_FightRecord record;
    ASSERT_TRUE(latestActRecord(record));
    EXPECT_EQ(1, record.Winer);
    EXPECT_EQ(40, record.ObtainGolden);
}

// A player team without a living role loses at once: the banner of round 1 never shows.
TEST_F(FightStateTest, NoLivingHeroLosesAtOnce)
{
    setLeftTeam({});
    ASSERT_TRUE(m_pFight->loadLevel(4, 2));
    EXPECT_EQ((std::vector<int>{7, 23}), m_pFight->getSubStateTrace());
    EXPECT_EQ(GRS_Idle, right(0)->getState());
    frames(2.9f);
    EXPECT_EQ(23, m_pFight->getSubState());
    frames(0.15f);
    EXPECT_EQ(24, m_pFight->getSubState());
    EXPECT_TRUE(d.isOpen(E_UIWND_SettleAccountsFail));
    auto* pLost = dynamic_cast<CGuiSettleAccountFailed*>(d.held(E_UIWND_SettleAccountsFail));
    ASSERT_TRUE(pLost);
    EXPECT_EQ(1, pLost->getInstanceType());
    EXPECT_EQ(1, pLost->getStageKind());
    EXPECT_EQ(1, d.logLines("CGuiSettleAccountFailed::setParamNeeded_Instance")) << "no record was entered";
    EXPECT_EQ(std::vector<std::string>{"Mission::onFailed 4-2 "}, CAnalyticsService::shared()->calls());

    // The state stays there: no events, no updates of the roles.
    frames(1.0f);
    EXPECT_EQ(24, m_pFight->getSubState());
}

// From the heart heal to the end of the player's actions, with the enemy already beaten: the
// won battle's stars count the dead heroes.
TEST_F(FightStateTest, WonBattleAndItsStars)
{
    d.player();
    for (int dead : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << dead << " dead heroes");
        d.manager()->clearAllUIWnd();
        ASSERT_TRUE(CInstanceSyncData::shared()->saveRecordBeforeBattle_Instance("4-2", 0, 0, 0));
        ASSERT_TRUE(m_pFight->loadLevel(4, 2));
        m_pFight->setAwardGold(70);
        m_pFight->setAwardExp(9);
        for (int i = 0; i < 5; ++i) right(i)->addSimHP(-100000);
        for (int i = 0; i < dead; ++i) left(i)->addSimHP(-100000);
        // The last hero heals from hearts.
        left(2)->addHP(-500, 0, 0);
        left(2)->getRoleData().HealValue = 100;
        m_pFight->clearSubStateTrace();

        m_pFight->changeSubState(5);
        EXPECT_EQ(std::vector<int>{5}, m_pFight->getSubStateTrace());
        EXPECT_EQ(600, left(2)->getHP());
        frames(0.82f);
        EXPECT_EQ(join({5, 17, 19}, join(range(27, 32), {25})), m_pFight->getSubStateTrace());
        frames(3.05f);
        EXPECT_EQ(26, m_pFight->getSubState());
        auto* pWon = dynamic_cast<CGuiSettleAccount*>(d.held(E_UIWND_SettleAccounts));
        ASSERT_TRUE(pWon);
        EXPECT_EQ(1, pWon->getInstanceType());
        EXPECT_EQ(1, pWon->getStageKind());
        d.step(1);
        d.manager()->update(1.0f / 60);  // the window's next frame's logic, as above
        SC_InstanceSync_FightRecord record;
        ASSERT_TRUE(latestInstanceRecord(record));
        EXPECT_EQ(1, record.Winer);
        EXPECT_EQ(3 - dead, record.StarsObtained);
        EXPECT_EQ(70, record.ObtainGolden);
        const std::vector<std::string>& calls = CAnalyticsService::shared()->calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ("Mission::onCompleted 4-2", calls.back());
    }
}

// The win showing loads the won window's images ahead, one a frame, so that they are all in the
// caches before the window opens; leaving the fight during the showing drops what is left.
TEST_F(FightStateTest, TheWinShowingLoadsTheWonWindowAhead)
{
    const std::vector<std::string> images = CGuiSettleAccount::imagesOnOpen();
    ASSERT_GT(images.size(), 5u) << "the window's layout names its images";
    EXPECT_NE(images.end(), std::find(images.begin(), images.end(), "StarM_Inactive.png"));
    EXPECT_EQ(4u, CGuiSettleAccount::skeletonsOnOpen().size());
    const std::vector<std::string> texts = CGuiSettleAccount::textsOnOpen();
    EXPECT_EQ(2u, texts.size()) << "the title and the button's label have rims";
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Text_Title"));
    // A player of level 12, and the hints the window draws one from.
    d.definitions("GUTips", R"([{"GUTipsID":1,"UserLevel":1,"Message":"Drag a pearl to line up three."},
        {"GUTipsID":2,"UserLevel":12,"Message":"Longer combos raise your attack."}])");
    CUserInfo::shared()->m_pUserInfo.reset(new SC_UserInfo);
    CUserInfo::shared()->m_pUserInfo->m_nLevel = 12;
    for (bool bLeave : {false, true}) {
        SCOPED_TRACE(bLeave ? "left during the showing" : "showing to its end");
        d.manager()->clearAllUIWnd();
        cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        ASSERT_TRUE(m_pFight->loadLevel(4, 2));
        for (int i = 0; i < 5; ++i) right(i)->addSimHP(-100000);
        m_pFight->changeSubState(5);
        for (int i = 0; i < 120 && m_pFight->getSubState() != 25; ++i) frames(1.0f / 60);
        ASSERT_EQ(25, m_pFight->getSubState());
        cocos2d::dropKeptLabelPictures();
        KelvoUI::UIFloatLayer::dropKeptNotes();
        KelvoHelper::CCMultiStringParser::sharedParser()->resetGlyphCacheForTest();
        // The award cards' images join the window's own.
        std::vector<std::string> shown = images;
        for (const SC_InstanceSync_AwardData& award : m_pFight->getAwardData())
            ns_BattleResult::addAwardCardImages(award.GoodsType, award.GoodsID, shown);
        EXPECT_EQ(shown.size() + 2 + texts.size() + 1, m_pFight->getWonWarmUpsPending())
            << "the images, the two skeletons, the texts and the panel";
        frames(1.0f / 60);
        EXPECT_EQ(shown.size() + 1 + texts.size() + 1, m_pFight->getWonWarmUpsPending()) << "one a frame";
        if (bLeave) {
            m_pFight->onExit();
            EXPECT_EQ(0u, m_pFight->getWonWarmUpsPending());
            continue;
        }
        frames(2.0f);
        ASSERT_EQ(25, m_pFight->getSubState());
        EXPECT_FALSE(d.isOpen(E_UIWND_SettleAccounts));
        EXPECT_EQ(0u, m_pFight->getWonWarmUpsPending());
        for (const std::string& image : shown) {
            EXPECT_TRUE(cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->findSpriteFrame(image.c_str()))
                << image;
        }
        EXPECT_EQ(texts.size(), cocos2d::keptLabelPictureCount());
        EXPECT_EQ(1u, KelvoUI::UIFloatLayer::keptNoteCount()) << "the hint the window will draw, made ahead";
        const size_t nMeasured = KelvoHelper::CCMultiStringParser::sharedParser()->glyphCacheSizeForTest();
        frames(1.1f);
        EXPECT_EQ(26, m_pFight->getSubState());
        EXPECT_TRUE(d.isOpen(E_UIWND_SettleAccounts));
        // The hint it drew was measured with the others the player's level may draw.
        auto* pTips = dynamic_cast<KelvoUI::CUINode_FloatPad*>(
            d.manager()->FetchUIWnd(E_UIWND_SettleAccounts, false)->getUINodeByName("FloatPad_TipsContent"));
        ASSERT_TRUE(pTips && pTips->getFloatLayer());
        EXPECT_FALSE(pTips->getFloatLayer()->getNoteText().empty());
        EXPECT_EQ(0u, KelvoUI::UIFloatLayer::keptNoteCount()) << "its first line was the one made ahead";
        EXPECT_EQ(nMeasured, KelvoHelper::CCMultiStringParser::sharedParser()->glyphCacheSizeForTest());
        // The window's title is the text kept: its first picture is the kept one.
        auto* pWindow = dynamic_cast<CGuiSettleAccount*>(d.manager()->FetchUIWnd(E_UIWND_SettleAccounts, false));
        ASSERT_TRUE(pWindow);
        auto* pTitle = dynamic_cast<KelvoUI::CUINode_Text*>(pWindow->getUINodeByName("Text_Title"));
        ASSERT_TRUE(pTitle);
        ASSERT_TRUE(pTitle->getTextField()->isPictureWaiting());
        pTitle->getTextField()->getTexture();
        EXPECT_EQ(texts.size() - 1, cocos2d::keptLabelPictureCount()) << "the title took its kept picture";
        EXPECT_TRUE(pTitle->getTextField()->getShadowTexture());
        cocos2d::dropKeptLabelPictures();
    }
}

// Heal and skill waits are skipped when nothing acts; only a role that acts waits its second;
// with the enemy alive the turn passes to the enemy's banner.
TEST_F(FightStateTest, WaitsOnlyForWhatActs)
{
    ASSERT_TRUE(m_pFight->loadLevel(4, 2));
    m_pFight->clearSubStateTrace();
    left(1)->getRoleData().SingleAttackValue = 50;
    m_pFight->changeSubState(5);
    EXPECT_EQ((std::vector<int>{5, 17, 19, 27, 28}), m_pFight->getSubStateTrace());
    EXPECT_EQ(-1, left(1)->getRoleData().SingleAttackValue) << "the action's values are reset";
    frames(0.95f);
    EXPECT_EQ(28, m_pFight->getSubState());
    frames(0.1f);
    EXPECT_EQ(join({5, 17, 19}, join(range(27, 32), {8})), m_pFight->getSubStateTrace());
    EXPECT_EQ(8, m_pFight->getSubState());
    EXPECT_EQ(1, m_pFight->getCurRound());
}

// The round boundary: the enemy's actions end the round, the round counter grows, the banner
// shows and the next round clears the round flags and hands the board to the player.
TEST_F(FightStateTest, FromOneRoundToTheNext)
{
    ASSERT_TRUE(m_pFight->loadLevel(4, 2));
    m_pFight->clearSubStateTrace();
    m_pFight->changeSubState(33);
    EXPECT_EQ(join(range(33, 38), {22, 7}), m_pFight->getSubStateTrace());
    EXPECT_EQ(2, m_pFight->getCurRound());
    EXPECT_EQ(1, d.logLines("m_curRound = 2"));

    CGameState_Fight::s_TeamBewitchingDone = true;
    CGameState_Fight::s_TeamPullWoodFromBoatDone = true;
    frames(0.82f);
    EXPECT_EQ(join(range(33, 38), {22, 7, 21, 3}), m_pFight->getSubStateTrace());
    EXPECT_EQ(2, m_pFight->getSubState()) << "the player's input, without an entry action";
    EXPECT_FALSE(CGameState_Fight::s_TeamBewitchingDone);
    EXPECT_FALSE(CGameState_Fight::s_TeamPullWoodFromBoatDone);
    EXPECT_EQ(0, m_pFight->getEnemyTurn());

    // The player's turn ends in the enemy's banner, then the enemy's drag begins.
    PearlComboInfo combo;
    combo.nColor = 2;
    combo.vecPearlIdx = {0, 1, 2};
    m_pFight->getLevelData().addPearlComboInfo(&combo);
    m_pFight->clearSubStateTrace();
    m_pFight->changeSubState(32);
    EXPECT_EQ((std::vector<int>{32, 8}), m_pFight->getSubStateTrace());
    EXPECT_TRUE(m_pFight->getLevelData().m_comboInfo.m_vecPearlComboInfo.empty());
    frames(0.82f);
    EXPECT_EQ((std::vector<int>{32, 8, 4, 11}), m_pFight->getSubStateTrace());
    EXPECT_EQ(1, m_pFight->getEnemyTurn());
    // The enemy's drag runs along the board AI's path, or ends at once without one.
    EXPECT_EQ(m_pFight->getAIPath().empty() ? 12 : 11, m_pFight->getSubState());

    // All heroes dead at the end of the enemy's actions: lost.
    for (int i = 0; i < 5; ++i) left(i)->addSimHP(-100000);
    m_pFight->clearSubStateTrace();
    m_pFight->changeSubState(38);
    EXPECT_EQ((std::vector<int>{38, 23}), m_pFight->getSubStateTrace());
}

// Pausing freezes the state and the director; resuming goes on where it stopped.
TEST_F(FightStateTest, PauseAndResume)
{
    ASSERT_TRUE(m_pFight->loadLevel(4, 2));
    stGameEvent e;
    makeEvent_RoleKill(&e, 0.1f, 1, 0);
    m_pFight->addGameEvent(&e);
    frames(0.5f);
    EXPECT_TRUE(right(0)->isDiedState());
    makeEvent_RoleKill(&e, 0.1f, 1, 2);
    m_pFight->addGameEvent(&e);
    const float fTimer = m_pFight->getSubStateTime();

    m_pFight->onBtn_Pause();
    EXPECT_EQ(1, m_pFight->getSubState());
    EXPECT_EQ(7, m_pFight->getSavedSubState());
    EXPECT_TRUE(cocos2d::CCDirector::sharedDirector()->isPaused());
    frames(2.0f);
    EXPECT_EQ(1u, m_pFight->getGameEvents().size());
    EXPECT_FLOAT_EQ(fTimer, m_pFight->getSubStateTime());
    m_pFight->onBtn_Pause();
    EXPECT_EQ(7, m_pFight->getSavedSubState()) << "a second pause saves nothing";

    m_pFight->clearSubStateTrace();
    m_pFight->onBtn_Resume();
    EXPECT_EQ(7, m_pFight->getSubState());
    EXPECT_TRUE(m_pFight->getSubStateTrace().empty()) << "no entry action on resume";
    EXPECT_FALSE(cocos2d::CCDirector::sharedDirector()->isPaused());
    frames(0.2f);
    EXPECT_TRUE(m_pFight->getGameEvents().empty());
    m_pFight->onBtn_Resume();
    EXPECT_EQ(7, m_pFight->getSubState()) << "resume without pause does nothing";

    // A guide keeps the battle running.
    ASSERT_TRUE(wndtest::enterLoginGuide());
    m_pFight->onBtn_Pause();
    EXPECT_NE(1, m_pFight->getSubState());
    EXPECT_FALSE(cocos2d::CCDirector::sharedDirector()->isPaused());
    CGuideHelper::shared()->exitGuide();
}

// While the result window shows, the fight loads the town's images and makes its texts'
// pictures, one a frame; the images stay cached through the change back to the run state, so the
// town rebuilt then decodes none of them. The change after that purges them as usual.
TEST_F(FightStateTest, TheResultLoadsTheTownAheadAndItsImagesOutlastTheReturn)
{
    d.player();
    const std::vector<std::string> images = CGuiMainScene_V2::imagesOnOpen();
    ASSERT_GT(images.size(), 5u) << "the town's layout names its images";
    CGameStateManager* pManager = CGameStateManager::shared();
    pManager->changeToGameState(eGameState_Fight);
    ASSERT_TRUE(m_pFight->loadLevel(4, 2));
    for (int i = 0; i < 5; ++i) right(i)->addSimHP(-100000);
    m_pFight->changeSubState(5);
    for (int i = 0; i < 600 && m_pFight->getSubState() != 26; ++i) frames(1.0f / 60);
    ASSERT_EQ(26, m_pFight->getSubState());
    const size_t nSteps = images.size() + CGuiMainScene_V2::textsOnOpen().size();
    EXPECT_EQ(nSteps, m_pFight->getTownWarmUpsPending());
    frames(1.0f / 60);
    EXPECT_EQ(nSteps - 1, m_pFight->getTownWarmUpsPending()) << "one a frame";
    for (size_t i = 0; i < nSteps; ++i) frames(1.0f / 60);
    EXPECT_EQ(0u, m_pFight->getTownWarmUpsPending());

    cocos2d::CCSpriteFrameCache* pFrames = cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache();
    auto cachedImages = [&] {
        std::vector<std::string> v;
        for (const std::string& image : images) {
            const std::string name = cocos2d::CCFileUtils::sharedFileUtils()->getFileNameWithoutPath(image);
            if (pFrames->findSpriteFrame(name.c_str())) v.push_back(name);
        }
        return v;
    };
    const std::vector<std::string> loaded = cachedImages();
    EXPECT_GT(loaded.size(), images.size() / 2) << "the town's images are loaded";
    pManager->changeToGameState(eGameState_Run);
    pFrames = cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_EQ(loaded, cachedImages()) << "kept through the return";
    pManager->changeToGameState(eGameState_Fight);
    pFrames = cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_TRUE(cachedImages().empty()) << "the next change purges them";
    // The result window goes before the manager's purge takes the tables it would rebuild from.
    d.manager()->clearAllUIWnd();
}

// Exit while paused: the director runs again, the run state takes over and the record pool tries
// a sync, which it starts only for exactly one pending record.
TEST_F(FightStateTest, ExitReturnsToTheRunStateAndTriesASync)
{
    for (int records : {1, 2}) {
        SCOPED_TRACE(testing::Message() << records << " pending records");
        d.player();
        for (const std::string& f : CInstanceSyncData::shared()->getSetFileIDs(false)) {
            CInstanceSyncData::shared()->removeRecord(f.c_str());
        }
        for (int i = 0; i < records; ++i) {
            ASSERT_TRUE(CInstanceSyncData::shared()->saveRecordBeforeBattle_Instance("4-2", 0, 0, 0));
        }
        const size_t nBefore = d.requests().size();
        CGameStateManager* pManager = CGameStateManager::shared();
        pManager->changeToGameState(eGameState_Fight);
        ASSERT_TRUE(m_pFight->loadLevel(4, 2));
        m_pFight->onBtn_Pause();
        m_pFight->onBtn_Exit();
        EXPECT_FALSE(cocos2d::CCDirector::sharedDirector()->isPaused());
        EXPECT_EQ(eGameState_Run, pManager->getCurrentGameStateType());
        EXPECT_EQ(7, m_pFight->getSubState());
        ASSERT_TRUE(d.pump());
        int syncs = 0;
        const std::vector<std::string> methods = d.methods();
        for (size_t i = nBefore; i < methods.size(); ++i) syncs += methods[i] == "syncUserInstancePassedAwardData";
        EXPECT_EQ(records == 1 ? 1 : 0, syncs);
        EXPECT_FALSE(d.isOpen(E_UIWND_SettleAccounts));
        EXPECT_FALSE(d.isOpen(E_UIWND_SettleAccountsFail));
    }
}

// Leaving the fight takes its missiles, its events and the ten roles' battle data away.
TEST_F(FightStateTest, LeavingClearsTheBattle)
{
    ASSERT_TRUE(m_pFight->loadLevel(4, 2));
    stGameEvent e;
    makeEvent_LaunchMissileToRole(&e, 0, 0.5f, 2, 0, 0, 1, 0);
    m_pFight->handleGameEvent(&e);
    ASSERT_EQ(1u, PZMissileManager::sharedManager()->getMissiles().size());
    makeEvent_RoleKill(&e, 5.0f, 1, 0);
    m_pFight->addGameEvent(&e);
    m_pFight->onExit();
    EXPECT_TRUE(PZMissileManager::sharedManager()->getMissiles().empty());
    EXPECT_TRUE(m_pFight->getGameEvents().empty());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ("", left(i)->getRoleData().HeroName);
        EXPECT_EQ("", right(i)->getRoleData().HeroName);
    }
}

// Boosts that skills gave a role for an action it never took stay out of the next battle: after
// an exit, a surrender, or the role's death before its turn, its first attack there is the plain
// one, with one missile and no life drain or splash.
TEST_F(FightStateTest, BoostsDoNotReachTheNextBattle)
{
    d.player();
    CGameStateManager* pManager = CGameStateManager::shared();
    struct Attack
    {
        int missiles = 0;
        long long damage = 0;
        int effects = 0;
        bool operator==(const Attack& o) const
        {
            return missiles == o.missiles && damage == o.damage && effects == o.effects;
        }
    };
    auto startBattle = [&]() {
        pManager->changeToGameState(eGameState_Fight);
        EXPECT_TRUE(m_pFight->loadLevel(4, 2));
    };
    // The first action of the player's first slot, read from the events it queues.
    auto firstAttack = [&]() {
        startBattle();
        m_pFight->clearGameEvent();
        left(0)->getRoleData().SingleAttackValue = 100;
        m_pFight->changeSubState(27);
        Attack a;
        for (const stGameEvent& e : m_pFight->getGameEvents()) {
            if (e.nType == GET_LaunchMissileToRole && e.nParam1 == 0 && e.nParam2 == 0) ++a.missiles;
            if (e.nType == GET_RoleUnderAttack && e.nParam1 == 1) a.damage += e.nParam3;
            if (e.nType == GET_RolePlayEffect) ++a.effects;
        }
        pManager->changeToGameState(eGameState_Run);
        return a;
    };
    auto boost = [this]() {
        GameRole* p = left(0);
        p->setAttackCount(3);
        p->setCrisisAttackFactor(2.0f);
        p->setHematophagiaFactor(50);
        p->setSpurting(50);
        p->setArmorBreak(1);
    };
    const Attack plain = firstAttack();
    ASSERT_EQ(1, plain.missiles);
    ASSERT_LT(plain.damage, 0);
    EXPECT_EQ(0, plain.effects);

    const struct
    {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"exit between the skills and the turn", [&]() { m_pFight->onBtn_Exit(); }},
        {"surrender",
         [&]() {
             auto* pPrompt = d.push<CGuiGameSurrender>(E_UIWND_GameSurrender, {1, 1, 4, 2});
             ASSERT_TRUE(pPrompt);
             d.tap(pPrompt, "Button_Surrender");
             EXPECT_EQ(eGameState_Run, pManager->getCurrentGameStateType());
         }},
        {"the boosted role dies before acting",
         [&]() {
             left(0)->addSimHP(-100000);
             m_pFight->changeSubState(27);
             EXPECT_EQ(1, left(0)->getSingleAttackCount()) << "a skipped role loses its boosts";
             EXPECT_EQ(0, left(0)->getHematophagiaPercent());
             m_pFight->onBtn_Exit();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startBattle();
        boost();
        c.leave();
        ASSERT_TRUE(d.pump());
        const Attack next = firstAttack();
        EXPECT_TRUE(next == plain) << next.missiles << " missiles, " << next.damage << " damage, " << next.effects
                                   << " effects";
    }
}
