#ifndef BATTLE_TEST_KIT_H
#define BATTLE_TEST_KIT_H

// The battle test kit: a fixture that runs the engine headless with the placeholder skeletons,
// the bitmap fonts and the recording audio backend, the sample definition rows the stand-in
// server serves (read through the store's own readers), scripted draws and small builders of
// team members, roles and skills. Later battle tests extend it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Game/CombatTeam.h"
#include "Game/GameSkillAttr.h"
#include "Game/GameState_GameBase.h"
#include "testkit/CCTestHarness.h"

namespace cocos2d {
class CCNode;
class CCPoint;
class CCScene;
class CCLabelBMFont;
}
namespace spine {
class SkeletonAnimation;
}
namespace CocosDenshion {
class CDRecordingAudioBackend;
}
namespace KelvoUI {
class CUINode_Texture;
}
class CDefinitionData;
class GamePearlPanel;
class GameRole;
class GameRoleTeam;

namespace battletest {

// The definition tables the battle reads, by their table names.
const std::vector<std::string>& battleDefinitionTables();
// A position as "x,y" in whole points.
std::string at(const cocos2d::CCPoint& p);
// The skeleton animations directly under the node.
std::vector<spine::SkeletonAnimation*> skeletonsUnder(cocos2d::CCNode* pNode);

// Reads the named sample tables into the store with its own readers; false (with a test
// failure) when one does not read.
bool loadSampleDefinitions(CDefinitionData& store, const std::vector<std::string>& tables);

// A member as the team window fills it, with the placeholder figure "hero0001".
SC_CombatTeamMember makeMember(int nHP = 1000, int nDefense = 30, int nProperty = 1,
                               const std::string& animation = "hero0001");

// A skill with the numbers addSkill reads; its automatic effect does nothing.
class ScriptedSkill : public GameSkillAttr
{
public:
    ScriptedSkill(int nSkillID, int nValue, int nData1 = 0, int nData2 = 0);
    bool cal() override { return false; }
    // Counts deletions, so tests see which skills the role kept.
    ~ScriptedSkill() override;
    static int s_deleted;
};

// The draws of CBattleRandom for one block; checks on leaving that every scripted value was used.
class ScriptedDraws
{
public:
    explicit ScriptedDraws(const std::vector<int>& values);
    ~ScriptedDraws();
    int taken() const;

private:
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;
};

// The battle state base with a chosen battle kind, as the three battle states will use it: its
// frame drains the event queue; it records the events it handles and the deaths reported to it.
class TestBattleState : public CGameState_GameBase
{
public:
    explicit TestBattleState(int nBattleKind) { m_nBattleKind = nBattleKind; }
    void update(float dt) override { drainGameEvents(dt); }
    E_GameStateType getType() override { return eGameState_Fight; }
    void onEnter() override {}
    void onExit() override {}
    void handleGameEvent(stGameEvent* pEvent) override;
    void onOneRoleDied(GameRole* pRole) override { died.push_back(pRole); }

    std::vector<stGameEvent> handled;
    std::vector<GameRole*> died;
    // Runs after an event is recorded, with the state's own queue at hand.
    std::function<void(const stGameEvent&)> onHandle;
};

class BattleTest : public ::testing::Test
{
protected:
    // Pixel tests draw with SDL's software renderer; the others only record the draws.
    explicit BattleTest(cocos2d::testkit::Harness::Drawing eDrawing = cocos2d::testkit::Harness::kRecorded)
        : m_harness(1, 1136, 640, eDrawing)
    {
    }
    void SetUp() override;
    void TearDown() override;

    // A slot node on the running scene at the position, like a role's layout node.
    cocos2d::CCNode* addSlotNode(float x = 100, float y = 200);
    // A role of the kit (released at tear-down) on a new slot node, with an HP bar, its root
    // and an element icon, set up from the member and made valid.
    GameRole* makeRole(const SC_CombatTeamMember& member, int nMode = 1, int nSide = 0);
    // A bare role of the kit, nothing attached, updated every frame like a team's roles.
    GameRole* newRole();
    // An image widget showing a progress, as the battle window's HP bars do.
    KelvoUI::CUINode_Texture* newTextureWidget(cocos2d::CCNode* pParent);

    // A battle state of the kit (released at tear-down).
    TestBattleState* newState(int nBattleKind);
    // Puts every role of the team on the board.
    static void putOnBoard(GameRoleTeam* pTeam, GamePearlPanel* pBoard);

    void step(int frames = 1) { m_harness.step(frames); }
    // Sound effect calls the recording backend saw ("playEffect <path> once #n"), paths cut to
    // the bare file name.
    std::vector<std::string> soundEffects() const;
    int logCount(const std::string& text) const;
    // Bitmap-font labels directly under the node, except the one given.
    std::vector<cocos2d::CCLabelBMFont*> labelsUnder(cocos2d::CCNode* pNode, cocos2d::CCNode* pExcept = nullptr) const;

    cocos2d::testkit::Harness m_harness;
    cocos2d::CCScene* m_pScene = nullptr;
    CDefinitionData* m_pDefinitions = nullptr;  // the shared store, holding the sample rows
    CocosDenshion::CDRecordingAudioBackend* m_pAudio = nullptr;
    std::vector<GameRole*> m_roles;
    std::vector<TestBattleState*> m_states;
};

}  // namespace battletest

#endif
