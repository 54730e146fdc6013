/*
 * Runs the window that offers activity types 1 to 3, each with up to six difficulty buttons.
 * Registration fixes the weekday and week number first, because the texts and buttons drawn next
 * depend on them. A difficulty the player may enter gets a heap record, and its button carries
 * that record's index; a tap turns the record into parameters for the window of its type.
 * Difficulties barred by player level go into a second list, which the touch handlers search to
 * show the level needed.
 */
#include "UIWindow/Instance/GuiInstance_ActIns.h"

#include <cstdio>
#include <ctime>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNMathMethod.h"
#include "Table/TablePool.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/time/KVTime.h"
#include "touch/CCTouch.h"

using KelvoUI::CUINode;
using KelvoUI::CUINode_SpriteButton;

namespace {

const int kDifficultyButtons = 6;
// The activity day begins at 05:00:00.
const int kDayStartSeconds = 5 * 3600;

// Fills one or two numbers into a widget name. A pattern with a single %d ignores nSecond, and a
// name over 63 characters is cut short by the buffer.
std::string widgetName(const char* szPattern, int nFirst, int nSecond = 0)
{
    char buffer[64] = {0};
    std::snprintf(buffer, sizeof(buffer), szPattern, nFirst, nSecond);
    return buffer;
}

// The opening flags by weekday, 0 Sunday to 6 Saturday.
int openFlag(const SC_ActInstanceDefinition& def, int nWeekday)
{
    switch (nWeekday) {
        case 0: return def.OpenSunday;
        case 1: return def.OpenMonday;
        case 2: return def.OpenTuesday;
        case 3: return def.OpenWednesday;
        case 4: return def.OpenThursday;
        case 5: return def.OpenFriday;
        case 6: return def.OpenSaturday;
        default: return 0;
    }
}

}  // namespace

CGuiInstance_ActIns::~CGuiInstance_ActIns()
{
    // The window owns these records: getSCActInsData allocates them and setButton stores the ones
    // behind enabled buttons. Records of level-locked buttons were already deleted there.
    for (SC_ActInsData* pData : m_vecActInsData) delete pData;
}

int CGuiInstance_ActIns::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiInstance_ActIns::onClickBtn_Close));
    tm now = {};
    // Without a readable clock the window falls back to Sunday of week 1, so both members still
    // hold usable values.
    if (KelvoHelper::CKVTime::getLocalTime(&now)) {
        m_nWeekday = now.tm_wday;
        m_nWhichWeek = CTNMathMethod::getWhichWeek();
    } else {
        m_nWeekday = 0;
        m_nWhichWeek = 1;
    }
    for (int nType : {2, 3, 1}) {
        setDesc(nType);
        setButton(nType);
    }
    return 1;
}

void CGuiInstance_ActIns::onEvent(int nEvent, cc_params*)
{
    // Redraws the text of the activity last entered from here, since its count of remaining plays
    // may have changed.
    if (nEvent == 0) setDesc(m_nLastType);
}

void CGuiInstance_ActIns::onClickBtn_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

bool CGuiInstance_ActIns::isActInsActive(int nType) const
{
    if (nType < 1 || nType > 3) return false;
    // This switch opens all three types, ahead of any look at the definition or the clock.
    if (CInstanceData::shared()->isInsActOpen()) return true;
    const SC_ActInstanceDefinition* pDef = CDefinitionData::shared()->getSCActInstanceDefinitionByType(nType);
    tm now = {};
    if (!pDef || !KelvoHelper::CKVTime::getLocalTime(&now)) return false;
    const int nSeconds = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec;
    // Before 05:00:00 the previous day's flag still counts. Monday 04:59:59 is 17999 seconds,
    // below 18000, so weekday 1 becomes (1 + 6) % 7 = 0, Sunday; adding 6 instead of subtracting 1
    // keeps Sunday itself from going negative.
    const int nWeekday = nSeconds >= kDayStartSeconds ? m_nWeekday : (m_nWeekday + 6) % 7;
    return openFlag(*pDef, nWeekday) == 1;
}

// Shows one of two texts for a type: plays left and plays allowed while it is open, or the list of
// its opening days while it is closed.
void CGuiInstance_ActIns::setDesc(int nType)
{
    if (nType < 1 || nType > 3) return;
    CUINode* pDesc = getUINodeByName(widgetName("Text_Attack_%d_Desc", nType).c_str());
    CUINode* pInfo = getUINodeByName(widgetName("Text_Info_%d", nType).c_str());
    // Both texts are hidden up front, so a type without a definition shows neither.
    setUIVisible(pDesc, false);
    setUIVisible(pInfo, false);
    const SC_ActInstanceDefinition* pDef = CDefinitionData::shared()->getSCActInstanceDefinitionByType(nType);
    if (!pDef) return;
    if (isActInsActive(nType)) {
        setUIVisible(pInfo, true);
        const int nLeft = pDef->PlayTimes - CUserData::shared()->getTotalTimesOfActInstance(nType);
        setUIText(getUINodeByName(widgetName("Text_%d_Num_1", nType).c_str()), nLeft);
        setUIText(getUINodeByName(widgetName("Text_%d_Num_2", nType).c_str()), pDef->PlayTimes);
        return;
    }
    // Monday first, as the week is read out.
    static const int c_nOrder[] = {1, 2, 3, 4, 5, 6, 0};
    // Both tables are indexed by weekday with Sunday at 0, not by position in c_nOrder. The first
    // day named and the days after it use different string keys, so their wording can differ.
    static const char* const c_szFirst[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* const c_szLater[] = {"Sunday1",   "Monday1", "Tuesday1", "Wednesday1",
                                            "Thursday1", "Friday1", "Saturday1"};
    std::string strText;
    bool bFirst = true;
    // With Monday, Wednesday and Sunday open, the keys joined are Monday, PauseMark, Wednesday1,
    // PauseMark, Sunday1, and Open after the loop.
    for (int nDay : c_nOrder) {
        if (openFlag(*pDef, nDay) != 1) continue;
        if (bFirst) {
            strText += str(c_szFirst[nDay]);
            bFirst = false;
        } else {
            strText += str("PauseMark");
            strText += str(c_szLater[nDay]);
        }
    }
    strText += str("Open");
    setUIVisible(pDesc, true);
    setUIText(pDesc, strText);
}

void CGuiInstance_ActIns::setButton(int nType)
{
    if (nType < 1 || nType > 3) return;
    CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_ActInstanceDefinition* pDef = pDefs->getSCActInstanceDefinitionByType(nType);
    const bool bOpen = isActInsActive(nType);
    // A missing definition counts as used up, which keeps every button of the type disabled.
    const bool bUsedUp = !pDef || CUserData::shared()->getTotalTimesOfActInstance(nType) >= pDef->PlayTimes;
    std::vector<SC_ActDiffDefinition*> diffs;
    if (pDef) pDefs->getVecActDiffDefinition(pDef->ActInstanceDefinitionID, diffs);
    const SC_UserInfo* pUser = CUserInfo::shared()->m_pUserInfo.get();
    for (int i = 1; i <= kDifficultyButtons; ++i) {
        auto* pButton = getUINodeAs<CUINode_SpriteButton>(widgetName("Button_Attack_%d_Diff_%d", nType, i).c_str());
        if (!pButton) continue;
        // Each button starts disabled and is enabled again only after passing all the checks
        // below. Button i stands for diffs[i - 1], so with four difficulties buttons 5 and 6 stay
        // disabled.
        pButton->setEnable(false);
        if (!bOpen || bUsedUp || static_cast<std::size_t>(i) > diffs.size() || !diffs[i - 1]) continue;
        const SC_ActDiffDefinition* pDiff = diffs[i - 1];
        SC_ActInsData* pData = getSCActInsData(nType, pDiff->ActDiffDefinitionID, m_nWhichWeek, pDiff->UserLevel);
        if (!pUser || pUser->m_nLevel < pData->nUserLevel) {
            // Remembered for the touch handlers, as a locked button gets no activate event here.
            // Buttons of a closed or used-up activity never get this far and so give no level
            // prompt.
            if (pUser) m_vecLevelLocked.emplace_back(pButton, pData->nUserLevel);
            delete pData;
            continue;
        }
        pButton->setEnable(true);
        m_vecActInsData.push_back(pData);
        // The event carries the record's position, not its pointer. Records are only appended, so
        // positions handed out earlier stay valid.
        pButton->setEvent(this, KelvoUI::E_SpriteButtonEvent_Activate,
                          callfuncI_selector(CGuiInstance_ActIns::onClickBtn_ActInsStage),
                          static_cast<int>(m_vecActInsData.size()) - 1);
    }
}

// Allocates a record that the caller must either store in m_vecActInsData or delete.
CGuiInstance_ActIns::SC_ActInsData* CGuiInstance_ActIns::getSCActInsData(int nType, int nActDiffDefinitionID,
                                                                       int nWhichWeek, int nUserLevel)
{
    SC_ActInsData* pData = new SC_ActInsData();
    pData->nStageType = nType;
    pData->nActDiffDefinitionID = nActDiffDefinitionID;
    pData->nWhichWeek = nWhichWeek;
    pData->nUserLevel = nUserLevel;
    return pData;
}

void CGuiInstance_ActIns::onClickBtn_ActInsStage(int nIndex)
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_vecActInsData.size()) return;
    const SC_ActInsData* pData = m_vecActInsData[nIndex];
    if (!pData) return;
    // Kept so that onEvent knows which activity's text to redraw.
    m_nLastType = pData->nStageType;
    E_UIWindowId eWindow;
    switch (pData->nStageType) {
        case 1: eWindow = E_UIWND_InsActAtkBoss; break;
        case 2: eWindow = E_UIWND_InsActAtkCoin; break;
        case 3: eWindow = E_UIWND_InsActAtkTM; break;
        default: return;
    }
    cc_params params;
    params.push_back(pData->nActDiffDefinitionID);
    params.push_back(pData->nWhichWeek);
    pushUIWnd(eWindow, &params);
}

// Finds the level-locked button under the touch and returns its index in m_vecLevelLocked, or -1
// if there is none or another window is on top.
int CGuiInstance_ActIns::lockedButtonAt(cocos2d::CCTouch* pTouch) const
{
    if (!pTouch || CUIWindowManager::shared()->getTopUIWndId() != E_UIWND_Instance_ActIns) return -1;
    for (std::size_t i = 0; i < m_vecLevelLocked.size(); ++i) {
        CUINode* pButton = m_vecLevelLocked[i].first;
        bool bShown = pButton != nullptr;
        // isVisible reports a node's own flag alone, so the parents are checked too; a button
        // inside a hidden panel must not react.
        for (cocos2d::CCNode* pNode = pButton; bShown && pNode; pNode = pNode->getParent()) bShown = pNode->isVisible();
        if (!bShown) continue;
        // In the button's own space its lower left corner is (0, 0), so the content size is enough
        // for the hit test wherever the button sits.
        const cocos2d::CCPoint at = pButton->convertToNodeSpace(pTouch->getLocation());
        const cocos2d::CCSize size = pButton->getContentSize();
        if (cocos2d::CCRect(0, 0, size.width, size.height).containsPoint(at)) return static_cast<int>(i);
    }
    return -1;
}

bool CGuiInstance_ActIns::onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent*)
{
    m_nTouchedLocked = lockedButtonAt(pTouch);
    return false;
}

void CGuiInstance_ActIns::onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent*)
{
    const int nLocked = m_nTouchedLocked;
    // Cleared before the early return, so an abandoned touch cannot pair with a later release.
    m_nTouchedLocked = -1;
    // The release must land on the same locked button as the press; sliding off or onto another
    // one cancels the prompt.
    if (nLocked < 0 || lockedButtonAt(pTouch) != nLocked) return;
    playSoundEffect(SEI_BtnCommon02);
    showPrompt(CTablePool::shared()->formatStrByKeyword("LevelLimit", {m_vecLevelLocked[nLocked].second}, 128));
}
