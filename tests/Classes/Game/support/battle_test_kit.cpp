/*
 * Builds a headless battle world around each test and takes it apart again. SetUp resets
 * process-wide singletons, loads the sample rows and gets a scene running; the builders then hang
 * slot nodes, widgets and roles on that scene, and tests read the outcome back from recorded
 * events, sounds, log lines and labels. Roles and states made here carry a reference that the
 * fixture holds until TearDown. Definitions, draws, audio and search paths outlive a single test,
 * so a new piece of shared state needs a reset in SetUp or TearDown too.
 */
#include "battle_test_kit.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "Audio/AudioManager.h"
#include "CDRecordingAudioBackend.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/BattleRandom.h"
#include "Game/BattleResource.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_Fight.h"
#include "Game/PZMissileManager.h"
#include "SimpleAudioEngine.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "label_nodes/CCLabelBMFont.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "platform/CCFileUtils.h"
#include "scene/CCScene.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;

namespace battletest {

namespace {

// A slash is added after TARNELS_SOURCE_DIR, but the other paths are joined straight on to
// TARNELS_RESOURCE_DIR, so that one has to end in a slash already.
const std::string kSpine = std::string(TARNELS_SOURCE_DIR) + "/Resources/spine/";
const std::string kResources = TARNELS_RESOURCE_DIR;
const std::string kFonts = std::string(TARNELS_RESOURCE_DIR) + "fonts/";
const std::string kImages = std::string(TARNELS_RESOURCE_DIR) + "images/";
const std::string kLayouts = std::string(TARNELS_RESOURCE_DIR) + "ui/";

// An unreadable file and an empty one both come back as an empty string, so a caller cannot tell
// them apart.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

}  // namespace

const std::vector<std::string>& battleDefinitionTables()
{
    // The function-local static keeps the returned reference valid for the rest of the run.
    // MonsterDefinition is not in the list; the zombie fixtures load it themselves.
    static const std::vector<std::string> s_tables = {"BulletDefinition", "HeroDefinition", "SkillDefinition",
                                                      "SkillEffectDefinition"};
    return s_tables;
}

// The casts cut towards zero instead of rounding: (99.9, 20.2) gives "99,20".
std::string at(const CCPoint& p) { return std::to_string((int)p.x) + "," + std::to_string((int)p.y); }

std::vector<spine::SkeletonAnimation*> skeletonsUnder(CCNode* pNode)
{
    std::vector<spine::SkeletonAnimation*> out;
    // The child array is null until a node has been given a child, so this case has to leave
    // before the loop.
    if (!pNode->getChildren()) return out;
    CCObject* pChild = nullptr;
    CCARRAY_FOREACH(pNode->getChildren(), pChild)
    {
        if (auto* p = dynamic_cast<spine::SkeletonAnimation*>(pChild)) out.push_back(p);
    }
    return out;
}

// Carries on after a failed table, so one run reports every bad one. A name without a branch below
// leaves bRead false and fails the test: a new table needs its own line here as well as a sample
// file.
bool loadSampleDefinitions(CDefinitionData& store, const std::vector<std::string>& tables)
{
    bool bAll = true;
    for (const std::string& name : tables) {
        const std::string text = readFile(std::string(TARNELS_DEFINITION_SAMPLES) + name + ".json");
        bool bRead = false;
        if (name == "BulletDefinition") bRead = store.parseJson_BulletDefinition(text.c_str());
        else if (name == "HeroDefinition") bRead = store.parseJson_HeroDefinition(text.c_str());
        else if (name == "SkillDefinition") bRead = store.parseJson_SkillDefinition(text.c_str());
        else if (name == "SkillEffectDefinition") bRead = store.parseJson_SkillEffectDefinition(text.c_str());
        else if (name == "MonsterDefinition") bRead = store.parseJson_MonsterDefinition(text.c_str());
        EXPECT_TRUE(bRead) << "sample table " << name;
        bAll = bAll && bRead;
    }
    return bAll;
}

SC_CombatTeamMember makeMember(int nHP, int nDefense, int nProperty, const std::string& animation)
{
    SC_CombatTeamMember m;
    // Positions count from 1 and slots from 0: makeRole turns this 1 into slot 0.
    m.Position = 1;
    m.HP = nHP;
    m.Attack = 300;
    m.Restore = 90;
    m.Defense = nDefense;
    m.Porperty = nProperty;
    m.HeroName = "Tamsin";
    m.Level = 10;
    m.Stars = 2;
    m.HeroAnimation = animation;
    m.AnimationDirection = 1;
    m.BulletFlyingTime = 9;
    m.BulletDefinitionID = 2;
    m.ShootPointX = 90;
    m.ShootPointY = 70;
    return m;
}

// One count for all scripted skills; SetUp sets it back to 0, so each test starts its own count.
int ScriptedSkill::s_deleted = 0;

ScriptedSkill::ScriptedSkill(int nSkillID, int nValue, int nData1, int nData2)
{
    m_nSkillID = nSkillID;
    m_nReleaseValue = nValue;
    m_nEffectData1 = nData1;
    m_nEffectData2 = nData2;
    m_nReleaseType = 2;
    m_bUseColdTime = true;
}

ScriptedSkill::~ScriptedSkill() { ++s_deleted; }

ScriptedDraws::ScriptedDraws(const std::vector<int>& values) { CBattleRandom::feedDraws(values); }

ScriptedDraws::~ScriptedDraws()
{
    // A non-fatal check, so the clearing below still runs and leftover values cannot leak into
    // later draws.
    EXPECT_EQ(0, CBattleRandom::drawsLeft()) << "scripted draws left unused";
    CBattleRandom::clearDraws();
}

int ScriptedDraws::taken() const { return CBattleRandom::drawsTaken(); }

void BattleTest::SetUp()
{
    CCFileUtils* pUtils = CCFileUtils::sharedFileUtils();
    // Lets the tests name files without a folder, as newTextureWidget does. Each path added here
    // needs its matching removal in TearDown.
    pUtils->addSearchPath(kSpine.c_str());
    pUtils->addSearchPath(kFonts.c_str());
    pUtils->addSearchPath(kResources.c_str());
    pUtils->addSearchPath(kImages.c_str());
    pUtils->addSearchPath(kLayouts.c_str());
    CocosDenshion::SimpleAudioEngine::sharedEngine()->setBackend(
        std::make_unique<CocosDenshion::CDRecordingAudioBackend>());
    // The engine owns the backend after the move above; this is only a borrowed pointer, good
    // until another backend is set.
    m_pAudio = static_cast<CocosDenshion::CDRecordingAudioBackend*>(
        CocosDenshion::SimpleAudioEngine::sharedEngine()->getBackend());
    m_pAudio->clearEvents();

    // The purge comes before shared(), so the rows are read into a new store and nothing a
    // previous test loaded remains.
    CDefinitionData::purgeShared();
    m_pDefinitions = CDefinitionData::shared();
    loadSampleDefinitions(*m_pDefinitions, battleDefinitionTables());
    CBattleResource::forgetMissing();
    CBattleRandom::clearDraws();
    ScriptedSkill::s_deleted = 0;
    // These flags are static and would otherwise carry over from one test to the next.
    CGameState_Fight::s_TeamBewitchingDone = false;
    CGameState_Fight::s_TeamPullWoodFromBoatDone = false;

    m_pScene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(m_pScene);
    m_harness.step(1);  // the scene starts running at the end of its first frame
}

void BattleTest::TearDown()
{
    for (GameRole* pRole : m_roles) {
        // Off the scheduler before the release, so no later frame updates a role the fixture has
        // given up.
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(pRole);
        pRole->release();
    }
    m_roles.clear();
    for (TestBattleState* pState : m_states) pState->release();
    m_states.clear();
    CGameState_Fight::s_TeamBewitchingDone = false;
    CGameState_Fight::s_TeamPullWoodFromBoatDone = false;
    PZMissileManager::purgeSharedManager();
    CAudioManager::purgeShared();
    CDefinitionData::purgeShared();
    m_pDefinitions = nullptr;
    CBattleResource::forgetMissing();
    CBattleRandom::clearDraws();
    CCLabelBMFont::purgeCachedData();
    CCFileUtils* pUtils = CCFileUtils::sharedFileUtils();
    pUtils->removeSearchPath(kSpine.c_str());
    pUtils->removeSearchPath(kFonts.c_str());
    pUtils->removeSearchPath(kResources.c_str());
    pUtils->removeSearchPath(kImages.c_str());
    pUtils->removeSearchPath(kLayouts.c_str());
}

CCNode* BattleTest::addSlotNode(float x, float y)
{
    CCNode* pNode = CCNode::create();
    pNode->setPosition(ccp(x, y));
    m_pScene->addChild(pNode);
    return pNode;
}

KelvoUI::CUINode_Texture* BattleTest::newTextureWidget(CCNode* pParent)
{
    // Any whole image will do: the widget needs a picture to show a progress.
    KelvoUI::CUINode_Texture* pTex = KelvoUI::CUINode_Texture::createUINode_Texture("sidebar_bar.png", true);
    EXPECT_TRUE(pTex);
    // EXPECT_TRUE records the failure but does not return, so the null case has to leave here
    // before the widget is used.
    if (!pTex) return nullptr;
    pTex->setProgressType(KelvoUI::E_ProgressBar_Horizontal);
    if (pParent) pParent->addChild(pTex);
    return pTex;
}

void TestBattleState::handleGameEvent(stGameEvent* pEvent)
{
    // Stores a copy, so the record stays good after the queue is done with the event. The hook
    // gets the original, and may therefore grow the list without its argument moving.
    handled.push_back(*pEvent);
    if (onHandle) onHandle(*pEvent);
}

TestBattleState* BattleTest::newState(int nBattleKind)
{
    // The reference from new belongs to m_states and is released in TearDown; a test that releases
    // the state itself must retain it first.
    TestBattleState* pState = new TestBattleState(nBattleKind);
    m_states.push_back(pState);
    return pState;
}

void BattleTest::putOnBoard(GameRoleTeam* pTeam, GamePearlPanel* pBoard)
{
    // Each slot is used without a null check, so the team needs a role in all kSlotCount of them.
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) pTeam->getGameRole(i)->setGamePearlPanel(pBoard);
}

GameRole* BattleTest::newRole()
{
    GameRole* pRole = new GameRole();
    m_roles.push_back(pRole);
    // Updated every frame, as the battle state updates its teams.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(pRole, 0, false);
    return pRole;
}

// Attaches the nodes and sets side and slot first, then calls initRole, and marks the role valid
// last. The bar hangs under its own root node, while the element icon sits directly on the scene.
GameRole* BattleTest::makeRole(const SC_CombatTeamMember& member, int nMode, int nSide)
{
    GameRole* pRole = newRole();
    CCNode* pSlot = addSlotNode();
    pRole->setEntityNode(pSlot);
    pRole->setSide(nSide);
    pRole->setSlot(member.Position - 1);
    CCNode* pRoot = CCNode::create();
    m_pScene->addChild(pRoot);
    pRole->setHPTexRoot(pRoot);
    pRole->setHPTex(newTextureWidget(pRoot));
    pRole->setPropertyTex(newTextureWidget(m_pScene));
    pRole->setInitPos(100, 200);
    // A result other than 1 fails the test without stopping it, and the role is still made valid
    // and returned.
    EXPECT_EQ(1, pRole->initRole(&member, nMode));
    pRole->setValid(1);
    return pRole;
}

std::vector<std::string> BattleTest::soundEffects() const
{
    std::vector<std::string> out;
    for (const std::string& e : m_pAudio->events()) {
        if (e.compare(0, 11, "playEffect ") != 0) continue;
        // The prefix is 11 characters long, and the path runs from there to the next space. For
        // "playEffect sounds/a.wav once #3" that space is at 23, so 12 characters are taken and
        // "a.wav" is left after the last slash. With no slash, npos + 1 wraps to 0 and the whole
        // path is kept.
        std::string path = e.substr(11, e.find(' ', 11) - 11);
        out.push_back(path.substr(path.rfind('/') + 1));
    }
    return out;
}

int BattleTest::logCount(const std::string& text) const
{
    int n = 0;
    // Adds 0 or 1 for each line, so a line holding the text twice still counts once.
    for (const std::string& line : m_harness.logLines()) n += line.find(text) != std::string::npos;
    return n;
}

std::vector<CCLabelBMFont*> BattleTest::labelsUnder(CCNode* pNode, CCNode* pExcept) const
{
    std::vector<CCLabelBMFont*> out;
    // A null node gives an empty list, so tests may pass a node that was never created.
    if (!pNode || !pNode->getChildren()) return out;
    CCObject* pChild = nullptr;
    CCARRAY_FOREACH(pNode->getChildren(), pChild)
    {
        CCLabelBMFont* pLabel = dynamic_cast<CCLabelBMFont*>(pChild);
        if (pLabel && pLabel != pExcept) out.push_back(pLabel);
    }
    return out;
}

}  // namespace battletest
