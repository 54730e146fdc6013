/*
 * Supplies defaults that change nothing and return false, so a caller can try a change on a board
 * without asking its kind first.
 */
#include "Game/GamePearlPanel.h"

GamePearlPanel::GamePearlPanel(int nPanelType) : m_nPanelType(nPanelType), m_pPanelNode(nullptr), m_pGameState(nullptr)
{
}

GamePearlPanel::~GamePearlPanel() {}

bool GamePearlPanel::changePearlColor(int, int) { return false; }

bool GamePearlPanel::enhancePearl(int, float) { return false; }

bool GamePearlPanel::changePearlProb(int, int) { return false; }

bool GamePearlPanel::reduceZombieDamage(int, int) { return false; }

void GamePearlPanel::setPanelNode(cocos2d::CCNode* pNode) { m_pPanelNode = pNode; }
