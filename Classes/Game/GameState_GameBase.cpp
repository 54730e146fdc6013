/*
 * Sets up the parts the battles share and runs a queue of delayed events. The constructor creates
 * both role teams before pointing each at the other as its target. Events enter through
 * addGameEvent as copies and wait until drainGameEvents has counted their delay down, then go to
 * the virtual handleGameEvent. The handler here does nothing, so a derived state has to override
 * it for events to have an effect.
 */
#include "Game/GameState_GameBase.h"

#include "Game/GameRoleTeam.h"
#include "Game/PearlGenerate.h"
#include "Game/PearlShapeTest.h"

CGameState_GameBase::CGameState_GameBase()
    : m_nGuideMode(0), m_fSubStateTime(0), m_nBattleKind(0), m_nFetchGold(0), m_nFetchItem(0), m_nInstanceType(0),
      m_nSubState(0), m_nSavedSubState(0), m_pPearlGenerate(new CPearlGenerate()),
      m_pPearlShapeTest(new CPearlShapeTest()), m_teamLeft(new GameRoleTeam()), m_teamRight(new GameRoleTeam()),
      m_nAwardGold(0), m_nAwardExp(0)
{
    m_teamLeft->setTargetTeam(m_teamRight);
    m_teamRight->setTargetTeam(m_teamLeft);
}

CGameState_GameBase::~CGameState_GameBase()
{
    delete m_pPearlGenerate;
    delete m_pPearlShapeTest;
    delete m_teamLeft;
    delete m_teamRight;
}

int CGameState_GameBase::loadLeftTeam(int)
{
    return m_teamLeft->initTeam(&m_combatTeam, this);
}

void CGameState_GameBase::handleGameEvent(stGameEvent*) {}

void CGameState_GameBase::onOneRoleDied(GameRole*) {}

void CGameState_GameBase::addGameEvent(stGameEvent* pEvent)
{
    if (pEvent) m_vecGameEvent.push_back(*pEvent);
}

bool CGameState_GameBase::setPearlScreenData(int nIndex, std::vector<int> vecCells)
{
    if (nIndex < 0 || nIndex > 10) return false;
    if ((int)m_vecPearlScreen.size() < nIndex + 1) m_vecPearlScreen.resize(nIndex + 1);
    m_vecPearlScreen[nIndex] = std::move(vecCells);
    return true;
}

void CGameState_GameBase::drainGameEvents(float dt)
{
    size_t i = 0;
    while (i < m_vecGameEvent.size()) {
        stGameEvent& event = m_vecGameEvent[i];
        event.fDelay -= dt;
        // An event is due at exactly zero as well, so one queued with no delay fires on the next
        // pass.
        if (event.fDelay > 0) {
            ++i;
            continue;
        }
        // The handler gets a copy: adding events may move the queue's storage, and a handler
        // may shrink or empty the queue, so its size is read again afterwards.
        stGameEvent due = event;
        handleGameEvent(&due);
        if (i >= m_vecGameEvent.size()) break;
        // Index i stays put, so the event moved in here still loses its dt in this pass.
        m_vecGameEvent[i] = m_vecGameEvent.back();
        m_vecGameEvent.pop_back();
    }
}
