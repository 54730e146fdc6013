// A new player's game played by touches from the login on, checked against the stand-in
// server's player after each step.
#include <gtest/gtest.h>
#include <unistd.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "Game/FightAutoPlay.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/Zombie.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Battle/GuiSettleAccounts.h"
#include "GameServerEnvironment.h"
#include "GameState/GameStateManager.h"
#include "Table/TablePool.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/Instance/GuiInstance.h"
#include "UIWindow/Instance/InsAward.h"
#include "UIWindow/Instance/InsMap.h"
#include "UIWindow/Login/SessionCatchUp.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/time/KVTime.h"
#include "sprite_nodes/CCSprite.h"
#include "UIWindow/UIWindow.h"
#include "testkit/CCTempDir.h"
#include "tour_driver.h"

USING_NS_CC;
using tour::Tour;

namespace {

// The server's player: its profile (but the time of its last login) and records.
rapidjson::Document playerOf(Tour& t)
{
    rapidjson::Document out;
    out.SetObject();
    const rapidjson::Value* pRow = t.serverRow();
    if (!pRow || !pRow->IsObject()) return out;
    for (const char* szPart : {"UserInfo", "UserData"}) {
        if (!pRow->HasMember(szPart)) continue;
        rapidjson::Value part((*pRow)[szPart], out.GetAllocator());
        if (part.IsObject()) part.RemoveMember("LastLoginTime");
        out.AddMember(rapidjson::StringRef(szPart), part, out.GetAllocator());
    }
    return out;
}

std::string jsonText(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// The whole numbers of a text, in order ("12/72" gives 12 and 72).
std::vector<long long> numbersIn(const std::string& strText)
{
    std::vector<long long> out;
    const std::regex number("[0-9]+");
    for (auto it = std::sregex_iterator(strText.begin(), strText.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoll(it->str()));
    return out;
}

// The gold a won fight's record reported to the server, summed over what this test synced.
long long syncedGold()
{
    long long nGold = 0;
    const std::regex gold("\"ObtainGolden\":([0-9]+)");
    for (const gameserver::LogEntry& entry : gameserver::GameServer::shared().log()) {
        if (entry.method != "syncUserInstancePassedAwardData") continue;
        for (auto it = std::sregex_iterator(entry.paramText.begin(), entry.paramText.end(), gold);
             it != std::sregex_iterator(); ++it)
            nGold += std::stoll((*it)[1].str());
    }
    return nGold;
}

// The gold, stamina and diamond figures of the hub (or the world map) equal the server's player.
void expectHubShowsServer(Tour& t, const char* szStep, E_UIWindowId eId = E_UIWND_MainScene_V2)
{
    SCOPED_TRACE(szStep);
    ASSERT_TRUE(t.readServer());
    EXPECT_EQ(std::to_string(t.serverInfo("GameCurrency")), t.text(eId, "Text_GameCurrencyValue"));
    const std::vector<long long> stamina = numbersIn(t.text(eId, "Text_PhysicalPowerValue"));
    ASSERT_EQ(2u, stamina.size());
    EXPECT_EQ(t.serverInfo("PhysicalPower"), stamina[0]);
    EXPECT_EQ(t.serverInfo("TotalPhysicalPower"), stamina[1]);
    EXPECT_EQ(std::to_string(t.serverInfo("AntsCurrency")), t.text(eId, "Text_AntsCurrencyValue"));
}

// The record of the server's section whose int member has the value (the server read afresh);
// null when there is none.
const rapidjson::Value* serverRecord(Tour& t, const char* szSection, const char* szMember, int nValue)
{
    if (!t.readServer()) return nullptr;
    const rapidjson::Value* pRows = t.serverSection(szSection);
    if (!pRows) return nullptr;
    for (const rapidjson::Value& row : pRows->GetArray()) {
        if (row.IsObject() && row.HasMember(szMember) && row[szMember].IsInt() && row[szMember].GetInt() == nValue)
            return &row;
    }
    return nullptr;
}

// The first item of the window's list whose text widget holds the text; -1 when none does.
int findItem(Tour& t, E_UIWindowId eId, const char* szList, const char* szText, const std::string& strText)
{
    for (int i = 0; i < t.listItems(eId, szList); ++i) {
        if (t.itemText(eId, szList, i, szText).find(strText) != std::string::npos) return i;
    }
    return -1;
}

// Noon of the coming Sunday (today when it is one), the day every activity instance opens.
int64_t comingSunday()
{
    const time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    // At noon: the activities' day starts at 05:00, so a run just after midnight would
    // otherwise land on the Saturday before.
    local.tm_mday += (7 - local.tm_wday) % 7;
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return (int64_t)mktime(&local);
}

// The on-screen centre of a cell of the egg round's 8 x 5 board (row 0 at the top), as its
// screen lays the board out on the 1136 x 640 design.
std::pair<float, float> eggCell(int nColumn, int nRow)
{
    return {140.0f + 107.0f * nColumn + 53.5f, 640.0f - (104.0f + 107.0f * nRow + 53.5f)};
}

// Plays the fight under way with the autoplay's drags until its result window (or the end);
// the autoplay leaves the result by its forward button as a player does.
class Autoplay
{
public:
    Autoplay() : m_pPlay(new CFightAutoPlay())
    {
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(m_pPlay, -2048, false);
    }
    ~Autoplay()
    {
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(m_pPlay);
        m_pPlay->release();
    }
    int drags() const { return m_pPlay->getDragCount(); }

private:
    CFightAutoPlay* m_pPlay;
};

// The node and every node above it are visible.
bool visibleUpToTheRoot(cocos2d::CCNode* pShown)
{
    for (cocos2d::CCNode* pNode = pShown; pNode; pNode = pNode->getParent()) {
        if (!pNode->isVisible()) return false;
    }
    return pShown != nullptr;
}

// A goods as the game names it: (goods type, goods id).
using Goods = std::pair<int, int>;

// What the won battle's result window shows on its award cards, summed by goods: each shown card's
// amount (its number, or one when it shows none) for the goods the card stands for.
std::map<Goods, long long> shownAwards(Tour& t)
{
    std::map<Goods, long long> shown;
    auto* pResult = dynamic_cast<CGuiSettleAccount*>(t.window(E_UIWND_SettleAccounts));
    if (!pResult) return shown;
    const std::vector<SC_InstanceSync_AwardData>& awards = pResult->getAwardData();
    for (std::size_t i = 0; i < awards.size(); ++i) {
        const std::string strSlot = std::to_string(i + 1);
        if (!visibleUpToTheRoot(pResult->getUINodeByName(("Textrue_Award" + strSlot + "_Bg").c_str()))) continue;
        const std::string strAmount = "Text_Award" + strSlot + "_Amount";
        const bool bCounted = visibleUpToTheRoot(pResult->getUINodeByName(strAmount.c_str()));
        shown[{awards[i].GoodsType, awards[i].GoodsID}] +=
            bCounted ? std::stoll(t.text(E_UIWND_SettleAccounts, strAmount.c_str())) : 1;
    }
    return shown;
}

// How much of a goods a server's player (its row) holds: cards and items counted, stacks by
// their amount.
long long holds(const rapidjson::Value& row, const Goods& goods)
{
    struct Kind
    {
        const char *szSection, *szMember;
        bool bCounted;
    };
    const std::map<int, Kind> kinds = {{1, {"TNUserHeroCards", "HeroDefinitionID", true}},
                                       {3, {"TNUserExpCards", "ExpCardNum", false}},
                                       {4, {"TNUserSkillCards", "SkillDefinitionID", false}},
                                       {15, {"TNUserEquipment", "GoodsID", true}},
                                       {18, {"TNUserSymbol", "SymbolDefinitionID", false}}};
    const auto it = kinds.find(goods.first);
    const Kind kind = it != kinds.end() ? it->second : Kind{"TNStorage", "GoodsID", false};
    if (!row.IsObject() || !row.HasMember("UserData") || !row["UserData"].HasMember(kind.szSection)) return 0;
    long long nHeld = 0;
    for (const rapidjson::Value& record : row["UserData"][kind.szSection].GetArray()) {
        if (!record.IsObject() || !record.HasMember(kind.szMember) || record[kind.szMember] != goods.second) continue;
        if (kind.szSection == std::string("TNStorage") && record["GoodsType"] != goods.first) continue;
        nHeld += kind.bCounted ? 1 : record["Amount"].GetInt64();
    }
    return nHeld;
}

// The server's player as it stands now, kept to compare with later.
rapidjson::Document serverSnapshot(Tour& t)
{
    rapidjson::Document copy;
    if (t.readServer() && t.serverRow()) copy.CopyFrom(*t.serverRow(), copy.GetAllocator());
    return copy;
}

// The bag gained what the result window showed, from the player before the battle: the server's
// player by each shown amount, and the client's storage holds what the server holds.
void expectBagGained(Tour& t, const std::map<Goods, long long>& shown, const rapidjson::Value& before)
{
    ASSERT_TRUE(t.readServer());
    for (const auto& entry : shown) {
        SCOPED_TRACE("goods type " + std::to_string(entry.first.first) + " id " + std::to_string(entry.first.second));
        const long long nHeld = holds(*t.serverRow(), entry.first);
        EXPECT_EQ(holds(before, entry.first) + entry.second, nHeld);
        // Storage goods show in the client's bag as the one stack of their kind.
        static const std::set<int> kStorageTypes = {2, 11, 12, 13, 14, 16, 21, 22};
        if (kStorageTypes.count(entry.first.first)) {
            const SC_TNStorage* pStack = CUserData::shared()->getSCTNStorage(entry.first.first, entry.first.second);
            ASSERT_NE(nullptr, pStack);
            EXPECT_EQ(nHeld, pStack->Amount);
        }
    }
}

// The guide's dialog box is shown on the screen.
bool guideDialogShown()
{
    KelvoUI::CUIInterface* pPage = CGuideUI::shared()->getPage();
    return visibleUpToTheRoot(pPage ? pPage->getUINodeByName("Textrue_Dialog") : nullptr);
}

// A node's box on the screen, in points.
cocos2d::CCRect screenBox(cocos2d::CCNode* pNode)
{
    const cocos2d::CCSize& size = pNode->getContentSize();
    return cocos2d::CCRectApplyAffineTransform(CCRectMake(0, 0, size.width, size.height),
                                               pNode->nodeToWorldTransform());
}

// The guide's dialog or speaker, where shown, lies over the widget of a window (the widget shown).
std::string guideOver(CUIWindow* pWindow, const char* szWidget)
{
    KelvoUI::CUIInterface* pPage = CGuideUI::shared()->getPage();
    cocos2d::CCNode* pWidget = pWindow ? pWindow->getUINodeByName(szWidget) : nullptr;
    if (!pPage || !visibleUpToTheRoot(pWidget)) return std::string("no shown ") + szWidget;
    for (const char* szGuide : {"Textrue_Dialog", "Textrue_Speaker"}) {
        cocos2d::CCNode* pGuide = pPage->getUINodeByName(szGuide);
        if (visibleUpToTheRoot(pGuide) && screenBox(pGuide).intersectsRect(screenBox(pWidget)))
            return std::string(szGuide) + " over " + szWidget;
    }
    return "";
}

// The task of the guide's step under way, -1 when no step runs.
int guideTaskRunning()
{
    if (!CGuiGuideMain::exists() || !CGuiGuideMain::shared()->getCurStep() ||
        CGuiGuideMain::shared()->getStepState() != CGuiGuideMain::eStepState_Run)
        return -1;
    return CGuiGuideMain::shared()->getCurStep()->TaskType;
}

// The route the guide's overlay draws, as screen points: where each line starts, then the arrow.
std::vector<std::pair<float, float>> drawnGuideRoute()
{
    std::vector<std::pair<float, float>> lines, arrows;
    KelvoUI::CUIInterface* pPage = CGuideUI::shared()->getPage();
    KelvoUI::CUINode* pRoute = pPage ? pPage->getUINodeByName("Custom_Route_Mask") : nullptr;
    if (!pRoute || !visibleUpToTheRoot(pRoute)) return lines;
    CCObject* pChild = nullptr;
    CCARRAY_FOREACH(pRoute->getChildren(), pChild)
    {
        auto* pSprite = dynamic_cast<CCSprite*>(pChild);
        // The darkened cells lie under the lines (0), the arrow over them (2).
        if (!pSprite || pSprite->getZOrder() == 0) continue;
        const CCPoint at = pRoute->convertToWorldSpace(pSprite->getPosition());
        (pSprite->getZOrder() == 1 ? lines : arrows).push_back({at.x, at.y});
    }
    lines.insert(lines.end(), arrows.begin(), arrows.end());
    return lines;
}

// The hit points of the zombies in play.
long long zombieHitPoints(CGameState_PlantZombie_Ver2* pState)
{
    long long nHP = 0;
    for (CZombie* pZombie : pState->getZombies()) {
        if (!pZombie->isUnused()) nHP += pZombie->getRealHP();
    }
    return nHP;
}

// The zombie tutorial the guide's welcome leads to, played as a new player would: its first wave
// comes, the route the guide shows is dragged by a finger, the heroes strike, and the heroes it
// gives are shown over the hub until the player confirms them.
void throughTheZombieTutorial(Tour& t)
{
    ASSERT_GE(t.env().stepUntilState(eGameState_PlantZombie), 0) << t.describe();
    ASSERT_TRUE(t.waitForTop(E_UIWND_PlantZombie_2));
    for (int i = 0; i < 60 * 60 && guideTaskRunning() != 21; ++i) t.settle(1);
    ASSERT_EQ(21, guideTaskRunning()) << t.describe();
    t.settle(30);
    EXPECT_TRUE(guideDialogShown());
    // The dialog leaves the enemies' count and the heroes who strike in sight.
    for (const char* szShown : {"Textrue_P_Remain", "Text_Gold", "Text_Bao", "Button_Role1", "Button_Role2", "Button_Role3"})
        EXPECT_EQ("", guideOver(t.window(E_UIWND_PlantZombie_2), szShown));
    t.shot("tutorial-route");
    // The finger follows the route the screen shows, not the step's data.
    const std::vector<std::pair<float, float>> path = drawnGuideRoute();
    ASSERT_GE(path.size(), 2u) << t.describe();
    CGameState_PlantZombie_Ver2* pZombies = CGameState_PlantZombie_Ver2::shared();
    const long long nZombieHP = zombieHitPoints(pZombies);
    ASSERT_GT(nZombieHP, 0) << "the first wave is on its way\n" << t.describe();
    t.drag(path, 6);
    ASSERT_TRUE(pZombies->isRouteComplete()) << t.describe();
    // The route makes the lesson's line: it clears, and the hero of its colour strikes before
    // the skills' step ends the battle.
    for (int i = 0; i < 60 * 60 && guideTaskRunning() != 4; ++i) t.settle(1);
    ASSERT_EQ(4, guideTaskRunning()) << t.describe();
    EXPECT_GE(pZombies->getDragCombos(), 1) << "the drawn route's drag clears a line\n" << t.describe();
    EXPECT_LT(zombieHitPoints(pZombies), nZombieHP) << "the heroes struck the zombies\n" << t.describe();
    t.settle(60);
    t.shot("tutorial-strike");
    ASSERT_TRUE(t.waitForTop(E_UIWND_CommonHeroShow, 60 * 10)) << t.describe();
    EXPECT_EQ(eGameState_Run, CGameStateManager::shared()->getCurrentGameStateType());
    t.settle(240);
    EXPECT_TRUE(guideDialogShown());
    for (const char* szShown : {"Textrue_GetHero", "Button_Next"})
        EXPECT_EQ("", guideOver(t.window(E_UIWND_CommonHeroShow), szShown));
    t.shot("tutorial-heroes");
    // One hero after the other: Next under the first, Confirm under the last.
    for (int i = 0; i < 600 && t.isOpen(E_UIWND_CommonHeroShow); ++i) {
        CUIWindow* pShow = t.window(E_UIWND_CommonHeroShow);
        for (const char* szButton : {"Button_Next", "Button_Confirm"}) {
            if (pShow && visibleUpToTheRoot(pShow->getUINodeByName(szButton))) {
                ASSERT_TRUE(t.press(E_UIWND_CommonHeroShow, szButton, 30)) << t.describe();
                break;
            }
        }
        t.settle(10);
    }
    ASSERT_FALSE(t.isOpen(E_UIWND_CommonHeroShow)) << t.describe();
    ASSERT_TRUE(t.waitForTop(E_UIWND_MainScene_V2)) << t.describe();
    ASSERT_TRUE(CGuideHelper::shared()->isGuideRunning()) << t.describe();
}

// A new player's login and the guide's steps over the hub, the zombie tutorial and the world map,
// then back on the hub with no guide running.
void throughTheGuideToTheHub(Tour& t)
{
    ASSERT_TRUE(t.waitFor(E_UIWND_MainScene_V2));
    t.settle(30);
    ASSERT_TRUE(CGuideHelper::shared()->isGuideRunning()) << t.describe();
    t.tapScreen();
    throughTheZombieTutorial(t);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Ad_Click", 60));
    ASSERT_TRUE(t.waitFor(E_UIWND_Instance));
    t.settle(30);
    for (int i = 0; i < 3 && CGuideHelper::shared()->isGuideRunning(); ++i) t.tapScreen();
    ASSERT_FALSE(CGuideHelper::shared()->isGuideRunning()) << t.describe();
    ASSERT_TRUE(t.press(E_UIWND_Instance, "Button_Return", 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_MainScene_V2));
}

}  // namespace

namespace {

// Plays the stage of the map's scene building as a player does: the building, its attack button,
// the team's fight button, a fight (or zombie defence) won with the autoplay's drags, the result's
// forward button, back on the world map.
void winTheStageOf(Tour& t, int nScene, const char* szWhat)
{
    SCOPED_TRACE(szWhat);
    ASSERT_TRUE(t.waitForTop(E_UIWND_Instance));
    auto* pMap = dynamic_cast<CGuiInstance*>(t.window(E_UIWND_Instance));
    ASSERT_NE(pMap, nullptr);
    ASSERT_TRUE(t.pressNode(pMap->GetUIBuild(nScene)));
    ASSERT_TRUE(t.waitForTop(E_UIWND_InstanceStage)) << t.describe();
    t.settle(30);
    t.shot(std::string(szWhat) + "-stage");
    ASSERT_TRUE(t.press(E_UIWND_InstanceStage, "Button_Attack"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_InstanceTeam));
    t.settle(30);
    const rapidjson::Document before = serverSnapshot(t);
    ASSERT_TRUE(t.press(E_UIWND_InstanceTeam, "UIButton_Fight"));
    t.env().stepUntil([&]() { return t.env().state() != eGameState_Run; }, "the battle starting");
    ASSERT_NE(eGameState_Run, t.env().state()) << t.describe();
    t.settle(60);
    t.shot(std::string(szWhat) + "-battle");
    {
        Autoplay play;
        for (int i = 0; i < 20000 && !t.isOpen(E_UIWND_SettleAccounts) && !t.isOpen(E_UIWND_SettleAccountsFail); i += 30)
            t.settle(30);
    }
    ASSERT_TRUE(t.isOpen(E_UIWND_SettleAccounts)) << szWhat << " is won\n" << t.describe();
    t.settle(20);
    t.shot(std::string(szWhat) + "-won");
    const std::map<Goods, long long> shown = shownAwards(t);
    ASSERT_TRUE(t.press(E_UIWND_SettleAccounts, "Button_Forward", 120));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Instance));
    t.settle(60);
    expectBagGained(t, shown, before);
}

// The chest the world map draws for a scene of chapter 1 (null when it draws none).
cocos2d::CCNode* starBoxOf(Tour& t, int nScene)
{
    auto* pMap = dynamic_cast<CGuiInstance*>(t.window(E_UIWND_Instance));
    for (int n = 0; pMap && n < ns_GuiInstance::c_nRingSize; ++n) {
        CInsMap* pChapter = pMap->getInsMap(n);
        if (!pChapter || pChapter->getTNWorldMapID() != 1) continue;
        auto it = pChapter->getInsAwards().find(nScene);
        KelvoUI::CUIInterface* pLayout = it == pChapter->getInsAwards().end() ? nullptr : it->second->getUIAward();
        return pLayout ? pLayout->getUINodeByName("Textrue_InsAwardBox") : nullptr;
    }
    return nullptr;
}

std::string starBoxImage(Tour& t, int nScene)
{
    auto* pBox = dynamic_cast<KelvoUI::CUINode_Texture*>(starBoxOf(t, nScene));
    return pBox ? pBox->getImageName() : "<no chest>";
}

int serverStars(Tour& t)
{
    int nStars = 0;
    const rapidjson::Value* pRows = t.serverSection("TNInstanceRecord");
    for (rapidjson::SizeType i = 0; pRows && i < pRows->Size(); ++i) nStars += (*pRows)[i]["StarsObtained"].GetInt();
    return nStars;
}

// Each scene has its own chest where the map draws it: 1-1's opens at 3 stars and gives what the
// tip shows once, 1-2's waits for 6; the map's figures are the server's player after the claim.
void claimTheFirstStarBox(Tour& t)
{
    ASSERT_TRUE(t.readServer());
    const int nStars = serverStars(t);
    ASSERT_GE(nStars, 3) << "stage 1-1 won with its three stars";
    ASSERT_LT(nStars, 6);
    cocos2d::CCNode* pFirst = starBoxOf(t, 101);
    cocos2d::CCNode* pSecond = starBoxOf(t, 102);
    ASSERT_TRUE(pFirst && pSecond);
    const cocos2d::CCPoint a = pFirst->convertToWorldSpace(cocos2d::CCPointZero);
    const cocos2d::CCPoint b = pSecond->convertToWorldSpace(cocos2d::CCPointZero);
    EXPECT_GT(std::abs(a.x - b.x) + std::abs(a.y - b.y), pFirst->getContentSize().width) << "two chests, apart";
    EXPECT_EQ("InsRewardBoxOpen.png", starBoxImage(t, 101));
    EXPECT_EQ("InsRewardBoxLock.png", starBoxImage(t, 102));
    t.shot("star-boxes");

    // 1-2's chest, short of its stars: nothing is asked, nothing opens.
    const long long nGold = t.serverInfo("GameCurrency"), nDiamonds = t.serverInfo("AntsCurrency");
    ASSERT_TRUE(t.pressNode(pSecond, 60));
    EXPECT_FALSE(t.isOpen(E_UIWND_InstancePickupAwardTip));

    ASSERT_TRUE(t.pressNode(pFirst, 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_InstancePickupAwardTip)) << t.describe();
    t.shot("star-box-claimed");
    ASSERT_TRUE(t.readServer());
    // The sample's box of 1-1: 1000 gold and 10 diamonds.
    EXPECT_EQ(nGold + 1000, t.serverInfo("GameCurrency"));
    EXPECT_EQ(nDiamonds + 10, t.serverInfo("AntsCurrency"));
    ASSERT_TRUE(t.press(E_UIWND_InstancePickupAwardTip, "Button_InsPickupAwardTip", 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Instance));
    expectHubShowsServer(t, "after the star box", E_UIWND_Instance);
    EXPECT_EQ("InsRewardBoxEmpty.png", starBoxImage(t, 101));
    // Taken once: pressed again it asks nothing.
    ASSERT_TRUE(t.pressNode(starBoxOf(t, 101), 60));
    EXPECT_FALSE(t.isOpen(E_UIWND_InstancePickupAwardTip));
    ASSERT_TRUE(t.readServer());
    EXPECT_EQ(nGold + 1000, t.serverInfo("GameCurrency"));
}

}  // namespace

// A new player's first ten minutes, as tests/README.md writes them down for a real window: the
// guide's welcome and zombie tutorial, the world map, the stages 1-1 and 1-2 won. Then the game
// is quit and started again, the stand-in server too (on the folder of players it keeps, as
// tools/run.sh runs it): the player is as the first run left it, on the server and in the hub.
TEST(TourFirstTenMinutes, ANewPlayerReachesTheSecondStageAndFindsItAgainAfterARestart)
{
    cocos2d::testkit::TempDir players, client;
    ASSERT_TRUE(gameserver::GameServer::shared().startKeptServer(players.path()));
    std::unique_ptr<Tour> pTour(new Tour("TOUR-NEW-TEN", "", 0, client.path()));
    Tour& t = *pTour;
    throughTheGuideToTheHub(t);
    if (HasFatalFailure()) return;
    // The adventure island leads to the world map again, where the guide has done its part.
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Ad_Click", 60));
    winTheStageOf(t, 101, "1-1");
    if (HasFatalFailure()) return;
    claimTheFirstStarBox(t);
    if (HasFatalFailure()) return;
    winTheStageOf(t, 102, "1-2");
    if (HasFatalFailure()) return;
    expectHubShowsServer(t, "the fight after the star box", E_UIWND_Instance);
    ASSERT_TRUE(t.press(E_UIWND_Instance, "Button_Return", 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_MainScene_V2));
    t.settle(60);
    expectHubShowsServer(t, "before the restart");
    ASSERT_TRUE(t.readServer());
    const std::string strUser = t.serverUserId();
    const rapidjson::Document before = playerOf(t);
    for (int nScene : {101, 102}) {
        const rapidjson::Value* pStage = serverRecord(t, "TNInstanceRecord", "TNInstanceSceneID", nScene);
        ASSERT_NE(pStage, nullptr) << nScene;
        EXPECT_GE((*pStage)["StarsObtained"].GetInt(), 1) << nScene;
        ASSERT_TRUE(t.readServer());
    }
    const std::string strHub[] = {t.text(E_UIWND_MainScene_V2, "Text_GameCurrencyValue"),
                                  t.text(E_UIWND_MainScene_V2, "Text_PhysicalPowerValue"),
                                  t.text(E_UIWND_MainScene_V2, "Text_AntsCurrencyValue"),
                                  t.text(E_UIWND_MainScene_V2, "Text_UserLevel")};

    // Quit; the server stops and starts again on its players; the game starts again.
    pTour.reset();
    ASSERT_TRUE(gameserver::GameServer::shared().startKeptServer(players.path()));
    pTour.reset(new Tour("TOUR-NEW-TEN", "", 0, client.path()));
    Tour& again = *pTour;
    ASSERT_TRUE(again.waitFor(E_UIWND_MainScene_V2));
    again.settle(60);
    again.shot("hub-after-the-restart");
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning()) << "the guide is done for this player";
    ASSERT_TRUE(again.readServer());
    EXPECT_EQ(strUser, again.serverUserId());
    const rapidjson::Document after = playerOf(again);
    // Members compared by name: the kept file need not keep their order.
    EXPECT_TRUE(before == after) << "the server's player is as the first run left it\nbefore: " << jsonText(before)
                                 << "\nafter:  " << jsonText(after);
    EXPECT_EQ(strHub[0], again.text(E_UIWND_MainScene_V2, "Text_GameCurrencyValue"));
    EXPECT_EQ(strHub[1], again.text(E_UIWND_MainScene_V2, "Text_PhysicalPowerValue"));
    EXPECT_EQ(strHub[2], again.text(E_UIWND_MainScene_V2, "Text_AntsCurrencyValue"));
    EXPECT_EQ(strHub[3], again.text(E_UIWND_MainScene_V2, "Text_UserLevel"));
    expectHubShowsServer(again, "after the restart");
    // The map still has both stages won: the next one, 1-2's neighbour, is the frontier.
    ASSERT_TRUE(again.press(E_UIWND_MainScene_V2, "Button_Ad_Click", 60));
    ASSERT_TRUE(again.waitForTop(E_UIWND_Instance));
    again.settle(60);
    again.shot("world-map-after-the-restart");
    gameserver::GameServer::shared().stopKeptServer();
}

// From the login of a device the server has not seen: the guide over the hub and the world map,
// the first scene's stage, the team, a fight won with the autoplay's drags, its result and the
// hub again, whose gold and stamina are the server's after the win.
TEST(TourFirstFight, FromTheLoginThroughTheGuideToAWonStageAndBackToTheHub)
{
    Tour t("TOUR-NEW-FIGHT");
    ASSERT_TRUE(t.waitFor(E_UIWND_MainScene_V2));
    t.settle(30);
    t.shot("hub");
    expectHubShowsServer(t, "the first hub");
    ASSERT_TRUE(CGuideHelper::shared()->isGuideRunning()) << t.describe();

    // The guide: a welcome that any tap closes, the zombie tutorial it leads to, then the
    // adventure island it points at.
    t.tapScreen();
    throughTheZombieTutorial(t);
    if (HasFatalFailure()) return;
    t.shot("guide");
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Ad_Click", 60));
    ASSERT_TRUE(t.waitFor(E_UIWND_Instance));
    t.settle(30);
    t.shot("world-map");
    // The guide's last word on the world map, then it is done.
    for (int i = 0; i < 3 && CGuideHelper::shared()->isGuideRunning(); ++i) t.tapScreen();
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning()) << t.describe();

    // The first scene's building on the map.
    auto* pMap = dynamic_cast<CGuiInstance*>(t.window(E_UIWND_Instance));
    ASSERT_NE(pMap, nullptr);
    ASSERT_TRUE(t.pressNode(pMap->GetUIBuild(101)));
    ASSERT_TRUE(t.waitFor(E_UIWND_InstanceStage));
    t.settle(30);
    t.shot("stage");
    ASSERT_TRUE(t.readServer());
    const long long nStaminaBefore = t.serverInfo("PhysicalPower");
    const long long nGoldBefore = t.serverInfo("GameCurrency");
    // "stamina now, the stage's cost, what is left"
    const std::vector<long long> cost = numbersIn(t.text(E_UIWND_InstanceStage, "Text_PhysicalPower"));
    ASSERT_EQ(3u, cost.size()) << t.text(E_UIWND_InstanceStage, "Text_PhysicalPower");
    EXPECT_EQ(nStaminaBefore, cost[0]);
    ASSERT_GT(cost[1], 0);

    ASSERT_TRUE(t.press(E_UIWND_InstanceStage, "Button_Attack"));
    ASSERT_TRUE(t.waitFor(E_UIWND_InstanceTeam));
    t.settle(30);
    t.shot("team");
    ASSERT_TRUE(t.press(E_UIWND_InstanceTeam, "UIButton_Fight"));
    ASSERT_GE(t.env().stepUntilState(eGameState_Fight), 0) << t.describe();
    t.settle(60);
    t.shot("fight");

    {
        Autoplay play;
        ASSERT_TRUE(t.waitFor(E_UIWND_SettleAccounts, 600));
        EXPECT_GT(play.drags(), 0);
    }
    t.settle(20);
    t.shot("result");
    ASSERT_TRUE(t.press(E_UIWND_SettleAccounts, "Button_Forward", 120));
    // Back on the world map, whose return leads to the hub.
    ASSERT_TRUE(t.waitForTop(E_UIWND_Instance));
    ASSERT_TRUE(t.press(E_UIWND_Instance, "Button_Return", 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_MainScene_V2));
    t.settle(60);
    t.shot("hub-after-the-win");
    ASSERT_TRUE(t.readServer());
    const long long nAward = syncedGold();
    EXPECT_GT(nAward, 0);
    EXPECT_EQ(nGoldBefore + nAward, t.serverInfo("GameCurrency"));
    EXPECT_EQ(nStaminaBefore - cost[1], t.serverInfo("PhysicalPower"));
    expectHubShowsServer(t, "the hub after the win");

    // The daily task "clear three stages" counts the clear, as the server does.
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Everyday"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_EverydayActivity));
    t.shot("daily");
    const rapidjson::Value* pDaily = serverRecord(t, "TNDailyRewardRec", "ActivityType", 1);
    ASSERT_NE(pDaily, nullptr);
    const int nDaily = findItem(t, E_UIWND_EverydayActivity, "List_Get_Reward", "Text_Activity_Name", "通关三个关卡");
    ASSERT_GE(nDaily, 0);
    const std::vector<long long> progress =
        numbersIn(t.itemText(E_UIWND_EverydayActivity, "List_Get_Reward", nDaily, "Text_F/ALL"));
    ASSERT_EQ(2u, progress.size());
    EXPECT_EQ((*pDaily)["ActivityAmount"].GetInt(), progress[0]);
    EXPECT_EQ(1, progress[0]);
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));

    // The achievement "win 1 battle" is met; its reward is taken.
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Achievement"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_achievement));
    t.shot("achievements");
    const rapidjson::Value* pWon = serverRecord(t, "TNAchievementRec", "AchievementType", 3);
    ASSERT_NE(pWon, nullptr);
    EXPECT_EQ(1, (*pWon)["AchievementStage"].GetInt());
    EXPECT_EQ(0, (*pWon)["PickupStage"].GetInt());
    const int nVeteran = findItem(t, E_UIWND_achievement, "UIList_list", "Text_AchieveDes", "赢得1场战斗。");
    ASSERT_GE(nVeteran, 0);
    ASSERT_TRUE(t.pressNode(t.itemWidget(E_UIWND_achievement, "UIList_list", nVeteran, "Button_Select"), 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_AchievementReward));
    t.shot("achievement-reward");
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));
    pWon = serverRecord(t, "TNAchievementRec", "AchievementType", 3);
    ASSERT_NE(pWon, nullptr);
    EXPECT_EQ(1, (*pWon)["PickupStage"].GetInt());
    expectHubShowsServer(t, "the hub after the achievement's reward");
}

namespace {

// The number of records in a section of the server's player.
int serverCount(Tour& t, const char* szSection)
{
    const rapidjson::Value* pRows = t.serverSection(szSection);
    return pRows ? (int)pRows->Size() : 0;
}

}  // namespace

namespace {

// The bag's experience cards' tab, opened from the hub, shows the server's stacks (one at least).
void expectTheBagsExperienceCards(Tour& t)
{
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Package"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Storage));
    t.shot("storage");
    ASSERT_TRUE(t.press(E_UIWND_Storage, "Button_Label_ExpCard"));
    t.shot("storage-exp-cards");
    ASSERT_TRUE(t.readServer());
    ASSERT_GT(serverCount(t, "TNUserExpCards"), 0);
    EXPECT_EQ(serverCount(t, "TNUserExpCards"), t.listItems(E_UIWND_Storage, "List_Storage"));
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));
}

// The hero of the lowest level, found in the college by its name, levelled up with every
// experience card the upgrade window adds by itself; the college then shows the server's level.
void levelUpTheLowestHero(Tour& t)
{
    ASSERT_TRUE(t.readServer());
    const rapidjson::Value* pCards = t.serverSection("TNUserHeroCards");
    ASSERT_TRUE(pCards && pCards->Size() > 0);
    const rapidjson::Value* pLowest = nullptr;
    for (const rapidjson::Value& card : pCards->GetArray()) {
        if (!pLowest || card["CardLevel"].GetInt() < (*pLowest)["CardLevel"].GetInt()) pLowest = &card;
    }
    const std::string strCardKey = (*pLowest)["TNUserHeroCardsID"].GetString();
    const int nLevelBefore = (*pLowest)["CardLevel"].GetInt();
    const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID((*pLowest)["HeroDefinitionID"].GetInt());
    ASSERT_NE(pHero, nullptr);
    // The college's tab of the hero's element keeps its list short enough to be seen whole.
    static const char* const kElementTabs[] = {"", "Button_HeroWater", "Button_HeroFire", "Button_HeroWood",
                                               "Button_HeroLight", "Button_HeroDark"};
    const int nElement = (*pLowest)["Porperty"].GetInt();
    ASSERT_TRUE(nElement >= 1 && nElement <= 5);
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Hero"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_HeroCollege));
    ASSERT_TRUE(t.press(E_UIWND_HeroCollege, kElementTabs[nElement]));
    int nRow = findItem(t, E_UIWND_HeroCollege, "UIList_list", "Text_Card_Name", pHero->HeroName);
    ASSERT_GE(nRow, 0) << pHero->HeroName;
    ASSERT_TRUE(t.pressNode(t.itemWidget(E_UIWND_HeroCollege, "UIList_list", nRow, "Button_Select")));
    ASSERT_TRUE(t.waitForTop(E_UIWND_HeroSelected));
    t.shot("hero");
    ASSERT_TRUE(t.press(E_UIWND_HeroSelected, "Button_Upgrade"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_HeroUpgrade));
    ASSERT_TRUE(t.press(E_UIWND_HeroUpgrade, "Button_Auto_Add"));
    t.shot("hero-cards-added");
    ASSERT_TRUE(t.press(E_UIWND_HeroUpgrade, "Button_Start_Upgrade", 120));
    t.shot("hero-upgraded");
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));
    ASSERT_TRUE(t.readServer());
    int nLevelAfter = -1;
    for (const rapidjson::Value& card : t.serverSection("TNUserHeroCards")->GetArray()) {
        if (strCardKey == card["TNUserHeroCardsID"].GetString()) nLevelAfter = card["CardLevel"].GetInt();
    }
    EXPECT_GT(nLevelAfter, nLevelBefore);
    // The college shows the server's level.
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Hero"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_HeroCollege));
    ASSERT_TRUE(t.press(E_UIWND_HeroCollege, kElementTabs[nElement]));
    nRow = findItem(t, E_UIWND_HeroCollege, "UIList_list", "Text_Card_Name", pHero->HeroName);
    ASSERT_GE(nRow, 0);
    const std::vector<long long> shownLevel =
        numbersIn(t.itemText(E_UIWND_HeroCollege, "UIList_list", nRow, "Text_Card_Name"));
    ASSERT_FALSE(shownLevel.empty());
    EXPECT_EQ(nLevelAfter, shownLevel.back());
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));
}

}  // namespace

// The hub's windows after the guide: the lottery's free draw (the drawn hero is in the hero list
// with its name), mail, sign-in, the seven-day gift whose experience book levels a hero, and
// friends, each compared with the server's player.
TEST(TourHub, LotteryHeroesMailSignInAndFriends)
{
    Tour t("TOUR-NEW-HUB");
    throughTheGuideToTheHub(t);
    if (HasFatalFailure()) return;

    // The lottery: the gold wheel's free draw gives a hero.
    ASSERT_TRUE(t.readServer());
    const int nHeroesBefore = serverCount(t, "TNUserHeroCards");
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Lottery"));
    ASSERT_TRUE(t.press(E_UIWND_LotteryEntry, "UISpriteButton_Fortune_Btn"));
    t.shot("lottery");
    ASSERT_TRUE(t.press(E_UIWND_Lottery, "UISpriteButton_OneTime_GoldFree", 240));
    ASSERT_TRUE(t.waitForTop(E_UIWND_CommonHeroShow));
    t.shot("lottery-hero");
    ASSERT_TRUE(t.readServer());
    const rapidjson::Value* pCards = t.serverSection("TNUserHeroCards");
    ASSERT_TRUE(pCards && (int)pCards->Size() == nHeroesBefore + 1);
    const int nDrawn = (*pCards)[pCards->Size() - 1]["HeroDefinitionID"].GetInt();
    const SC_HeroDefinition* pDrawn = CDefinitionData::shared()->getSCHeroDefinitionByID(nDrawn);
    ASSERT_NE(pDrawn, nullptr) << "the server handed out hero " << nDrawn << ", which the tables do not hold";
    ASSERT_FALSE(std::string(pDrawn->HeroName).empty());
    ASSERT_TRUE(t.closeTo(E_UIWND_Lottery));
    ASSERT_TRUE(t.closeTo(E_UIWND_LotteryEntry, {"UISpriteButton_Lottery_Close_Btn"}));

    // The diamond wheel offers its free draw only while the server has one for the player: it
    // gives a hero; then the one draw costs diamonds the new player lacks, and the server's
    // refusal is shown in words.
    ASSERT_TRUE(t.press(E_UIWND_LotteryEntry, "UISpriteButton_Gold_Btn"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Lottery));
    t.shot("diamond-wheel");
    EXPECT_EQ(CTablePool::shared()->getStrByKeyword("Free"), t.text(E_UIWND_Lottery, "UIText_OneTime_Free_Or_Need_Diamond"))
        << "the server has the diamond free draw";
    ASSERT_TRUE(t.press(E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond", 240));
    ASSERT_TRUE(t.waitForTop(E_UIWND_CommonHeroShow)) << "the free draw gives a hero";
    ASSERT_TRUE(t.closeTo(E_UIWND_Lottery));
    // The wheel turns on to its stop after the hero is shown; a press while it turns is ignored.
    t.settle(240);
    ASSERT_TRUE(t.press(E_UIWND_Lottery, "UISpriteButton_Sure", 30));
    ASSERT_TRUE(t.press(E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond", 10));
    EXPECT_EQ("钻石不足", t.promptTexts());
    t.shot("diamond-refused");
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, {"UISpriteButton_Lottery_Close_Btn", "UISpriteButton_Lottery_Close"}));

    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Hero"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_HeroCollege));
    t.shot("heroes");
    const int nRows = t.listItems(E_UIWND_HeroCollege, "UIList_list");
    EXPECT_EQ(nHeroesBefore + 2, nRows) << "the gold and the diamond wheel's heroes";
    int nNamed = 0;
    for (int i = 0; i < nRows; ++i)
        nNamed += t.itemText(E_UIWND_HeroCollege, "UIList_list", i, "Text_Card_Name").find(pDrawn->HeroName) == 0;
    EXPECT_GE(nNamed, 1) << pDrawn->HeroName;
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));

    // Mail: a new account has none (the sample player's letters are taken in its own tour).
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Mail"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Mail));
    t.shot("mail");
    EXPECT_EQ(0, t.listItems(E_UIWND_Mail, "List_Email"));
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));

    // Sign-in: the first day's gift.
    ASSERT_TRUE(t.readServer());
    const long long nGoldBefore = t.serverInfo("GameCurrency");
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_SignIn"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Register));
    const std::vector<long long> gift = numbersIn(t.itemText(E_UIWND_Register, "List_Register", 0, "Text_Num"));
    ASSERT_EQ(1u, gift.size());
    ASSERT_TRUE(t.pressNode(t.itemWidget(E_UIWND_Register, "List_Register", 0, "Button_Select"), 60));
    t.shot("sign-in");
    ASSERT_TRUE(t.readServer());
    // The first day's gift is gold, doubled from VIP level 0 (the row's mark says so).
    const long long nGained = t.serverInfo("GameCurrency") - nGoldBefore;
    EXPECT_TRUE(nGained == gift[0] || nGained == 2 * gift[0]) << nGained << " for a gift of " << gift[0];
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));
    expectHubShowsServer(t, "after the sign-in");

    // The seven-day gift of the first day, taken from its row: its gold, diamonds, experience book
    // and skill card join the player, and with the book the new player levels a hero.
    ASSERT_TRUE(t.readServer());
    const long long nBooks = serverCount(t, "TNUserExpCards");
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Gift"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_ServerOpenGiftList));
    t.shot("seven-day-gift");
    ASSERT_TRUE(t.pressNode(t.itemWidget(E_UIWND_ServerOpenGiftList, "List_Server_Gift", 0, "Button_Geted"), 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_MainScene_V2)) << "the gift window closes once the gift is taken";
    ASSERT_TRUE(t.readServer());
    EXPECT_EQ(nBooks + 1, serverCount(t, "TNUserExpCards"));
    EXPECT_EQ(1, serverCount(t, "TNUserSkillCards"));
    expectHubShowsServer(t, "after the seven-day gift");
    expectTheBagsExperienceCards(t);
    if (HasFatalFailure()) return;
    levelUpTheLowestHero(t);
    if (HasFatalFailure()) return;
    expectHubShowsServer(t, "after the new player's level-up");

    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Friend"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Friends));
    t.shot("friends");
    // A friend request to the sample player, found by the game id typed in.
    ASSERT_TRUE(t.press(E_UIWND_Friends, "Text_AddFriendID", 10));
    ASSERT_TRUE(t.env().harness().typeText("10001"));
    t.settle(5);
    ASSERT_TRUE(t.press(E_UIWND_Friends, "Button_AddFriend", 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_FriendRequest));
    t.shot("friend-found");
    ASSERT_TRUE(t.press(E_UIWND_FriendRequest, "Button_Confirm", 60));
    int nRequests = 0;
    for (const gameserver::LogEntry& entry : gameserver::GameServer::shared().log())
        nRequests += entry.method == "requestFriend" && entry.code == 1;
    EXPECT_EQ(1, nRequests);
    // Opened again, the friends and the recommended players are those the server keeps for this
    // player (it made its state of them at the request).
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Friend"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Friends));
    ASSERT_TRUE(t.readServer());
    const rapidjson::Value* pRow = t.serverRow();
    ASSERT_TRUE(pRow && pRow->HasMember("Friends") && (*pRow)["Friends"].IsObject());
    const rapidjson::Value& friends = (*pRow)["Friends"];
    for (const auto& list : {std::make_pair("UIList_list", "friends"), std::make_pair("List_Recommend", "recommended")}) {
        SCOPED_TRACE(list.first);
        ASSERT_TRUE(friends.HasMember(list.second) && friends[list.second].IsArray());
        const rapidjson::Value& players = friends[list.second];
        ASSERT_EQ((int)players.Size(), t.listItems(E_UIWND_Friends, list.first));
        for (rapidjson::SizeType i = 0; i < players.Size(); ++i)
            EXPECT_EQ(players[i]["UserName"].GetString(), t.itemText(E_UIWND_Friends, list.first, (int)i, "Text_Name"));
    }
    t.shot("friend-add");
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));
}


// The second sample player (level 40, whose level opens the store): the hero college with a
// level-up by experience cards, storage, the profile with a rename and a store purchase, each
// compared with the server's player.
TEST(TourSamplePlayer, HeroLevelUpStorageRenameAndStore)
{
    Tour t("TARNELS-DEV-0020", "10020");
    ASSERT_TRUE(t.waitFor(E_UIWND_MainScene_V2));
    t.settle(60);
    t.shot("hub");
    expectHubShowsServer(t, "the sample player's hub");

    expectTheBagsExperienceCards(t);
    if (HasFatalFailure()) return;

    levelUpTheLowestHero(t);
    if (HasFatalFailure()) return;
    expectHubShowsServer(t, "after the level-up");

    // The profile, renamed by a typed name.
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_UserHead"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_PlayerInfo));
    ASSERT_TRUE(t.readServer());
    EXPECT_EQ(std::vector<long long>{t.serverInfo("Level")}, numbersIn(t.text(E_UIWND_PlayerInfo, "Text_PlayerLevelNum")));
    ASSERT_TRUE(t.press(E_UIWND_PlayerInfo, "Button_ReplaceName"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_SystemPlayerName));
    ASSERT_TRUE(t.press(E_UIWND_SystemPlayerName, "Text_PlayerName", 10));
    for (int i = 0; i < 20; ++i) t.env().harness().backspace();
    ASSERT_TRUE(t.env().harness().typeText("Tourist"));
    t.settle(5);
    t.shot("rename");
    ASSERT_TRUE(t.press(E_UIWND_SystemPlayerName, "Button_Confirm", 60));
    t.shot("rename-confirm");
    ASSERT_TRUE(t.press(E_UIWND_PromptHandle, "Button_Confirm", 60));
    ASSERT_TRUE(t.readServer());
    const rapidjson::Value& info = (*t.serverRow())["UserInfo"];
    EXPECT_STREQ("Tourist", info["UserName"].GetString());
    EXPECT_EQ("Tourist", t.text(E_UIWND_PlayerInfo, "Text_PlayerName"));
    t.shot("profile");
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));

    // The store: the first goods bought.
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Store"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Store));
    t.shot("store");
    // The time to the store's next refresh counts down (the list is today's).
    EXPECT_TRUE(std::regex_match(t.text(E_UIWND_Store, "Text_Refresh_Countdown"), std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << t.text(E_UIWND_Store, "Text_Refresh_Countdown");
    ASSERT_TRUE(t.readServer());
    const long long nGold = t.serverInfo("GameCurrency"), nDiamonds = t.serverInfo("AntsCurrency");
    const std::vector<long long> price = numbersIn(t.itemText(E_UIWND_Store, "List_Store", 0, "Text_currency_number"));
    ASSERT_EQ(1u, price.size());
    ASSERT_TRUE(t.pressNode(t.itemWidget(E_UIWND_Store, "List_Store", 0, "Button_Buy")));
    ASSERT_TRUE(t.waitForTop(E_UIWND_StoreBuy));
    ASSERT_TRUE(t.press(E_UIWND_StoreBuy, "Button_Buy", 60));
    t.shot("store-bought");
    ASSERT_TRUE(t.readServer());
    // Paid in gold or in diamonds, as the goods' price says.
    EXPECT_EQ(price[0], (nGold - t.serverInfo("GameCurrency")) + (nDiamonds - t.serverInfo("AntsCurrency")));
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2));
    expectHubShowsServer(t, "after the purchase");
}

namespace {

// Plays a battle under way with the autoplay's drags until its result, giving up when the game
// offers it (a zombie at the wall and no useful drag left), then leaves the result forward.
// The result window it ended in, or -1; the awards a won result showed go to pShown.
int playToTheResult(Tour& t, int nMaxFrames, std::map<Goods, long long>* pShown = nullptr)
{
    int nResult = -1;
    {
        Autoplay play;
        for (int i = 0; i < nMaxFrames && nResult < 0; i += 60) {
            t.settle(60);
            const int nTop = CUIWindowManager::shared()->getTopUIWndId();
            if (nTop == E_UIWND_GameSurrender) {
                t.shot("surrender-offered");
                t.press(E_UIWND_GameSurrender, "Button_Surrender", 60);
                return nTop;
            }
            if (nTop == E_UIWND_SettleAccounts || nTop == E_UIWND_SettleAccountsFail) nResult = nTop;
        }
        EXPECT_GT(play.drags(), 0);
    }
    if (nResult < 0) {
        t.shot("battle-unended");
        ADD_FAILURE() << "the battle did not end in " << nMaxFrames << " frames\n" << t.describe();
        return -1;
    }
    t.settle(20);
    t.shot("result");
    if (pShown && nResult == E_UIWND_SettleAccounts) *pShown = shownAwards(t);
    t.press(static_cast<E_UIWindowId>(nResult), "Button_Forward", 120);
    return nResult;
}

}  // namespace

// The second sample player on a Sunday, when every activity instance is open: the boss
// challenge's second difficulty, the monster rush's zombie defence won with the autoplay's drags
// (its stamina and play counted), then a round of the gold vault's egg puzzle
// played by drags across its board; the hub's figures are the server's afterwards.
TEST(TourActivities, AZombieDefenceAndAnEggRound)
{
    Tour t("TARNELS-DEV-0020", "10020", comingSunday());
    ASSERT_TRUE(t.waitFor(E_UIWND_MainScene_V2));
    t.settle(60);
    expectHubShowsServer(t, "the sample player's hub");
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_InsAct", 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Instance_ActIns));
    t.shot("activities");

    EXPECT_EQ("3", t.text(E_UIWND_Instance_ActIns, "Text_3_Num_1"));
    EXPECT_EQ("3", t.text(E_UIWND_Instance_ActIns, "Text_3_Num_2"));
    // The boss challenge's second difficulty, open at level 40, shows its bosses.
    ASSERT_TRUE(t.press(E_UIWND_Instance_ActIns, "Button_Attack_1_Diff_2", 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_InsActAtkBoss));
    EXPECT_EQ("II", t.text(E_UIWND_InsActAtkBoss, "Text_Title_Diff"));
    EXPECT_TRUE(visibleUpToTheRoot(t.window(E_UIWND_InsActAtkBoss)->getUINodeByName("Textrue_Monster_1")));
    t.shot("boss-challenge-II");
    ASSERT_TRUE(t.closeTo(E_UIWND_Instance_ActIns, {"Button_Close"}));

    // The monster rush: its first difficulty, the team, the zombie defence, won by the level-40
    // team; it costs its stamina and one of today's plays, on the client as on the server.
    const rapidjson::Document before = serverSnapshot(t);
    const long long nStamina = t.serverInfo("PhysicalPower");
    ASSERT_TRUE(t.press(E_UIWND_Instance_ActIns, "Button_Attack_3_Diff_1", 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_InsActAtkTM));
    ASSERT_TRUE(t.press(E_UIWND_InsActAtkTM, "Button_Attack", 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_InstanceTeam));
    ASSERT_TRUE(t.press(E_UIWND_InstanceTeam, "UIButton_Fight", 120));
    ASSERT_GE(t.env().stepUntilState(eGameState_PlantZombie), 0) << t.describe();
    t.settle(60);
    t.shot("zombie-defence");
    std::map<Goods, long long> shown;
    EXPECT_EQ(E_UIWND_SettleAccounts, playToTheResult(t, 20000, &shown)) << "the monster rush is won";
    t.settle(120);
    // Each zombie killed drops one of the rush's awards: the bag holds what the result showed.
    EXPECT_FALSE(shown.empty());
    expectBagGained(t, shown, before);
    const SC_ActInstanceDefinition* pRush = CDefinitionData::shared()->getSCActInstanceDefinitionByType(3);
    ASSERT_TRUE(pRush);
    ASSERT_TRUE(t.readServer());
    EXPECT_EQ(nStamina - pRush->StaminaNeeded, t.serverInfo("PhysicalPower"));
    const rapidjson::Value* pPlays = serverRecord(t, "TNActInstanceRecord", "ActInstanceType", 3);
    ASSERT_TRUE(pPlays);
    EXPECT_EQ(1, (*pPlays)["TotalTimes"].GetInt());

    // The gold vault: its first difficulty, an egg round of drags along the board's rows until
    // its result.
    // (The window's plays left follow the server's count of the server's day: this client's
    // Sunday is another day, so WonWindow.AWonActivityRoundStaysCountedAfterItsSync reads them.)
    ASSERT_TRUE(t.closeTo(E_UIWND_Instance_ActIns, {"Button_Close", "UIButton_Close"}));
    ASSERT_TRUE(t.press(E_UIWND_Instance_ActIns, "Button_Attack_2_Diff_1", 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_InsActAtkCoin));
    ASSERT_TRUE(t.press(E_UIWND_InsActAtkCoin, "Button_Attack", 60));
    ASSERT_GE(t.env().stepUntilState(eGameState_Egg), 0) << t.describe();
    t.settle(60);
    t.shot("egg-round");
    for (int i = 0; i < 60 && !t.isOpen(E_UIWND_EggResult); ++i) {
        std::vector<std::pair<float, float>> path;
        for (int c = 0; c < 8; ++c) path.push_back(eggCell(c, i % 5));
        t.drag(path);
        t.settle(150);
    }
    ASSERT_TRUE(t.waitForTop(E_UIWND_EggResult));
    t.shot("egg-result");
    ASSERT_TRUE(t.press(E_UIWND_EggResult, "Button_Forward", 120));
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, {"Button_Close", "UIButton_Close"}));
    expectHubShowsServer(t, "the hub after the activities");
}

namespace {

// A guide step row of the sample table's form.
std::string guideStepRow(int nId, int nOrder, int nTask, int nOperation, int nLocation, int nNext, const char* szDialog)
{
    return "{\"UserGuideStepDefinitionID\":" + std::to_string(nId) + ",\"OrderNumber\":" + std::to_string(nOrder) +
           ",\"Step\":" + std::to_string(nOrder) + ",\"Type\":1,\"TaskType\":" + std::to_string(nTask) +
           ",\"RestartNextStep\":1,\"OperationType\":" + std::to_string(nOperation) +
           ",\"SuccessNextStep\":" + std::to_string(nNext) + ",\"FailureNextStep\":" + std::to_string(nNext) +
           ",\"ScreenOffset\":0,\"SpeakerIcon\":\"guide_speaker.png\",\"SpeakerX\":120,\"SpeakerY\":200,"
           "\"Dialog\":\"" + szDialog + "\",\"Tips\":\"\",\"BGPicture\":\"\",\"BGSound\":\"\","
           "\"SoundEffect\":\"guide_pop.wav\",\"MaskType\":1,\"MaskHoleX1\":0,\"MaskHoleY1\":0,"
           "\"MaskHoleX2\":0,\"MaskHoleY2\":0,\"TaskLocation\":" + std::to_string(nLocation) +
           ",\"ArrowLocationX\":0,\"ArrowLocationY\":0}";
}

}  // namespace

// A new player's guide whose welcome on the hub leads to the zombie tutorial (location 14):
// the tutorial battle starts by itself (no button of the player's opens it), its steps run on
// the battle screen with their dialog drawn, and the guide ends there. Before, the step waited
// on the hub for a battle window nothing opened, unseen under an overlay that took every touch.
TEST(TourGuide, AStepOfTheZombieTutorialStartsItsBattleAndShowsItsDialog)
{
    const std::string strDir = ::testing::TempDir() + "tarnels_tour_guide_" + std::to_string(getpid());
    ASSERT_EQ(0, std::system(("rm -rf \"" + strDir + "\" && mkdir -p \"" + strDir + "/definitions\"").c_str()));
    {
        std::ofstream guides(strDir + "/definitions/UserGuideDefinition.json");
        guides << R"({"UserGuideDefinition":[{"UserGuideDefinitionID":1,"Type":1,"TriggerType":1,"TriggerPoint":1,)"
                  R"("FinishRequired":1}]})";
        std::ofstream steps(strDir + "/definitions/UserGuideStepDefinition.json");
        steps << "{\"UserGuideStepDefinition\":[" << guideStepRow(1, 1, 1, 1, 1, 2, "Welcome!") << ","
              << guideStepRow(2, 2, 61, 4, 14, 3, "The zombies come.") << ","
              << guideStepRow(3, 3, 1, 1, 14, 0, "Drag pearls to fight them.") << "]}";
        ASSERT_TRUE(guides && steps);
    }
    ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(strDir));
    Tour t("TOUR-NEW-GUIDE");
    ASSERT_TRUE(t.waitFor(E_UIWND_MainScene_V2));
    t.settle(30);
    ASSERT_TRUE(CGuiGuideMain::exists() && CGuiGuideMain::shared()->getCurStep());
    EXPECT_EQ(1, CGuiGuideMain::shared()->getCurStep()->UserGuideStepDefinitionID);
    EXPECT_TRUE(guideDialogShown());
    t.shot("guide-welcome");

    t.tapScreen();
    ASSERT_GE(t.env().stepUntilState(eGameState_PlantZombie), 0) << t.describe();
    ASSERT_TRUE(t.waitForTop(E_UIWND_PlantZombie_2));
    // The tutorial's first wave comes, then the player's turn with the dialog on the board.
    for (int i = 0; i < 60 * 30 && CGuiGuideMain::exists() && CGuiGuideMain::shared()->getCurStep() &&
                    CGuiGuideMain::shared()->getCurStep()->UserGuideStepDefinitionID != 3;
         ++i)
        t.settle(1);
    ASSERT_TRUE(CGuiGuideMain::exists() && CGuiGuideMain::shared()->getCurStep()) << t.describe();
    EXPECT_EQ(3, CGuiGuideMain::shared()->getCurStep()->UserGuideStepDefinitionID);
    t.settle(30);
    EXPECT_TRUE(guideDialogShown());
    t.shot("guide-on-the-battle");
    t.tapScreen(60);
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning()) << t.describe();
    std::system(("rm -rf \"" + strDir + "\"").c_str());
}

namespace {

// Every close button a window of the hub's reach shows, in the order tried.
const std::initializer_list<const char*> kCloseButtons = {
    "Button_Close",       "UIButton_Close",   "Button_Wnd_Close",  "Button_Back",
    "UIButton_Back",      "Button_Return",    "Button_Cancel",     "UIButton_Cancel",
    "UISpriteButton_Close", "UISpriteButton_Lottery_Close_Btn", "UISpriteButton_Lottery_Close",
    "UISpriteButton_TeamInstance_Close", "Button_Next",   "Button_Confirm"};

// The server's log lines of the method with its code, in order.
std::vector<int> codesOf(const char* szMethod)
{
    std::vector<int> codes;
    for (const gameserver::LogEntry& entry : gameserver::GameServer::shared().log())
        if (entry.method == szMethod) codes.push_back(entry.code);
    return codes;
}

// The stamina box from the hub's stamina button, its purchase confirmed.
void buyStamina(Tour& t)
{
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_AddPhysicalPower"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_BuyPower));
    ASSERT_TRUE(t.press(E_UIWND_BuyPower, "Button_Confirm", 60));
}

// The profile from the hub's portrait, the rename window, a typed name and both confirmations.
void rename(Tour& t, const char* szName)
{
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_UserHead"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_PlayerInfo));
    ASSERT_TRUE(t.press(E_UIWND_PlayerInfo, "Button_ReplaceName"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_SystemPlayerName));
    ASSERT_TRUE(t.press(E_UIWND_SystemPlayerName, "Text_PlayerName", 10));
    for (int i = 0; i < 20; ++i) t.env().harness().backspace();
    ASSERT_TRUE(t.env().harness().typeText(szName));
    t.settle(5);
    ASSERT_TRUE(t.press(E_UIWND_SystemPlayerName, "Button_Confirm", 60));
    ASSERT_TRUE(t.press(E_UIWND_PromptHandle, "Button_Confirm", 60));
}

// Seconds since the epoch of a local date and time ("2026-03-02 10:00:00").
int64_t localClock(const char* szWhen)
{
    struct tm when = {};
    strptime(szWhen, "%Y-%m-%d %H:%M:%S", &when);
    when.tm_isdst = -1;
    return (int64_t)mktime(&when);
}

// A node's box on the screen.
CCRect worldBox(CCNode* pNode)
{
    const CCSize size = pNode->getContentSize();
    const CCPoint a = pNode->convertToWorldSpace(ccp(0, 0));
    const CCPoint b = pNode->convertToWorldSpace(ccp(size.width, size.height));
    return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// The step rows of the server-open week in the activity window: its description and time rows
// come first.
const int kFirstStepRow = 2;

std::string claimState(Tour& t, int nStep)
{
    const int nRow = kFirstStepRow + nStep - 1;
    auto* pGet = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(
        t.itemWidget(E_UIWND_FavoriteActivity, "List_Right_Detail", nRow, "Button_GetReward"));
    CCNode* pTaken = t.itemWidget(E_UIWND_FavoriteActivity, "List_Right_Detail", nRow, "Textrue_GetReward_Already");
    if (!pGet || !pTaken) return "missing";
    if (pTaken->isVisible()) return "claimed";
    return pGet->isVisible() && pGet->isEnable() ? "claim" : "grey";
}

}  // namespace

// A new player's whole session by taps: through the guide, then every window the hub's buttons
// reach, friends among them, opened and closed; then a stamina purchase, a rename and a free
// draw, each of which goes through to the server and shows on the device. Nothing the session
// did (the friends window's batch of lists above all) holds a purchase.
TEST(TourWholeSession, EveryWindowOfTheHubThenAStaminaPurchaseARenameAndAFreeDraw)
{
    Tour t("TOUR-NEW-SESSION");
    throughTheGuideToTheHub(t);
    if (HasFatalFailure()) return;
    // The seven-day gift brings the new player the diamonds the purchases need.
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Gift"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_ServerOpenGiftList));
    ASSERT_TRUE(t.pressNode(t.itemWidget(E_UIWND_ServerOpenGiftList, "List_Server_Gift", 0, "Button_Geted"), 60));
    ASSERT_TRUE(t.waitForTop(E_UIWND_MainScene_V2));

    for (const char* szButton : {"Button_Friend", "Button_Mail", "Button_SignIn", "Button_Hero", "Button_Package",
                                 "Button_Achievement", "Button_Everyday", "Button_Activity", "Button_Lottery",
                                 "Button_Recharge", "Button_AddGameCurrency", "Button_AddAntsCurrency",
                                 "Button_AddPhysicalPower", "Button_UserHead", "Button_Store", "Button_Gift",
                                 "Button_Ad_Click", "Button_InsAct", "Button_Friend"}) {
        SCOPED_TRACE(szButton);
        ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, szButton, 60));
        t.settle(30);
        t.shot(std::string("hub-") + szButton);
        // A button the new player's level keeps shut says so; every other opens its window.
        if (CUIWindowManager::shared()->getTopUIWndId() != E_UIWND_MainScene_V2) {
            ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, kCloseButtons));
        }
        EXPECT_FALSE(CUIWindow::arePaidRequestsHeld()) << "the session left the device behind";
    }
    int nBatches = 0;
    for (const gameserver::LogEntry& entry : gameserver::GameServer::shared().log())
        nBatches += entry.methodName == "doServiceArray";
    EXPECT_GE(nBatches, 2) << "the friends window's lists";

    // Diamonds for the purchases, bought in the diamond shop through the channel store.
    ASSERT_TRUE(t.readServer());
    const long long nBeforeDeposit = t.serverInfo("AntsCurrency");
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Recharge"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_BuyDiamond));
    ASSERT_TRUE(t.pressNode(t.itemWidget(E_UIWND_BuyDiamond, "List_Cost_Category", 0, "Button_Buy"), 10));
    t.env().stepUntil([&]() { return !t.readServer() || t.serverInfo("AntsCurrency") > nBeforeDeposit; },
                      "the deposit reaching the server");
    t.settle(60);
    t.shot("session-deposit");
    ASSERT_TRUE(t.readServer());
    ASSERT_GT(t.serverInfo("AntsCurrency"), nBeforeDeposit) << "the deposit\n" << t.describe();
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, kCloseButtons));
    expectHubShowsServer(t, "after the deposit");

    // Two packs of 60 diamonds and the month card: each is an order of its own, credited on the
    // server and shown on the hub as the server holds it.
    const std::string strBooked = CTablePool::shared()->getStrByKeyword("PaymentSucceed_LoadSucceed");
    const std::pair<std::string, long long> topUps[] = {
        {CTablePool::shared()->formatStrByKeyword("DiamondGet", {60}), 60},
        {CTablePool::shared()->formatStrByKeyword("DiamondGet", {60}), 60},
        {CTablePool::shared()->formatStrByKeyword("MonthCard", {300}), 300}};
    int nTopUp = 0;
    for (const auto& topUp : topUps) {
        SCOPED_TRACE(topUp.first);
        ASSERT_TRUE(t.readServer());
        const long long nBefore = t.serverInfo("AntsCurrency");
        ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Recharge"));
        ASSERT_TRUE(t.waitForTop(E_UIWND_BuyDiamond));
        const int nRow = findItem(t, E_UIWND_BuyDiamond, "List_Cost_Category", "Text_CurrencyNum", topUp.first);
        ASSERT_GE(nRow, 0) << t.describe();
        ASSERT_TRUE(t.pressNode(t.itemWidget(E_UIWND_BuyDiamond, "List_Cost_Category", nRow, "Button_Buy"), 10));
        // The device polls until the server books the order, then says so.
        ASSERT_TRUE(t.waitForTop(E_UIWND_CommonWordTip, 30)) << t.describe();
        t.shot("session-top-up-" + std::to_string(++nTopUp));
        ASSERT_TRUE(t.readServer());
        EXPECT_EQ(nBefore + topUp.second, t.serverInfo("AntsCurrency")) << "credited under its own order";
        ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, kCloseButtons));
        expectHubShowsServer(t, topUp.first.c_str());
    }
    EXPECT_EQ(std::vector<int>(4, 1), codesOf("changeOrderStatus")) << "four orders, each confirmed once";
    // The month card runs on the server, and the hub offers its daily pickup, which pays once.
    ASSERT_TRUE(t.readServer());
    const rapidjson::Value* pCards = t.serverSection("Monthcard_log");
    ASSERT_TRUE(pCards && pCards->IsArray() && pCards->Size() == 1u);
    std::string strNow;
    ASSERT_TRUE(KelvoHelper::CKVTime::getLocalTime(strNow, KelvoHelper::E_TimeFormat_DateTime));
    EXPECT_GT(std::string((*pCards)[0]["MonthCardExpiredTime"].GetString()), strNow);
    t.settle(2);
    EXPECT_TRUE(t.window(E_UIWND_MainScene_V2)->getUINodeByName("Textrue_GetDiamondFlag")->isVisible());
    const long long nBeforePickup = t.serverInfo("AntsCurrency");
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_GetDiamond", 60));
    t.shot("session-month-card-pickup");
    EXPECT_NE(std::string::npos,
              t.promptTexts().find(CTablePool::shared()->formatStrByKeyword("getMonthCardDiamond", {100})))
        << t.promptTexts();
    ASSERT_TRUE(t.readServer());
    EXPECT_EQ(nBeforePickup + 100, t.serverInfo("AntsCurrency"));
    expectHubShowsServer(t, "after the month card's pickup");
    EXPECT_FALSE(t.window(E_UIWND_MainScene_V2)->getUINodeByName("Textrue_GetDiamondFlag")->isVisible());

    ASSERT_TRUE(t.readServer());
    const long long nStamina = t.serverInfo("PhysicalPower"), nDiamonds = t.serverInfo("AntsCurrency");
    ASSERT_GE(nDiamonds, 150) << "the purchases need 50 and 100 diamonds";
    buyStamina(t);
    if (HasFatalFailure()) return;
    t.shot("session-stamina");
    EXPECT_EQ(std::vector<int>{1}, codesOf("buyPhysical"));
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, kCloseButtons));
    ASSERT_TRUE(t.readServer());
    EXPECT_EQ(nStamina + 120, t.serverInfo("PhysicalPower"));
    expectHubShowsServer(t, "after the stamina purchase");

    rename(t, "Wanderer");
    if (HasFatalFailure()) return;
    t.shot("session-rename");
    EXPECT_EQ(std::vector<int>{1}, codesOf("updateUserName"));
    ASSERT_TRUE(t.readServer());
    EXPECT_STREQ("Wanderer", (*t.serverRow())["UserInfo"]["UserName"].GetString());
    EXPECT_EQ("Wanderer", t.text(E_UIWND_PlayerInfo, "Text_PlayerName"));
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, kCloseButtons));
    expectHubShowsServer(t, "after the rename");

    // The gold wheel's free draws: the new player has drawn once in the guide's hub tour, the
    // rest are free.
    const size_t nDraws = codesOf("userLottery").size();
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Lottery"));
    ASSERT_TRUE(t.press(E_UIWND_LotteryEntry, "UISpriteButton_Fortune_Btn"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Lottery));
    EXPECT_TRUE(t.window(E_UIWND_Lottery)->getUINodeByName("UISpriteButton_OneTime_GoldFree")->isEnable())
        << "the free draw is offered";
    ASSERT_TRUE(t.press(E_UIWND_Lottery, "UISpriteButton_OneTime_GoldFree", 240));
    ASSERT_TRUE(t.waitForTop(E_UIWND_CommonHeroShow));
    t.shot("session-free-draw");
    const std::vector<int> draws = codesOf("userLottery");
    ASSERT_EQ(nDraws + 1, draws.size());
    EXPECT_EQ(1, draws.back());
    ASSERT_TRUE(t.closeTo(E_UIWND_Lottery));
    t.settle(240);
    EXPECT_FALSE(CUIWindow::arePaidRequestsHeld());
}

// The second sample player's purchases with their replies lost on the way (a store buy, a
// diamond draw and a rename), as the player sees them: the network message, the failure, a tap
// on the held control that says why, the session's own catch-up of the server's figures (its
// first read failing too, so the player reads that the server cannot be reached, and then it tries
// again by itself), and a second purchase, charged once.
TEST(TourCatchUp, LostRepliesOfABuyADrawAndARenameAreCaughtUpByThemselves)
{
    Tour t("TARNELS-DEV-0020", "10020");
    ASSERT_TRUE(t.waitFor(E_UIWND_MainScene_V2));
    t.settle(60);
    expectHubShowsServer(t, "the sample player's hub");
    auto lose = [&](const char* szMethod) {
        ASSERT_TRUE(gameserver::GameServer::shared().setSwitch(szMethod, "drop", 1));
        // No answer comes back to the catch-up's reads either, until the held control was tapped.
        ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("getUserDataInfo", "drop"));
    };
    // The network message of a lost reply, confirmed; then the failure.
    auto confirmTheNetworkMessage = [&](const char* szStep) {
        ASSERT_TRUE(t.waitForTop(E_UIWND_DialogConfirm)) << t.describe();
        t.shot(std::string(szStep) + "-network");
        ASSERT_TRUE(t.press(E_UIWND_DialogConfirm, "Button_Confirm", 10));
        EXPECT_TRUE(CUIWindow::arePaidRequestsHeld()) << t.describe();
    };
    // The held control's tap says why, then the catch-up comes by itself within a few seconds.
    auto heldThenCaughtUp = [&](E_UIWindowId eId, const char* szControl, const char* szStep) {
        // The catch-up's first read got no answer either: the server cannot be reached.
        t.env().stepUntil([]() { return CSessionCatchUp::shared()->getState() == CSessionCatchUp::eState_Unreachable; },
                          "the catch-up's first read failing");
        ASSERT_EQ(CSessionCatchUp::eState_Unreachable, CSessionCatchUp::shared()->getState()) << t.describe();
        ASSERT_TRUE(t.closeTo(eId, {"Button_Wnd_Close", "Button_Confirm"}));
        ASSERT_TRUE(t.press(eId, szControl, 1));
        EXPECT_NE(std::string::npos,
                  t.promptTexts().find(CTablePool::shared()->getStrByKeyword("PaidRequestHeldOffline")))
            << t.promptTexts();
        t.shot(std::string(szStep) + "-held");
        ASSERT_TRUE(gameserver::GameServer::shared().clearSwitches());
        const double fHeldSince = t.env().harness().now();
        t.env().stepUntil([]() { return !CUIWindow::arePaidRequestsHeld(); }, "the catch-up by itself");
        ASSERT_FALSE(CUIWindow::arePaidRequestsHeld()) << "not caught up by itself\n" << t.describe();
        EXPECT_LE(t.env().harness().now() - fHeldSince, 15.0) << "caught up within a few seconds of play";
        t.settle(2);
    };

    // The store: the first offer bought, its reply lost.
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Store"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Store));
    ASSERT_TRUE(t.pressNode(t.itemWidget(E_UIWND_Store, "List_Store", 0, "Button_Buy")));
    ASSERT_TRUE(t.waitForTop(E_UIWND_StoreBuy));
    lose("buyGoods");
    ASSERT_TRUE(t.press(E_UIWND_StoreBuy, "Button_Buy", 10));
    confirmTheNetworkMessage("store");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(t.closeTo(E_UIWND_Store, {"Button_Wnd_Close", "Button_Confirm", "Button_Close"}));
    // The store's list, read again, shows the lost purchase's offer sold: the player picks another.
    t.shot("store-after-failure");
    ASSERT_TRUE(t.pressNode(t.itemWidget(E_UIWND_Store, "List_Store", 2, "Button_Buy")));
    ASSERT_TRUE(t.waitForTop(E_UIWND_StoreBuy));
    heldThenCaughtUp(E_UIWND_StoreBuy, "Button_Buy", "store");
    if (HasFatalFailure()) return;
    expectHubShowsServer(t, "the store buy caught up");
    ASSERT_TRUE(t.readServer());
    const long long nGold = t.serverInfo("GameCurrency"), nDiamonds = t.serverInfo("AntsCurrency");
    ASSERT_TRUE(t.window(E_UIWND_StoreBuy)->getUINodeByName("Button_Buy")->isEnable()) << "offered again";
    ASSERT_TRUE(t.press(E_UIWND_StoreBuy, "Button_Buy", 60));
    t.shot("store-second");
    EXPECT_EQ(2u, codesOf("buyGoods").size()) << "one request for each purchase";
    ASSERT_TRUE(t.readServer());
    EXPECT_TRUE(t.serverInfo("GameCurrency") < nGold || t.serverInfo("AntsCurrency") < nDiamonds)
        << "the second purchase was charged";
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, kCloseButtons));
    expectHubShowsServer(t, "after the second store buy");

    // The diamond wheel: its free draw first (a free draw is never held), then the one draw for
    // diamonds, its reply lost.
    ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Lottery"));
    ASSERT_TRUE(t.press(E_UIWND_LotteryEntry, "UISpriteButton_Gold_Btn"));
    ASSERT_TRUE(t.waitForTop(E_UIWND_Lottery));
    ASSERT_EQ(CTablePool::shared()->getStrByKeyword("Free"), t.text(E_UIWND_Lottery, "UIText_OneTime_Free_Or_Need_Diamond"));
    ASSERT_TRUE(t.press(E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond", 240));
    ASSERT_TRUE(t.waitForTop(E_UIWND_CommonHeroShow)) << t.describe();
    ASSERT_TRUE(t.closeTo(E_UIWND_Lottery));
    t.settle(240);
    ASSERT_TRUE(t.press(E_UIWND_Lottery, "UISpriteButton_Sure", 30));
    ASSERT_EQ(1u, codesOf("userLottery").size());
    lose("userLottery");
    ASSERT_TRUE(t.press(E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond", 10));
    confirmTheNetworkMessage("draw");
    if (HasFatalFailure()) return;
    heldThenCaughtUp(E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond", "draw");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(t.readServer());
    const long long nBeforeDraw = t.serverInfo("AntsCurrency");
    ASSERT_TRUE(t.press(E_UIWND_Lottery, "UISpriteButton_OneTime_Diamond", 240));
    ASSERT_TRUE(t.waitForTop(E_UIWND_CommonHeroShow)) << t.describe();
    t.shot("draw-second");
    EXPECT_EQ(3u, codesOf("userLottery").size());
    ASSERT_TRUE(t.readServer());
    EXPECT_LT(t.serverInfo("AntsCurrency"), nBeforeDraw) << "the second draw was charged";
    ASSERT_TRUE(t.closeTo(E_UIWND_Lottery));
    t.settle(240);
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, kCloseButtons));
    expectHubShowsServer(t, "after the second draw");

    // The rename, its reply lost; then a second rename.
    lose("updateUserName");
    rename(t, "Lost Heron");
    if (HasFatalFailure()) return;
    confirmTheNetworkMessage("rename");
    if (HasFatalFailure()) return;
    heldThenCaughtUp(E_UIWND_SystemPlayerName, "Button_Confirm", "rename");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(t.readServer());
    EXPECT_STREQ("Lost Heron", (*t.serverRow())["UserInfo"]["UserName"].GetString());
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, kCloseButtons));
    rename(t, "Found Heron");
    if (HasFatalFailure()) return;
    t.shot("rename-second");
    EXPECT_EQ(2u, codesOf("updateUserName").size());
    ASSERT_TRUE(t.readServer());
    EXPECT_STREQ("Found Heron", (*t.serverRow())["UserInfo"]["UserName"].GetString());
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, kCloseButtons));
    expectHubShowsServer(t, "after the second rename");
}

// The server-open week (开服周, "开服七天内登录，即可逐档领取奖励") counts a new account's login a
// day: after logins on two days its first two steps are claimed by 领取 in the activity window,
// and their awards reach the server's player. The server's day of each login is pinned by the
// login's fixture; the test's tables hold no guide, so each login ends on the hub.
TEST(TourServerOpenWeek, ANewAccountLogsInOnTwoDaysAndClaimsTwoSteps)
{
    const char* const kDays[] = {"2026-03-02 10:00:00", "2026-03-03 10:00:00"};
    const std::string strDir = ::testing::TempDir() + "tarnels_tour_week_" + std::to_string(getpid());
    ASSERT_EQ(0, std::system(("rm -rf \"" + strDir + "\" && mkdir -p \"" + strDir + "/definitions\"").c_str()));
    // The channel store's login road (the launch's own) and the device's, alike.
    for (const char* szLogin : {"initializeUser", "initializeUserByDeviceID"}) {
        std::ofstream logins(strDir + "/" + szLogin + ".json");
        logins << "[";
        for (const char* szDay : kDays)
            logins << (szDay == kDays[0] ? "" : ",") << R"({"code":1,"errMsg":"","info":{"Now":")" << szDay << "\"}}";
        logins << "]";
        ASSERT_TRUE(logins);
    }
    {
        std::ofstream guides(strDir + "/definitions/UserGuideDefinition.json");
        guides << R"({"UserGuideDefinition":[]})";
        ASSERT_TRUE(guides);
    }
    ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(strDir));
    cocos2d::testkit::TempDir client;
    const struct
    {
        const char* schedule;
        const char* steps[3];
    } days[] = {{"(1/7)", {"claim", "grey", "grey"}}, {"(2/7)", {"claim", "claim", "grey"}}};
    std::unique_ptr<Tour> pTour;
    for (int nDay = 0; nDay < 2; ++nDay) {
        SCOPED_TRACE(kDays[nDay]);
        pTour.reset();  // the game quit before the next day's start
        pTour.reset(new Tour("TOUR-NEW-WEEK", "", localClock(kDays[nDay]), client.path()));
        Tour& t = *pTour;
        ASSERT_TRUE(t.waitFor(E_UIWND_MainScene_V2));
        t.settle(60);
        ASSERT_TRUE(t.press(E_UIWND_MainScene_V2, "Button_Activity"));
        ASSERT_TRUE(t.waitForTop(E_UIWND_FavoriteActivity));
        t.shot("server-open-week-day-" + std::to_string(nDay + 1));
        EXPECT_EQ("开服周礼包", t.text(E_UIWND_FavoriteActivity, "Text_Activity_Name"));
        for (int nStep = 1; nStep <= 3; ++nStep) {
            SCOPED_TRACE(nStep);
            const int nRow = kFirstStepRow + nStep - 1;
            EXPECT_EQ("第" + std::to_string(nStep) + "天",
                      t.itemText(E_UIWND_FavoriteActivity, "List_Right_Detail", nRow, "Text_Item_Name"));
            EXPECT_EQ(days[nDay].schedule, t.itemText(E_UIWND_FavoriteActivity, "List_Right_Detail", nRow, "Text_Schedule"));
            EXPECT_EQ(days[nDay].steps[nStep - 1], claimState(t, nStep));
        }
        if (nDay == 0) {
            ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, {"UIButton_Close"}));
        }
    }
    Tour& t = *pTour;
    ASSERT_TRUE(t.readServer());
    const long long nGold = t.serverInfo("GameCurrency");
    CUIWindow* pActivity = t.window(E_UIWND_FavoriteActivity);
    CCNode* pList = pActivity ? pActivity->getUINodeByName("List_Right_Detail") : nullptr;
    ASSERT_NE(pList, nullptr);
    const CCRect list = worldBox(pList);
    for (int nStep = 1; nStep <= 2; ++nStep) {
        SCOPED_TRACE(nStep);
        CCNode* pGet = t.itemWidget(E_UIWND_FavoriteActivity, "List_Right_Detail", kFirstStepRow + nStep - 1,
                                    "Button_GetReward");
        ASSERT_NE(pGet, nullptr);
        // A button the list shows only in part is scrolled into view first, as a finger would.
        for (int nDrag = 0; nDrag < 4 && worldBox(pGet).getMinY() < list.getMinY(); ++nDrag) {
            const float fX = list.getMidX();
            t.drag({{fX, list.getMinY() + 40}, {fX, list.getMinY() + 160}});
            t.settle(60);
        }
        ASSERT_GE(worldBox(pGet).getMinY(), list.getMinY()) << "the list shows the whole button";
        ASSERT_TRUE(t.pressNode(pGet, 60));
        EXPECT_EQ("claimed", claimState(t, nStep));
    }
    t.shot("server-open-week-claimed");
    EXPECT_EQ("grey", claimState(t, 3));
    ASSERT_TRUE(t.readServer());
    EXPECT_EQ(nGold + 5000 + 8000, t.serverInfo("GameCurrency")) << "the gold of steps 1 and 2";
    const rapidjson::Value* pRecords = t.serverSection("UserPickupGiftRec");
    ASSERT_NE(pRecords, nullptr);
    std::set<int> claimed;
    for (const rapidjson::Value& rec : pRecords->GetArray()) {
        if (rec["GiftType"].GetInt() == 5 && rec["PickupTime"].GetStringLength() > 0) claimed.insert(rec["AwardStep"].GetInt());
    }
    EXPECT_EQ((std::set<int>{1, 2}), claimed);
    ASSERT_TRUE(t.closeTo(E_UIWND_MainScene_V2, {"UIButton_Close"}));
    expectHubShowsServer(t, "after the two claims");
    pTour.reset();
    std::system(("rm -rf \"" + strDir + "\"").c_str());
}
