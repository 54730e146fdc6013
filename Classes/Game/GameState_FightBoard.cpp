// The fight's board turn: the player's timed drag, the enemy's drag along the board AI's path,
// the combo test with its elimination, energy sprites and combo counter, and the refill drop.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Audio/AudioManager.h"
#include "Game/BattleRandom.h"
#include "Game/BattleResource.h"
#include "Game/FightLevelConfig.h"
#include "Game/FightLevelPearlPanel.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_Fight.h"
#include "Game/PearlGenerate.h"
#include "UIWindow/UIWindow.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/AIEngine/KelvoAIEngine.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "sprite_nodes/CCSprite.h"

// Runs one turn on the pearl board as a chain of sub-states. A drag, steered by the player's touch
// or by a path played as an action, switches the held pearl from cell to neighbouring cell and
// ends in a settle state. testEliminate then looks for combos: with none the turn moves on to
// healing, otherwise pearls are eliminated, energy sprites fly to the roles and beginPearlDrop
// refills the columns. Both drags share m_pDragPearl, m_pearlData and m_nDragCell, the held
// pearl's cell, which releaseDrag sets back to -1. Guards on the sub-state let late or stray drag
// events pass without effect.
USING_NS_CC;

namespace {

const int kCell = FightLevelConfig::CellSize;
const int kColumns = FightLevelConfig::Columns;
const int kRows = FightLevelConfig::Rows;
const int kCells = FightLevelConfig::CellCount;
// About 55.4 points around a cell's centre: a drag enters a neighbouring cell only this close.
const float kReachSquared = 3069.4736f;
// Points this far off the board's left or bottom edge still count as the edge cell.
const int kOffBoard = -107;
// The drag pearl floats above the finger and the AI's path.
const int kDragRaise = 27;
// The pearl is lifted 36 points above its cell when picked up; from the first move on it keeps
// kDragRaise above the finger instead.
const int kDragBeginRaise = 36;
const int kDragOpacity = 200;
const int kHeartColor = 6;
// From this round refills bring no hearts.
const int kNoHeartRound = 11;
// Points per second: the flight time of an energy sprite is its distance divided by this.
const float kEnergySpeed = 800.0f;
const float kEnergyScale = 0.2f;

// Cells are numbered row by row from the top left, so a cell is column + row * kColumns; these two
// helpers undo that sum.
int cellColumn(int nCell) { return nCell % kColumns; }
int cellRow(int nCell) { return nCell / kColumns; }
// The lower-left corner of a cell on the panel.
int cellX(int nCell) { return cellColumn(nCell) * kCell; }
// Rows count downwards but the panel's y grows upwards, so the row is mirrored: the last row gets
// y 0.
int cellY(int nCell) { return (kRows - 1 - cellRow(nCell)) * kCell; }

// The squared distance from a panel point to a cell's centre. It stays squared because it is only
// compared with kReachSquared, which spares the root: an offset of 30 by 40 gives 2500 and is
// within reach, 40 by 40 gives 3200 and is not.
float squaredReach(int x, int y, int nCell)
{
    const float dx = (float)x - (float)(cellX(nCell) + kCell / 2);
    const float dy = (float)y - (float)(cellY(nCell) + kCell / 2);
    return dx * dx + dy * dy;
}

bool isCell(int nCell) { return nCell >= 0 && nCell < kCells; }

}  // namespace

// The AI drag's last step. A call action keeps its target alive, so it targets this small
// object instead of the fight: the fight can then go while a drag is under way.
class CFightAIDragEndCall : public CCObject
{
public:
    explicit CFightAIDragEndCall(CGameState_Fight* pFight) : m_pFight(pFight) {}
    void call()
    {
        if (m_pFight) m_pFight->onAIDragEnded();
    }
    // Cuts the link to the fight. An action that still holds this object may run call() later,
    // which then does nothing.
    void forget() { m_pFight = nullptr; }

private:
    CGameState_Fight* m_pFight;
};

void CGameState_Fight::releaseAIDragEndCall()
{
    // Must run before the fight is destroyed while a drag action may still be pending. forget()
    // comes before release() because the action can hold its own reference: the object then
    // outlives this release and would otherwise keep a dangling pointer to the fight.
    if (!m_pAIDragEndCall) return;
    m_pAIDragEndCall->forget();
    m_pAIDragEndCall->release();
    m_pAIDragEndCall = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Geometry

int CGameState_Fight::cellAtPoint(int x, int y)
{
    // Points outside the board are pulled to the nearest edge column or row. The test against
    // kOffBoard handles the far left and bottom, where the division would turn negative; std::min
    // handles the right edge and the check on nRowFromBottom the top, which is row 0.
    const int nColumn = std::min(kColumns - 1, x < kOffBoard ? 0 : x / kCell);
    const int nRowFromBottom = y < kOffBoard ? 0 : y / kCell;
    if (nRowFromBottom > kRows - 1) return nColumn;
    return nColumn + (kRows - 1 - nRowFromBottom) * kColumns;
}

bool CGameState_Fight::areNeighbours(int a, int b)
{
    // Diagonal cells count as neighbours, and so does the cell itself; the callers rule out the
    // latter beforehand.
    return std::abs(cellColumn(a) - cellColumn(b)) <= 1 && std::abs(cellRow(a) - cellRow(b)) <= 1;
}

// Adding this origin turns panel coordinates into those of the drag pearl, which hangs in the
// fight container and not in the panel. Without a panel node the origin is 0, 0.
void CGameState_Fight::panelOrigin(float& x, float& y) const
{
    x = 0;
    y = 0;
    if (CCNode* pNode = m_pPanel->getPanelNode()) {
        x = pNode->getPositionX();
        y = pNode->getPositionY();
    }
}

// Gives the finger's position in the panel's space, in which the cells are measured. On false x
// and y are left unset, so callers must test the result before they use them.
bool CGameState_Fight::dragTouchPoint(float& x, float& y, bool bMoving)
{
    auto* pButton = dynamic_cast<KelvoUI::CUINode_ActionBtn*>(findWidget("ActionBtn_Drag"));
    if (!pButton) return false;
    CCPoint pt = pButton->getLastTouchPoint();
    if (bMoving) {
        // While a move is reported the button holds the finger of the event before; it has
        // already followed the finger, so its shift since then is the finger's.
        const CCRect& rect = pButton->getAbsoluteRect();
        const CCPoint centre = pButton->convertToWorldSpace(ccp(rect.size.width / 2, rect.size.height / 2));
        // If the button's centre has gone from 200 to 212 since the stored touch at 190, the
        // finger is now at 202.
        pt = ccpAdd(pt, ccpSub(centre, pButton->getCenterPoint()));
    }
    if (CCNode* pPanelNode = m_pPanel->getPanelNode()) pt = pPanelNode->convertToNodeSpace(pt);
    x = pt.x;
    y = pt.y;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The player's drag

void CGameState_Fight::onBtnDragBegan()
{
    // The sub-state is tested first, so the touch point is only worked out when a drag may begin.
    float x, y;
    if (m_nSubState == FSS_PlayerInput && dragTouchPoint(x, y, false)) dragBeganAt(x, y);
}

void CGameState_Fight::onBtnDragMoved()
{
    float x, y;
    if (m_nSubState == FSS_PlayerDrag && dragTouchPoint(x, y, true)) dragMovedTo(x, y);
}

void CGameState_Fight::onBtnDragEnded() { endDragPearl(); }

void CGameState_Fight::dragBeganAt(float x, float y)
{
    if (m_nSubState != FSS_PlayerInput) return;
    // A new turn starts counting combos at zero; calEliminateInfo adds to this number for each
    // round of eliminations.
    m_nCombosThisTurn = 0;
    const int nCell = cellAtPoint((int)x, (int)y);
    FightLevelPearl* pPearl = m_pPanel->getPearl(nCell);
    if (!pPearl) return;
    float fX, fY;
    panelOrigin(fX, fY);
    // The position is the pearl's lower-left corner, cut to whole points.
    m_pDragPearl->setPos((float)(int)(fX + cellX(nCell)), (float)(int)(fY + cellY(nCell) + kDragBeginRaise));
    pPearl->getPearlData(&m_pearlData);
    m_pDragPearl->setPearlData(&m_pearlData);
    m_pDragPearl->updateTexture();
    m_pDragPearl->setVisible(true);
    m_pDragPearl->setOpacity(kDragOpacity);
    // Marks the pearl on the board as held. The mark is cleared by releaseDrag, which finds the
    // pearl through m_nDragCell.
    pPearl->setOnDrag(true);
    m_nDragCell = nCell;
    // The path starts with the picked-up cell, so it holds one entry more than m_nMoveCount.
    m_vecDragPath.assign(1, nCell);
    m_nMoveCount = 0;
    changeSubState(FSS_PlayerDrag);
}

// Moves the floating pearl to the finger, then switches pearls if the finger has come close enough
// to the centre of a neighbouring cell. The floating pearl follows even when no switch is made. A
// finger that jumps over a cell switches nothing until it is beside m_nDragCell again.
void CGameState_Fight::dragMovedTo(float x, float y)
{
    if (m_nSubState != FSS_PlayerDrag) return;
    float fX, fY;
    panelOrigin(fX, fY);
    m_pDragPearl->setPos((float)(int)(fX + x - kCell / 2), (float)(int)(fY + y - kCell / 2 + kDragRaise));
    const int nCell = cellAtPoint((int)x, (int)y);
    if (nCell == m_nDragCell || !isCell(nCell) || !isCell(m_nDragCell) || !areNeighbours(nCell, m_nDragCell)) return;
    // The finger may leave the board while dragging. Its position is held to the board's edges
    // before the distance is taken, so sliding along just outside an edge can still enter the edge
    // cells.
    const int nX = std::min(kColumns * kCell, (int)std::max(0.0f, x));
    const int nY = std::min(kRows * kCell, (int)std::max(0.0f, y));
    if (squaredReach(nX, nY, nCell) > kReachSquared) return;
    m_pPanel->switchPearl(nCell, m_nDragCell);
    // The held pearl now lies in the entered cell. The next neighbour test and releaseDrag both
    // start from this value, so it must follow each switch.
    m_nDragCell = nCell;
    m_vecDragPath.push_back(nCell);
    ++m_nMoveCount;
}

// Common end of both drags: hides the floating pearl and the hand and clears the mark on the
// board's pearl. The cell is reset last because the mark is looked up through it.
void CGameState_Fight::releaseDrag()
{
    m_pDragPearl->setVisible(false);
    if (m_pHandSprite) m_pHandSprite->setVisible(false);
    if (FightLevelPearl* pPearl = m_pPanel->getPearl(m_nDragCell)) pPearl->setOnDrag(false);
    m_nDragCell = -1;
}

void CGameState_Fight::endDragPearl()
{
    if (m_nSubState != FSS_PlayerDrag) return;
    releaseDrag();
    // One switch is enough to spend the turn, even if the pearl was carried back to where it
    // started. A touch without a switch returns to input, and the player may try again.
    if (m_nMoveCount >= 1) {
        m_levelData.clearComboInfo();
        setSubStateWithoutEntry(FSS_PlayerSettle);
    } else {
        setSubStateWithoutEntry(FSS_PlayerInput);
    }
    if (auto* pBar = dynamic_cast<KelvoUI::CUINode_Texture*>(findWidget("Textrue_Progress2"))) pBar->setProgress(1.0f);
    showWidget("Textrue_Progress", false);
}

// ---------------------------------------------------------------------------------------------
// The enemy's drag

void CGameState_Fight::getAIMoveSequence()
{
    // Hands the board's colours to the AI engine in cell order and takes back the cells the pearl
    // shall pass through. Each cell must hold a pearl here, as its colour is read without a test.
    KelvoAI::KelvoAIEngine* pEngine = KelvoAI::KelvoAIEngine::sharedAPearArray();
    int cells[kCells];
    for (int i = 0; i < kCells; ++i) cells[i] = m_pPanel->getPearl(i)->getColor();
    pEngine->KelvoFillPearlePlate(cells);
    pEngine->KelvoSetAILevelAndColorPriority(m_nAILevel, m_nAIColorPriority);
    m_vecAIPath.clear();
    m_nAIPathLength = pEngine->KelvoOutPutAllMovePathToFormCombo(m_vecAIPath);
    // A cell off the board would switch nothing sensible: the path stops before it.
    for (size_t i = 0; i < m_vecAIPath.size(); ++i) {
        if (!isCell(m_vecAIPath[i])) {
            CCLog("CGameState_Fight::getAIMoveSequence: path cell %d is off the board, path cut at %zu",
                  m_vecAIPath[i], i);
            m_vecAIPath.resize(i);
            break;
        }
    }
    // The length is taken from the vector again, so that a shortened path and its length agree: 0,
    // 1, -1 becomes 0, 1 with length 2.
    m_nAIPathLength = (int)m_vecAIPath.size();
}

void CGameState_Fight::beginAIDrag()
{
    m_nCombosThisTurn = 0;
    // testEliminate reads this to choose between the enemy's and the player's next sub-state.
    m_nEnemyTurn = 1;
    m_pDragPearl->setVisible(true);
    // The hand is a child of the drag pearl's node, so it travels along without an action of its
    // own.
    if (m_pHandSprite) m_pHandSprite->setVisible(true);
    getAIMoveSequence();
    // runAIDrag assigns its argument to m_vecAIPath, so it is given a copy and not the member
    // itself.
    runAIDrag(std::vector<int>(m_vecAIPath));
}

// Plays a path as a chain of moves of the floating pearl. The moves switch nothing by themselves:
// followAIDrag reads the node's position while they run and does the switching. The first cell is
// where the pearl is picked up, so a path of n cells makes n - 1 moves.
void CGameState_Fight::runAIDrag(const std::vector<int>& vecPath)
{
    m_vecAIPath = vecPath;
    m_nAIPathLength = (int)vecPath.size();
    if (m_nAIPathLength >= 1) {
        float fX, fY;
        panelOrigin(fX, fY);
        auto raisedCorner = [fX, fY](int nCell) {
            return ccp((float)(int)(fX + cellX(nCell)), (float)(int)(fY + cellY(nCell) + kDragRaise));
        };
        m_nDragCell = m_vecAIPath[0];
        FightLevelPearl* pPearl = m_pPanel->getPearl(m_nDragCell);
        pPearl->setOnDrag(true);
        pPearl->getPearlData(&m_pearlData);
        m_pDragPearl->setPearlData(&m_pearlData);
        m_pDragPearl->updateTexture();
        m_pDragPearl->setOpacity(kDragOpacity);
        const CCPoint start = raisedCorner(m_nDragCell);
        m_pDragPearl->setPos(start.x, start.y);
        if (m_nAIPathLength == 1) {
            // Nothing to move along: the drag ends where it began.
            onAIDragEnded();
            return;
        }
        CCArray* pSteps = CCArray::create();
        for (int i = 1; i < m_nAIPathLength; ++i) {
            // The draw picks one of three step times, 0.1, 0.16 or 0.22 seconds, so the pearl
            // moves at an uneven pace.
            const float fDuration = (CBattleRandom::draw() % 3) * 0.06f + 0.1f;
            pSteps->addObject(CCEaseSineInOut::create(CCMoveTo::create(fDuration, raisedCorner(m_vecAIPath[i]))));
        }
        // Made once and used again in later enemy turns. The reference from new belongs to the
        // fight until releaseAIDragEndCall gives it up.
        if (!m_pAIDragEndCall) m_pAIDragEndCall = new CFightAIDragEndCall(this);
        pSteps->addObject(CCCallFunc::create(m_pAIDragEndCall, callfunc_selector(CFightAIDragEndCall::call)));
        m_pDragPearl->getPearlNode()->runAction(CCSequence::create(pSteps));
        return;
    }
    // An empty path picks up no pearl, and without this step no action would ever end the enemy's
    // drag.
    if (m_nSubState == FSS_EnemyDrag) {
        releaseDrag();
        setSubStateWithoutEntry(FSS_EnemySettle);
    }
}

// The counterpart of dragMovedTo for the enemy: the position comes from the moving node instead of
// a finger. It has to be called repeatedly while the drag action runs, often enough that the pearl
// does not pass over a whole cell between two calls.
void CGameState_Fight::followAIDrag()
{
    if (!isCell(m_nDragCell)) return;
    float fX, fY;
    panelOrigin(fX, fY);
    const CCPoint pos = m_pDragPearl->getPearlNode()->getPosition();
    // Undoes what raisedCorner added: from the raised lower-left corner back to the pearl's middle
    // in panel coordinates.
    const int x = (int)(pos.x + FightLevelConfig::HalfPearlWidth - fX);
    const int y = (int)(pos.y + FightLevelConfig::HalfPearlHeight - fY - kDragRaise);
    const int nCell = cellAtPoint(x, y);
    if (nCell == m_nDragCell || !isCell(nCell) || !areNeighbours(nCell, m_nDragCell)) return;
    if (squaredReach(x, y, nCell) > kReachSquared) return;
    m_pPanel->switchPearl(nCell, m_nDragCell);
    m_nDragCell = nCell;
}

void CGameState_Fight::onAIDragEnded()
{
    // Reached from the end of the action or directly for a path of one cell. If the fight has left
    // the enemy's drag by then, the call is ignored.
    if (m_nSubState != FSS_EnemyDrag) return;
    releaseDrag();
    setSubStateWithoutEntry(FSS_EnemySettle);
}

// ---------------------------------------------------------------------------------------------
// Combos and elimination

void CGameState_Fight::testEliminate()
{
    // Decides how the turn goes on. The empty list, not the return value of calEliminateInfo,
    // tells that no combo was found.
    std::vector<PearlComboInfo> vecCombos;
    calEliminateInfo(vecCombos);
    if (vecCombos.empty()) {
        changeSubState(m_nEnemyTurn ? FSS_EnemyHeal : FSS_PlayerHeal);
        return;
    }
    for (const PearlComboInfo& combo : vecCombos) m_levelData.addPearlComboInfo(&combo);
    // Must come before the change of sub-state: dealWithAbsorbEnergy tells the player's turn by
    // its settle or drop state, and in the eliminate state it would pick the right team.
    doEliminate(vecCombos);
    changeSubState(m_nEnemyTurn ? FSS_EnemyEliminate : FSS_PlayerEliminate);
}

// Copies the board's colours into the generator, lets it search for combos and appends what it
// finds to vecOut, which is not cleared first. The result is true even when there are no combos.
bool CGameState_Fight::calEliminateInfo(std::vector<PearlComboInfo>& vecOut)
{
    for (int i = 0; i < kCells; ++i) {
        FightLevelPearl* pPearl = m_pPanel->getPearl(i);
        // Pearls in a state other than 0 are entered as colour 0 in place of their own.
        m_pPearlGenerate->setPearlData(i, pPearl->getState() == 0 ? pPearl->getColor() : 0);
    }
    m_pPearlGenerate->comboTest();
    const int n = m_pPearlGenerate->m_nComboCount;
    for (int k = 0; k < n; ++k) {
        PearlComboInfo combo;
        combo.nColor = m_pPearlGenerate->getComboColor(k);
        const int* pCells = m_pPearlGenerate->getPearlIdxDataInCombo(k);
        const int nCount = pCells ? m_pPearlGenerate->getPearlCountInCombo(k) : 0;
        for (int j = 0; j < nCount; ++j) {
            FightLevelPearl* pPearl = m_pPanel->getPearl(pCells[j]);
            combo.vecPearlIdx.push_back(pCells[j]);
            // vecFactor runs parallel to vecPearlIdx, so an entry is added even for a missing
            // pearl.
            combo.vecFactor.push_back(pPearl ? pPearl->getEnhanceFactor() : 1.0f);
        }
        vecOut.push_back(combo);
    }
    // The total grows over the whole turn: three combos from the drag and two after the drop show
    // as 3 and then 5.
    m_nCombosThisTurn += n;
    if (n > 0) popComboText(m_nCombosThisTurn);
    return true;
}

void CGameState_Fight::doEliminate(const std::vector<PearlComboInfo>& vecCombos)
{
    if (vecCombos.empty()) return;
    CAudioManager::shared()->playSoundEffect(SEI_PearlEliminate, false);
    for (const PearlComboInfo& combo : vecCombos) {
        dealWithAbsorbEnergy(&combo);
        for (int nCell : combo.vecPearlIdx) {
            if (FightLevelPearl* pPearl = m_pPanel->getPearl(nCell)) pPearl->eliminate();
        }
    }
}

// Sends one sprite from each pearl of the combo to each living role of the same colour: three
// pearls and two matching roles make six sprites. They are for show only; no role's values change
// here.
void CGameState_Fight::dealWithAbsorbEnergy(const PearlComboInfo* pCombo)
{
    CCNode* pContainer = findWidget("Custom_GameFightContainer");
    if (!pCombo || !pContainer) return;
    GameRoleTeam* pTeam = (m_nSubState == FSS_PlayerSettle || m_nSubState == FSS_PlayerDrop) ? m_teamLeft : m_teamRight;
    char szEnergy[32];
    snprintf(szEnergy, sizeof(szEnergy), "energy_%d.png", pCombo->nColor);
    for (int nCell : pCombo->vecPearlIdx) {
        FightLevelPearl* pPearl = m_pPanel->getPearl(nCell);
        if (!pPearl) continue;
        CCPoint start((float)(int)(cellX(nCell) + FightLevelConfig::HalfPearlWidth),
                      (float)(int)(cellY(nCell) + FightLevelConfig::HalfPearlHeight));
        // The cell's corner is in the panel's space, which the pearl nodes share.
        if (CCNode* pSpace = pPearl->getPearlNode()->getParent()) start = pSpace->convertToWorldSpace(start);
        start = pContainer->convertToNodeSpace(start);
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
            GameRole* pRole = pTeam->getGameRole(i);
            if (!pRole->isValid() || pRole->isDied() || pRole->isDying()) continue;
            if (pRole->getRoleData().Porperty != pCombo->nColor) continue;
            CCSprite* pSprite = CBattleResource::createSprite(szEnergy);
            if (!pSprite) continue;
            pContainer->addChild(pSprite);
            pSprite->setPosition(start);
            pSprite->setAnchorPoint(ccp(0.5f, 0.5f));
            pSprite->setScale(kEnergyScale);
            const float dx = (float)pRole->getPosX() - (float)(cellX(nCell) + kCell / 2);
            const float dy = (float)pRole->getPosY() - (float)(cellY(nCell) + kCell / 2);
            // Offsets of 300 and 400 give a distance of 500 and a flight of 0.625 seconds.
            const float fTime = std::sqrt(dx * dx + dy * dy) / kEnergySpeed;
            pSprite->runAction(CCSequence::create(
                CCMoveTo::create(fTime, ccp((float)pRole->getPosX(), (float)pRole->getPosY())),
                CCRemoveSelf::create(true), NULL));
        }
    }
}

// Kind 1 with value 7 gives "combonum7.png", kind 2 gives "combo7.png"; other kinds give an empty
// name.
std::string CGameState_Fight::getNumTextName(int nValue, int nKind)
{
    char szName[32];
    if (nKind == 1) {
        snprintf(szName, sizeof(szName), "combonum%d.png", nValue);
    } else if (nKind == 2) {
        snprintf(szName, sizeof(szName), "combo%d.png", nValue);
    } else {
        return std::string();
    }
    return szName;
}

void CGameState_Fight::popComboText(int nTotal)
{
    if (nTotal < 1) return;
    CCNode* pCombo = findWidget("Custom_Combo");
    if (!pCombo) return;
    pCombo->setVisible(true);
    if (CCNode* pTens = findWidget("Textrue_cbonum1")) {
        pTens->setVisible(nTotal >= 10);
        // Only two digits are shown: 12 gives the pictures for 1 and 2, and 123 would show 23.
        if (nTotal >= 10) setWidgetTexture("Textrue_cbonum1", getNumTextName((nTotal / 10) % 10, 1).c_str());
    }
    setWidgetTexture("Textrue_cbonum2", getNumTextName(nTotal % 10, 1).c_str());
    // The counter swells, shrinks and hides itself after half a second, so no other code has to
    // take it down.
    pCombo->runAction(CCSequence::create(CCScaleTo::create(0.2f, 1.2f), CCScaleTo::create(0.3f, 0.8f), CCHide::create(),
                                         NULL));
}

// ---------------------------------------------------------------------------------------------
// The drop

int CGameState_Fight::drawRefillColor()
{
    // Before kNoHeartRound the first draw stands. Later a heart is drawn again until another
    // colour comes, unless none of the five other colours has weight, in which case the heart is
    // kept.
    int nColor = m_pPearlGenerate->generateColor();
    if (m_curRound < kNoHeartRound) return nColor;
    // Drawing again for a heart would never end when only hearts have weight.
    const bool bOtherColor = m_levelData.m_nWaterBeadProb > 0 || m_levelData.m_nFireBeadProb > 0 ||
                             m_levelData.m_nWoodBeadProb > 0 || m_levelData.m_nLightBeadProb > 0 ||
                             m_levelData.m_nDarkBeadProb > 0;
    while (bOtherColor && nColor == kHeartColor) nColor = m_pPearlGenerate->generateColor();
    return nColor;
}

void CGameState_Fight::beginPearlDrop()
{
    // Eliminated pearls, those in state 9, are taken off their grids and kept as a stock for the
    // refill, so no pearl is created or deleted here.
    std::vector<FightLevelPearl*> vecFree;
    for (int i = 0; i < kCells; ++i) {
        PearlGrid* pGrid = m_pPanel->getGrid(i);
        if (pGrid->pearl && pGrid->pearl->getState() == 9) {
            vecFree.push_back(static_cast<FightLevelPearl*>(pGrid->pearl));
            pGrid->pearl = nullptr;
        }
    }
    for (int nColumn = 0; nColumn < kColumns; ++nColumn) {
        // Counts in cells from the bottom. The first new pearl starts just above the top row and
        // later ones a cell higher each, so they fall stacked and not on top of one another.
        int nNewPearl = kRows;
        // Works from the bottom up, so an emptied cell is visited after the pearl above has left
        // it. In a column of four with A, B and two gaps below, B falls to the last row, A to the
        // third, and the top two cells get new pearls starting at heights of 4 and 5 cells.
        for (int nRow = kRows - 1; nRow >= 0; --nRow) {
            PearlGrid* pGrid = m_pPanel->getGrid(nColumn + nRow * kColumns);
            if (pGrid->pearl) continue;
            PearlGrid* pAbove = nullptr;
            for (int r = nRow - 1; r >= 0 && !pAbove; --r) {
                PearlGrid* pCandidate = m_pPanel->getGrid(nColumn + r * kColumns);
                if (pCandidate->pearl) pAbove = pCandidate;
            }
            if (pAbove) {
                BasePearl* pPearl = pAbove->pearl;
                pAbove->pearl = nullptr;
                pPearl->setPearlGrid(pGrid);
                // The pearl already belongs to its new cell; the old cell's position is passed as
                // the place it falls from.
                pPearl->drop((float)pAbove->x, (float)pAbove->y);
                continue;
            }
            if (vecFree.empty()) {
                CCLog("CGameState_Fight::beginPearlDrop: no free pearl for cell %d", pGrid->column + pGrid->row * kColumns);
                continue;
            }
            FightLevelPearl* pPearl = vecFree.back();
            vecFree.pop_back();
            // A reused pearl still carries the values of its last life. The enhance factor above
            // all must go back to 1, as calEliminateInfo would put the old one into the next
            // combo.
            pPearl->resetNormal();
            pPearl->setColor(drawRefillColor());
            pPearl->setEnhanceFactor(1.0f);
            pPearl->setOnDrag(false);
            pPearl->setPearlGrid(pGrid);
            pPearl->drop((float)pGrid->x, (float)(nNewPearl * kCell));
            ++nNewPearl;
        }
    }
}
