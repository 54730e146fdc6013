/*
 * Observes the fight's sub-states and turns them into JSON lines, kept in memory and also written
 * to a file when one is open. A turn begins with a snapshot of the board and the other side's hit
 * points, gains its path and combo count when the drag ends, and gets its damage when the next
 * turn begins or the round is written. Writing a round or an end line empties the turn list. The
 * observer is registered on the shared fight state and captures this object, so it must be
 * detached before the object goes away.
 */
#include "Game/FightTrace.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "DataPool/InstanceSyncData/InstanceSyncDataStructure.h"
#include "Game/FightLevelConfig.h"
#include "Game/FightLevelPearl.h"
#include "Game/FightLevelPearlPanel.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_Fight.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"

namespace {

// Marks an empty slot in a hit point list. It has to differ from 0, which is a real value for a
// role, and jsonInts prints it as null.
const int kNoRole = INT_MIN;

std::string jsonText(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c < 0x20) {
            char sz[8];
            snprintf(sz, sizeof(sz), "\\u%04x", c);
            out += sz;
        } else {
            out += (char)c;
        }
    }
    return out + "\"";
}

std::string jsonInts(const std::vector<int>& values)
{
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ",";
        out += values[i] == kNoRole ? "null" : std::to_string(values[i]);
    }
    return out + "]";
}

// A side's five hit points, kNoRole for an empty slot.
std::vector<int> sideHP(CGameState_Fight* pFight, int nSide)
{
    std::vector<int> hp;
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pRole = pFight->getRole(nSide, i);
        hp.push_back(pRole && pRole->isValid() ? pRole->getHP() : kNoRole);
    }
    return hp;
}

std::string hpObject(CGameState_Fight* pFight)
{
    return "{\"heroes\":" + jsonInts(sideHP(pFight, 0)) + ",\"enemies\":" + jsonInts(sideHP(pFight, 1)) + "}";
}

}  // namespace

CFightTrace::~CFightTrace()
{
    detach();
    if (m_pFile) fclose(m_pFile);
}

bool CFightTrace::open(const std::string& strPath, std::string& strError)
{
    if (m_pFile) fclose(m_pFile);
    m_strPath = strPath;
    m_pFile = fopen(strPath.c_str(), "w");
    if (!m_pFile) {
        strError = strerror(errno);
        return false;
    }
    return true;
}

void CFightTrace::attach()
{
    CGameState_Fight::shared()->setSubStateObserver([this](int nSubState) { onSubState(nSubState); });
    m_bAttached = true;
}

void CFightTrace::detach()
{
    // A trace that is not attached leaves the shared observer alone, so a repeated detach, such as
    // the destructor's after finish, does nothing.
    if (!m_bAttached) return;
    m_bAttached = false;
    CGameState_Fight::shared()->setSubStateObserver(nullptr);
}

bool CFightTrace::finish()
{
    // The end line has to be written before the file is closed, and while the fight state can
    // still be read for its totals.
    if (m_bFightOpen) writeEnd("unfinished");
    detach();
    if (m_pFile) {
        // Closing can itself fail to store buffered output, so its result counts towards the
        // return value.
        if (fclose(m_pFile) != 0) {
            cocos2d::CCLog("CFightTrace::finish: %s could not be closed: %s", m_strPath.c_str(), strerror(errno));
            m_bWriteFailed = true;
        }
        m_pFile = nullptr;
    }
    return !m_bWriteFailed;
}

void CFightTrace::onSubState(int nSubState)
{
    // The previous sub-state is saved before it is overwritten, because state 7 means a fight
    // start or a later banner depending on what came before it.
    const int nLast = m_nLastSubState;
    m_nLastSubState = nSubState;
    switch (nSubState) {
    case 7:
        // The level start enters the first banner; every later banner follows a round's end.
        if (nLast != 22) {
            m_bFightOpen = true;
            m_vecTurns.clear();
            m_nStartFrame = cocos2d::CCDirector::sharedDirector()->getTotalFrames();
        }
        break;
    case 3:
        beginTurn(true);
        break;
    case 11:
        beginTurn(false);
        break;
    case 5:
        endTurnDrag(true);
        break;
    case 6:
        endTurnDrag(false);
        break;
    // If two of these states follow each other with no new turn between them, the second writes
    // nothing, because writeRound has already emptied the list.
    case 22:
    case 23:
    case 25:
        writeRound();
        break;
    case 24:
        writeEnd("lost");
        break;
    case 26:
        writeEnd("won");
        break;
    default:
        break;
    }
}

void CFightTrace::beginTurn(bool bHeroes)
{
    // The start of a turn is also the end of the previous one, so the earlier damage is settled
    // before the new snapshot is taken.
    closeDamage();
    CGameState_Fight* pFight = CGameState_Fight::shared();
    Turn turn;
    turn.bHeroes = bHeroes;
    for (int i = 0; i < FightLevelConfig::CellCount; ++i) turn.vecBoard.push_back(pFight->getPanel()->getPearl(i)->getColor());
    turn.vecOtherHP = sideHP(pFight, bHeroes ? 1 : 0);
    m_vecTurns.push_back(turn);
}

void CFightTrace::endTurnDrag(bool bHeroes)
{
    // A drag end is ignored when no turn is open or the latest turn belongs to the other side, so
    // a path is not recorded against the wrong side.
    if (m_vecTurns.empty() || m_vecTurns.back().bHeroes != bHeroes) return;
    CGameState_Fight* pFight = CGameState_Fight::shared();
    Turn& turn = m_vecTurns.back();
    turn.vecPath = bHeroes ? pFight->getDragPath() : pFight->getAIPath();
    turn.nCombos = pFight->getCombosThisTurn();
}

void CFightTrace::closeDamage()
{
    // The flag makes the first closing final: later hit point changes are not added to a turn
    // already settled.
    if (m_vecTurns.empty() || m_vecTurns.back().bDamageClosed) return;
    Turn& turn = m_vecTurns.back();
    const std::vector<int> now = sideHP(CGameState_Fight::shared(), turn.bHeroes ? 1 : 0);
    turn.nDamage = 0;
    for (size_t i = 0; i < now.size() && i < turn.vecOtherHP.size(); ++i) {
        // The damage is a net figure: a side going from 500 and 300 to 420 and 300 gives 80, while
        // healing during the turn lowers it. Slots empty at either end are left out, as the marker
        // is not a usable number.
        if (now[i] != kNoRole && turn.vecOtherHP[i] != kNoRole) turn.nDamage += turn.vecOtherHP[i] - now[i];
    }
    turn.bDamageClosed = true;
}

void CFightTrace::writeRound()
{
    if (m_vecTurns.empty()) return;
    // The round's last turn has no following turn to settle it, so that happens here before the
    // list is written.
    closeDamage();
    CGameState_Fight* pFight = CGameState_Fight::shared();
    std::string line = "{\"round\":" + std::to_string(pFight->getCurRound()) + ",\"turns\":[";
    for (size_t t = 0; t < m_vecTurns.size(); ++t) {
        const Turn& turn = m_vecTurns[t];
        std::string board = "[";
        for (int r = 0; r < FightLevelConfig::Rows; ++r) {
            // The board is stored as one run of cells: with 6 columns, row 2 covers entries 12 to
            // 17.
            const auto first = turn.vecBoard.begin() + r * FightLevelConfig::Columns;
            board += (r ? "," : "") + jsonInts(std::vector<int>(first, first + FightLevelConfig::Columns));
        }
        board += "]";
        // The std::string wrapper is needed because the conditional yields a plain character
        // pointer, and adding two of those does not compile.
        line += std::string(t ? "," : "") + "{\"side\":" + (turn.bHeroes ? "\"heroes\"" : "\"enemies\"") +
                ",\"board\":" + board + ",\"path\":" + jsonInts(turn.vecPath) +
                ",\"combos\":" + std::to_string(turn.nCombos) + ",\"damage\":" + std::to_string(turn.nDamage) + "}";
    }
    line += "],\"hp\":" + hpObject(pFight) + "}";
    writeLine(line);
    m_vecTurns.clear();
}

void CFightTrace::writeEnd(const char* szResult)
{
    CGameState_Fight* pFight = CGameState_Fight::shared();
    // The result text decides whether stars, gold and awards are read; fetched gold and items are
    // reported for any ending.
    const bool bWon = strcmp(szResult, "won") == 0;
    std::string awards = "[";
    if (bWon) {
        const std::vector<SC_InstanceSync_AwardData>& vecAwards = pFight->getAwardData();
        for (size_t i = 0; i < vecAwards.size(); ++i) {
            const SC_InstanceSync_AwardData& a = vecAwards[i];
            // The award id is a JSON string when the text id is present and a number otherwise, so
            // a reader of the trace must accept both.
            awards += std::string(i ? "," : "") + "{\"award\":" +
                      (a.TNInstanceAwardID.empty() ? std::to_string(a.AwardID) : jsonText(a.TNInstanceAwardID)) +
                      ",\"goodsType\":" + std::to_string(a.GoodsType) + ",\"goodsId\":" + std::to_string(a.GoodsID) +
                      ",\"amount\":" + std::to_string(a.AwardAmount) + ",\"random\":" + std::to_string(a.RandomNum) +
                      "}";
        }
    }
    awards += "]";
    std::string line = std::string("{\"end\":") + jsonText(szResult) +
                       ",\"rounds\":" + std::to_string(pFight->getCurRound()) +
                       ",\"stars\":" + std::to_string(bWon ? pFight->getStarsEarned() : 0) +
                       ",\"gold\":" + std::to_string(bWon ? pFight->getAwardGold() : 0) +
                       ",\"fetchedGold\":" + std::to_string(pFight->getFetchGold()) +
                       ",\"fetchedItems\":" + std::to_string(pFight->getFetchItem()) + ",\"awards\":" + awards +
                       ",\"hp\":" + hpObject(pFight) + ",\"frames\":" +
                       std::to_string(cocos2d::CCDirector::sharedDirector()->getTotalFrames() - m_nStartFrame) + "}";
    writeLine(line);
    // Clearing the flag stops finish from adding an "unfinished" line after a real result. Turns
    // not yet written as a round are dropped here.
    m_bFightOpen = false;
    m_vecTurns.clear();
}

void CFightTrace::writeLine(const std::string& strLine)
{
    // The memory copy is made first, so getLines stays complete without a file or after a write
    // error. One failed write ends file output for good.
    m_vecLines.push_back(strLine);
    if (!m_pFile || m_bWriteFailed) return;
    // Flushed line by line, so a run that dies still leaves the rounds it played.
    if (fputs(strLine.c_str(), m_pFile) == EOF || fputc('\n', m_pFile) == EOF || fflush(m_pFile) != 0) {
        cocos2d::CCLog("CFightTrace::writeLine: %s could not be written: %s", m_strPath.c_str(), strerror(errno));
        m_bWriteFailed = true;
    }
}
