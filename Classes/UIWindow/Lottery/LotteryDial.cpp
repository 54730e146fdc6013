/*
 * Turns a lottery result into a spin: the drawn gifts are laid onto ten slots, an end angle is
 * planned so that the pointer stops in the last gift's sector, and an eased action drives the dial
 * there. modifyGiftInfosForGoods has to run before doDrivingDial, which plans from the laid slots.
 * At each step KVRotateTo::update calls back into the dial, which turns the node, changes the
 * pointer picture and releases slots by step count. The sector and slot tables are globals, so
 * every dial works on the same ones.
 */
#include "UIWindow/Lottery/LotteryDial.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <memory>

#include "DataPool/UserData/UserData.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/GuiLotteryIconConfig.h"
#include "actions/CCActionEase.h"
#include "base/CCConsole.h"
#include "scene/CCNode.h"

using namespace cocos2d;

// The kinds start at 0, so randomGiftTypeAndGiftName has to run before gifts are laid; otherwise
// layGift finds no sector for kinds 1 to 6 and falls back to the first.
s_GifAngle gifAngleArray[6] = {
    {0, 60, "littlecard0001.png", 0},    {60, 120, "littlecard0002.png", 0},  {120, 180, "littlecard0003.png", 0},
    {180, 240, "littlecard0004.png", 0}, {240, 300, "littlecard0005.png", 0}, {300, 360, "littlecard0006.png", 0},
};

s_Gift_Info g_Gift_Infos[10] = {
    {0, "", "", false, 0, 0, 0, -1, -1, -1}, {0, "", "", false, 0, 0, 0, -1, -1, -1},
    {0, "", "", false, 0, 0, 0, -1, -1, -1}, {0, "", "", false, 0, 0, 0, -1, -1, -1},
    {0, "", "", false, 0, 0, 0, -1, -1, -1}, {0, "", "", false, 0, 0, 0, -1, -1, -1},
    {0, "", "", false, 0, 0, 0, -1, -1, -1}, {0, "", "", false, 0, 0, 0, -1, -1, -1},
    {0, "", "", false, 0, 0, 0, -1, -1, -1}, {0, "", "", false, 0, 0, 0, -1, -1, -1},
};

namespace {

const int kDialActionTag = 0x4C44;  // the spin's action on the dial node

// Appends the value as printf's "%f" writes it (six decimals, correctly rounded).
char* appendFixed(char* p, char* pEnd, double fValue)
{
    return std::to_chars(p, pEnd, fValue, std::chars_format::fixed, 6).ptr;
}

// The line of every step of a spin, "time = %f,m_rotation_angle = %f", written without the
// formatting of printf's floating conversions, which costs more than the rest of the step.
void logStep(float t, float fAngle)
{
    static const char kTime[] = "time = ", kAngle[] = ",m_rotation_angle = ";
    char szLine[160];
    // One byte is held back for the terminator: std::to_chars returns the end pointer when a value
    // does not fit, and the '\0' is then written there.
    char* const pEnd = szLine + sizeof(szLine) - 1;
    char* p = std::copy(kTime, kTime + sizeof(kTime) - 1, szLine);
    p = appendFixed(p, pEnd, t);
    if (pEnd - p > (std::ptrdiff_t)sizeof(kAngle)) p = std::copy(kAngle, kAngle + sizeof(kAngle) - 1, p);
    p = appendFixed(p, pEnd, fAngle);
    *p = '\0';
    CCLog("%s", szLine);
}

}  // namespace

void randomGiftTypeAndGiftName()
{
    for (int r = 0; r < 6; ++r) {
        gifAngleArray[r].nBelongingType = r + 1;
        gifAngleArray[r].strIcon = giftTypeToGiftIconName(static_cast<E_Lottery_BelongingType>(r + 1));
    }
}

void resetGiftInfos()
{
    // An empty slot counts as shown and has target -1, so the loops over the table neither plan a
    // window for it, count it, nor fly it out.
    for (s_Gift_Info& slot : g_Gift_Infos) slot = {-1, "", "", true, 0, 0, 0, -1, -1, -1};
}

int getIndexFromGifAngleArray(float fAngle)
{
    for (int i = 0; i < 5; ++i) {
        if (fAngle > gifAngleArray[i].fStartAngle && fAngle < gifAngleArray[i].fEndAngle) return i;
    }
    if ((fAngle > gifAngleArray[5].fStartAngle && fAngle < gifAngleArray[5].fEndAngle) || std::fabs(fAngle) < 0.000001f)
        return 5;
    return -1;
}

void CLotteryDial::layGift(int nKind)
{
    CGUILotteryManager* pManager = CGUILotteryManager::shareLotteryManager();
    int n = pManager->getLotteryTNUserDialData()->size();
    // The gift to lay is the last entry of the manager's dial list, so it must be appended before
    // this runs. The list's length also gives the slot: the third gift goes to slot 2.
    Lottery_TNUser_Gift_Info* pGift = pManager->getLotteryTNUserDialData()->at(n - 1);
    if (!pGift || n > kSlotCount) return;
    int r = 0;
    while (r < 6 && gifAngleArray[r].nBelongingType != nKind) ++r;
    if (r == 6) r = 0;  // a kind no sector shows: the first sector stands in
    s_Gift_Info& slot = g_Gift_Infos[n - 1];
    // Sector 0 gives target 1 and sector 5 wraps round to target 0.
    slot.nTarget = (r + 1) % 6;
    slot.strName = pGift->strName;
    slot.strIcon = gifAngleArray[r].strIcon;
    slot.bShown = false;
    slot.nGoodsType = pGift->nGoodsType;
    slot.nID = pGift->nID;
    slot.nLevel = pGift->nLevel;
    slot.nStars = pGift->nStars;
    if (nKind == 2) {
        SC_GoodsInfo info;
        if (CGuiHelper::getSCGoodsInfo(pGift->nGoodsType, pGift->nID, &info) && !info.strIcon.empty())
            slot.strIcon = info.strIcon;
    } else {
        std::string strIcon = pManager->getLotteryTNUserIconName(pGift->nGoodsType, pGift->nID);
        if (!strIcon.empty()) slot.strIcon = strIcon;
    }
    m_nSlotCount = n;
}

void CLotteryDial::modifyGiftInfosForGoods(const s_Lottery* pLottery, const SC_TNUserExpCards* pBuyExpCards)
{
    (void)pBuyExpCards;
    resetGiftInfos();
    m_nSlotCount = 0;
    if (!pLottery) return;
    onDrawSeconds(*pLottery);
    CGUILotteryManager* pManager = CGUILotteryManager::shareLotteryManager();
    // layGift takes the slot from the length of the manager's list, so entries left from an
    // earlier draw would push the new gifts to later slots.
    pManager->resetTNUserData();
    // The reply stored the drawn items (CGUILotteryModel): the dial only lays them.
    layGoods(*pLottery);
}

void CLotteryDial::layGoods(const s_Lottery& lottery)
{
    CGUILotteryManager::shareLotteryManager()->appendDrawnGifts(lottery, [this](int nKind) { layGift(nKind); });
}

void CLotteryDial::setTenGiftAnglesForMoreTime(int nFrom, int nTo)
{
    if (nFrom < 0 || nTo >= kSlotCount || nFrom > nTo) return;
    int nPrevious = -1;
    for (int i = nFrom; i <= nTo; ++i) {
        s_Gift_Info& slot = g_Gift_Infos[i];
        if (slot.bShown) continue;
        int c = slot.nTarget;
        // The previous slot's window: the slot just before in the table.
        const s_Gift_Info* pPrev = i > 0 ? &g_Gift_Infos[i - 1] : nullptr;
        float fPrevStart = pPrev ? pPrev->fWindowStart : 0;
        float fPrevEnd = pPrev ? pPrev->fWindowEnd : 0;
        // The first window is the gift's own sector, undoing layGift's (sector + 1) mod 6. Each
        // later one lies ahead of the window before it, because the dial only turns forward.
        // Targets 2, 5, 1 give 60-120, then +180 for 240-300, then 360 - 240 = +120 for 360-420,
        // which is sector 0 one turn on.
        if (nPrevious == -1) {
            int nSector = c == 0 ? 5 : c - 1;
            slot.fWindowStart = gifAngleArray[nSector].fStartAngle;
            slot.fWindowEnd = gifAngleArray[nSector].fEndAngle;
        } else if (c == nPrevious) {
            slot.fWindowStart = fPrevStart + 360;
            slot.fWindowEnd = fPrevEnd + 360;
        } else if (c > nPrevious) {
            int nDelta = 60 * (c - nPrevious);
            slot.fWindowStart = fPrevStart + nDelta;
            slot.fWindowEnd = fPrevEnd + nDelta;
            CCLog("temp_delta = %d", nDelta);
        } else {
            int nDelta = 360 + 60 * (c - nPrevious);
            slot.fWindowStart = fPrevStart + nDelta;
            slot.fWindowEnd = fPrevEnd + nDelta;
            CCLog("temPtemp_delta = %d", nDelta);
        }
        nPrevious = c;
    }
    adjustCurAnglesForMoreTime(nFrom, nTo);
}

int CLotteryDial::analysisMinLoopForMoreTime() const
{
    int anCount[6] = {0};
    // Runs over the whole table, not just the planned range. Target 0 is left out of the count,
    // and without any counted slot the result is 1.
    for (const s_Gift_Info& slot : g_Gift_Infos) {
        if (!slot.bShown && slot.nTarget >= 1 && slot.nTarget <= 5) ++anCount[slot.nTarget];
    }
    int nMost = 0;
    for (int c = 1; c <= 5; ++c) nMost = anCount[c] > nMost ? anCount[c] : nMost;
    return nMost + 1;
}

void CLotteryDial::adjustCurAnglesForMoreTime(int nFrom, int nTo)
{
    float fTurns = 360.0f * analysisMinLoopForMoreTime();
    // Shifting by whole turns keeps every window on its sector. For targets 2, 5, 1 no target
    // repeats, so fTurns is 720; the last window 360-420 becomes 1080-1140 and the total angle
    // 1110, which is 30 degrees into sector 0.
    if (g_Gift_Infos[nTo].fWindowEnd < fTurns) {
        for (int i = nFrom; i <= nTo; ++i) {
            g_Gift_Infos[i].fWindowStart += fTurns;
            g_Gift_Infos[i].fWindowEnd += fTurns;
        }
    }
    // The middle of the last gift's sector, not its end: stopped on the boundary the pointer
    // stands between two sectors, the neighbour's picture beside it as much as the gift's.
    m_fTotalAngle = g_Gift_Infos[nTo].fWindowEnd - 30.0f;
}

void CLotteryDial::doDrivingDial(CCNode* pDial)
{
    if (!pDial) return;
    // Ends an earlier spin first, so two actions never drive the same dial and the old node's
    // reference is given back.
    stopDial();
    m_pDial = pDial;
    m_pDial->retain();
    m_bSpinning = true;
    m_nStepCounter = 0;
    // Sixty full turns, kept only when no gift is laid; otherwise the planning below replaces it.
    m_fTotalAngle = 21600.0f;
    m_nLastTarget = 0;
    showPointerSector(5);
    m_pDial->setRotation(0);
    if (m_nSlotCount >= 1) {
        m_nLastTarget = g_Gift_Infos[m_nSlotCount - 1].nTarget;
        setTenGiftAnglesForMoreTime(0, m_nSlotCount - 1);
    }
    m_fCurrentAngle = 0;
    // The angle that stands after each step is the one makeSurePonterGift sets, progress times
    // total angle from 0, since it runs after the engine's own update.
    CCAction* pSpin = CCEaseExponentialOut::create(KVRotateTo::create(m_fDuration, m_fTotalAngle, this));
    pSpin->setTag(kDialActionTag);
    m_pDial->runAction(pSpin);
    onSpinStarted();
}

void CLotteryDial::makeSurePonterGift(float t)
{
    ++m_nStepCounter;
    m_fCurrentAngle = t * m_fTotalAngle;
    logStep(t, m_fCurrentAngle);
    // The cumulative angle is folded into one turn: 1110 becomes 30, which is sector 0.
    int nSector = getIndexFromGifAngleArray(std::fmod(m_fCurrentAngle, 360.0f));
    if (m_pDial) m_pDial->setRotation(m_fCurrentAngle);
    // On a sector boundary the dial has turned and the step is counted, but the pointer keeps its
    // picture and no slot flies.
    if (nSector == -1) return;
    showPointerSector(nSector);
    // Where the spin stops the pointer shows what the player got: the last gift itself, not its
    // kind's picture (a hero kind's portrait is no hero of the draw).
    if (t >= 1 && m_nSlotCount >= 1 && !g_Gift_Infos[m_nSlotCount - 1].strIcon.empty())
        showPointerIcon(g_Gift_Infos[m_nSlotCount - 1].strIcon);
    // On the last step onSpinEnded has already cleared the flag, so that step still sets the final
    // angle and picture but starts no flight.
    if (!m_bSpinning) return;
    int k = 0;
    // Flights follow the step count, not the angle: step 18 gives slot 1, step 21 slot 2, and step
    // 42 slot 9. Other steps leave k at 0, so slot 0 goes on the first step that reaches here.
    // Steps 45 to 57 give 10 to 14, which the bound below must reject before the table is read.
    if (m_nStepCounter >= 16 && m_nStepCounter <= 59 && (m_nStepCounter - 15) % 3 == 0) k = (m_nStepCounter - 15) / 3;
    if (k <= 9 && !g_Gift_Infos[k].bShown) {
        // Marked before the hook runs, so later steps that give the same k do not fly the slot
        // again.
        g_Gift_Infos[k].bShown = true;
        flyOutSlot(k);
    }
}

void CLotteryDial::onSpinEnded()
{
    m_bSpinning = false;
    CCLog("dial is stop");
    onSpinStopped();
}

void CLotteryDial::stopDial()
{
    if (!m_pDial) return;
    // The tag is on the easing action that wraps the rotation, so removing it stops both. Neither
    // the spinning flag nor onSpinStopped is touched here.
    m_pDial->stopActionByTag(kDialActionTag);
    m_pDial->release();
    m_pDial = nullptr;
}

KVRotateTo* KVRotateTo::create(float fDuration, float fAngle, CLotteryDial* pOwner)
{
    KVRotateTo* pRet = new KVRotateTo();
    pRet->m_pOwner = pOwner;
    // The owner is held as a raw pointer and not kept alive; the live reference to its token tells
    // update whether it still exists. Without an owner the action is a plain rotation.
    if (pOwner) pRet->m_ownerRef = CLiveRef(pOwner->getDialLiveToken());
    return ccAutoreleasedAction(pRet, pRet->initWithDuration(fDuration, fAngle));
}

void KVRotateTo::update(float t)
{
    CCRotateTo::update(t);
    if (!m_pOwner || !m_ownerRef.isAlive()) return;
    // The end is reported before the last pointer step, so onSpinStopped runs before the final
    // angle and the last gift's picture are set.
    if (t >= 1) m_pOwner->onSpinEnded();
    m_pOwner->makeSurePonterGift(t);
}
