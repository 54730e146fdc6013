/*
 * Shows limited-time gift events on the left and the picked event's text, time span and reward
 * steps on the right. Events and awards come from CDefinitionData, while progress and claims come
 * from the user's pickup records, matched by gift type, step and finish time. A rebuild of the
 * right side empties the maps and vectors that its buttons' callbacks look into, so the widgets
 * and those containers change together. A claim goes out by record id, and a successful reply
 * rebuilds both sides and notifies the main scene. Pressing a reward card opens a tip window and
 * letting go closes it.
 */
#include "UIWindow/FavoriteActivity/GuiFavoriteActivity.h"

#include <algorithm>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/FavoriteActivity/GuiFavoriteActivityData.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/time/KVTime.h"

using namespace KelvoUI;
using KelvoHelper::CKVTime;

namespace {
const char* const c_szLeftItem = "FavoriteActivity_Left_List_Item.uii";
const char* const c_szFirstItem = "FavoriteActivity_Right_List_First_Item.uii";
const char* const c_szTimeItem = "FavoriteActivity_Right_List_Item_Time.uii";
const char* const c_szStepItem = "FavoriteActivity_Right_List_Item.uii";
const int c_nFavoriteSlots = 4;
// Year, month, day and hour of a date-time text end at character 13.
const std::size_t c_nHourEnd = 13;

CUIInterface* appendFavoriteItem(CUINode_List* pList, const char* szFile)
{
    // A missing list, a file that does not load and a list without its layer all end in null, so
    // each caller tests the row before touching its nodes.
    if (!pList || pList->addListItemWithUIFile(szFile) <= 0 || !pList->getListLayer()) {
        cocos2d::CCLog("CGuiFavoriteActivity: %s does not load !!!", szFile);
        return nullptr;
    }
    return pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
}

bool withinSpan(const std::string& strTime, const std::string& strStart, const std::string& strEnd)
{
    // The comparison gives 0 inside the span, a negative value before its start and a positive one
    // after its end. The left list uses the same three answers for its state badge.
    return CKVTime::compareTimeRange(strTime, strStart, strEnd, KelvoHelper::E_TimeFormat_DateTime) == 0;
}

std::string favoriteSlotName(const char* szName, int n)
{
    return szName + std::to_string(n);
}

E_UIWindowId tipWindowOf(int nGoodsType)
{
    switch (nGoodsType) {
        case GT_Hero: return E_UIWND_CommonBossTips;
        case GT_HeroPiece:
        case GT_Goods12:
        case GT_Goods14:
        case GT_Goods16: return E_UIWND_CommonPieceTip;
        case GT_ExpCard: return E_UIWND_CommonExpTip;
        case GT_Skill: return E_UIWND_CommonSkillTip;
        case GT_Symbol: return E_UIWND_CommonNormalTip;
        // The value -1 stands for goods without a tip. Both card handlers compare against it
        // before they push or pop a window.
        default: return static_cast<E_UIWindowId>(-1);
    }
}
}  // namespace

int CGuiFavoriteActivity::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiFavoriteActivity::onClickButton_Close));
    for (const char* szList : {"List_Activity", "List_Right_Detail"})
        if (CUINode_List* pList = findUINode<CUINode_List>(szList)) pList->m_bClipping = true;
    return 1;
}

void CGuiFavoriteActivity::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    show_Left_List();
}

std::vector<const SC_GiftDefinition*> CGuiFavoriteActivity::events()
{
    std::vector<const SC_GiftDefinition*> out;
    // Events lacking a start or an end are dropped here, so the span comparisons made for the left
    // rows have two texts to work with.
    for (const SC_GiftDefinition* pEvent : CDefinitionData::shared()->getVecLimitGiftDefinition())
        if (pEvent && !pEvent->StartTime.empty() && !pEvent->EndTime.empty()) out.push_back(pEvent);
    return out;
}

bool CGuiFavoriteActivity::isShowRedNode(const SC_GiftDefinition& event)
{
    const std::vector<SC_GiftAwardDefinition*> awards =
        CDefinitionData::shared()->getVecGiftAwardDefinition(event.GiftDefinitionID);
    const auto& recs = CUserData::shared()->m_mapUserPickupGiftRec;
    if (awards.empty() || recs.empty()) return false;
    // Only the first step is looked at.
    const int nStep = awards.front()->AwardStep;
    for (const auto& entry : recs) {
        const SC_UserPickupGiftRec* pRec = entry.second;
        // A waiting reward needs all of these at once: the same type and step, a finish inside the
        // event's span, the finish flag at 1 and no pickup time yet. A step already collected has
        // a pickup time and raises no dot.
        if (pRec && pRec->GiftType == event.GiftType && pRec->AwardStep == nStep &&
            withinSpan(pRec->FinishTime, event.StartTime, event.EndTime) && pRec->FinishFlag == 1 &&
            pRec->PickupTime.empty())
            return true;
    }
    return false;
}

void CGuiFavoriteActivity::show_Left_List()
{
    CUINode_List* pList = findUINode<CUINode_List>("List_Activity");
    if (pList) pList->removeAllItems();
    // Both maps hold raw pointers into the rows just removed, so they are emptied before new rows
    // are added.
    m_mapLeftButtons.clear();
    m_mapLeftShow.clear();
    std::string strNow;
    const bool bNow = CKVTime::getLocalTime(strNow, KelvoHelper::E_TimeFormat_DateTime);
    bool bFirstRow = true;
    for (const SC_GiftDefinition* pEvent : events()) {
        // While the flag is unset, the first event also fills the right side, so the window does
        // not open half empty. Later calls rebuild only the left list, and a caller that needs the
        // right side fresh must rebuild it itself, as the claim reply does.
        if (!m_bFirstBuild) {
            showRightItemUI(*pEvent);
            m_bFirstBuild = true;
        }
        CUIInterface* pRow = appendFavoriteItem(pList, c_szLeftItem);
        // A layout that fails for one row would fail for the next too, so the remaining events are
        // given up.
        if (!pRow) return;
        const int nId = pEvent->GiftDefinitionID;
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pRow->getUINodeByName("Button_ItemClick"))) {
            pButton->setEvent(this, E_SpriteButtonEvent_Activate,
                              callfuncI_selector(CGuiFavoriteActivity::onClick_LeftListItem), nId);
            m_mapLeftButtons[nId] = pButton;
        }
        if (CUINode* pShow = pRow->getUINodeByName("Textrue_Show")) {
            m_mapLeftShow[nId] = pShow;
            // Only the first row is marked here. A rebuild with another event selected needs
            // showRightList afterwards to move the mark.
            pShow->setVisible(bFirstRow);
        }
        bFirstRow = false;
        if (auto* pCard = dynamic_cast<CUINode_Texture*>(pRow->getUINodeByName("Textrue_Card"))) {
            pCard->setTexture(pEvent->Icon.c_str());
            pCard->setFlipX(true);
        }
        setUIText(pRow->getUINodeByName("Text_ItemName"), pEvent->Title);
        // Rows come from a pool of pages, so the layout's image of an event that ended is set too.
        const int nWhen = bNow ? CKVTime::compareTimeRange(strNow, pEvent->StartTime, pEvent->EndTime,
                                                           KelvoHelper::E_TimeFormat_DateTime)
                               : 1;
        setUITexture(pRow->getUINodeByName("Textrue_Des"),
                     nWhen == 0 ? "hot_Running.png" : nWhen < 0 ? "soonToStart.png" : "haveEnded.png");
        // The state in words over its badge, which alone a player cannot read.
        setUIText(pRow->getUINodeByName("Text_Des"),
                  str(nWhen == 0 ? "ActivityRunning" : nWhen < 0 ? "ActivitySoon" : "ActivityEnded"));
        // Set in both directions, because a reused page may still show the dot of the event it
        // held before.
        setUIVisible(pRow->getUINodeByName("Textrue_RedNode"), isShowRedNode(*pEvent));
    }
}

void CGuiFavoriteActivity::showRightList(int nGiftDefinitionID)
{
    // The id -1 means that nothing is picked, and empty maps mean there are no left rows to mark.
    // In either case the right side stays as it is.
    if (m_mapLeftButtons.empty() || m_mapLeftShow.empty() || nGiftDefinitionID == -1) return;
    // The chosen row's button is disabled and the others are enabled again, so exactly one event
    // reads as picked. The marks below follow the same comparison.
    for (auto& entry : m_mapLeftButtons) entry.second->setEnable(entry.first != nGiftDefinitionID);
    for (auto& entry : m_mapLeftShow) entry.second->setVisible(entry.first == nGiftDefinitionID);
    for (const SC_GiftDefinition* pEvent : events()) {
        if (pEvent->GiftDefinitionID != nGiftDefinitionID) continue;
        showRightItemUI(*pEvent);
        return;
    }
}

void CGuiFavoriteActivity::showRightItemUI(const SC_GiftDefinition& event)
{
    // Remembered so that a claim reply can rebuild this event even when the player never picked a
    // row.
    m_nShown = event.GiftDefinitionID;
    setUIText("Text_Activity_Name", event.IconTitle);
    CUINode_List* pList = findUINode<CUINode_List>("List_Right_Detail");
    if (pList) pList->removeAllItems();
    // The card buttons and claim ids belong to the rows just removed. Clearing them restarts the
    // claim indexes at 0 for the rows added below.
    m_mapCardButtons.clear();
    m_vecClaims.clear();
    int nRows = 0;
    // A description starting with the character 0 suppresses the text row, while an empty one
    // still gets it. Testing for empty first keeps the index from being applied to an empty
    // string.
    if (event.Description.empty() || event.Description[0] != '0') {
        show_Right_FirstItem(event);
        ++nRows;
    }
    // A time too short to cut into year, month, day and hour leaves the time row out.
    if (!event.StartTime.empty() && event.StartTime.size() >= c_nHourEnd && event.EndTime.size() >= c_nHourEnd) {
        show_Right_SecondItem(event);
        ++nRows;
    }
    mergerData_Show_Item(event.GiftType, event.GiftDefinitionID, nRows);
}

void CGuiFavoriteActivity::show_Right_FirstItem(const SC_GiftDefinition& event)
{
    CUIInterface* pRow = appendFavoriteItem(findUINode<CUINode_List>("List_Right_Detail"), c_szFirstItem);
    if (!pRow) return;
    if (auto* pNote = dynamic_cast<CUINode_NotePad*>(pRow->getUINodeByName("NotePad_DetailDes"))) {
        // The page may come back from the pool with an earlier event's text, so its notes are
        // cleared before the new one is added.
        pNote->clearAllNotes();
        pNote->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
        pNote->addNewNote(event.Description.c_str());
    }
}

void CGuiFavoriteActivity::show_Right_SecondItem(const SC_GiftDefinition& event)
{
    CUIInterface* pRow = appendFavoriteItem(findUINode<CUINode_List>("List_Right_Detail"), c_szTimeItem);
    if (!pRow) return;
    setUIText(pRow->getUINodeByName("Text_AcitivityTimeDes"), str("AcitivityTimeDes"));
    // substr throws when its start lies past the end of the text. The caller's length check of 13
    // covers the last cut, which takes characters 11 and 12.
    auto cut = [](const std::string& s, std::size_t nAt, std::size_t nLen) { return s.substr(nAt, nLen); };
    const std::string& a = event.StartTime;
    const std::string& b = event.EndTime;
    // For a text laid out as YYYY-MM-DD HH:MM:SS the cuts at 0, 5, 8 and 11 give year, month, day
    // and hour. Four values of the start come first, then four of the end, and the format text has
    // to expect them in that order.
    setUIText(pRow->getUINodeByName("Text_ActivityTime"),
              CTablePool::shared()->formatStrByKeyword(
                  "AcitivityTime", {cut(a, 0, 4), cut(a, 5, 2), cut(a, 8, 2), cut(a, 11, 2), cut(b, 0, 4),
                                    cut(b, 5, 2), cut(b, 8, 2), cut(b, 11, 2)}));
}

void CGuiFavoriteActivity::mergerData_Show_Item(int nGiftType, int nGiftDefinitionID, int nRows)
{
    // The map groups awards by step but would sort them by number, so this vector keeps the order
    // in which steps first appear. Awards with steps 3, 1, 3 give two rows: step 3 with two
    // awards, then step 1.
    std::vector<int> order;
    std::map<int, std::vector<const SC_GiftAwardDefinition*>> steps;
    for (const SC_GiftAwardDefinition* pAward : CDefinitionData::shared()->getVecGiftAwardDefinition(nGiftDefinitionID)) {
        if (!pAward) continue;
        if (steps.find(pAward->AwardStep) == steps.end()) order.push_back(pAward->AwardStep);
        steps[pAward->AwardStep].push_back(pAward);
    }
    for (int nStep : order) add_Right_Item(steps[nStep], nGiftType, nRows++);
}

void CGuiFavoriteActivity::add_Right_Item(const std::vector<const SC_GiftAwardDefinition*>& step, int nGiftType,
                                          int nIndex)
{
    CC_UNUSED_PARAM(nIndex);
    const SC_GiftDefinition* pDef = CDefinitionData::shared()->getSCGiftDefinitionByGiftType(nGiftType);
    // A step's limit and time span come from this definition, so without one no row is added.
    if (!pDef || step.empty()) return;
    CUIInterface* pRow = appendFavoriteItem(findUINode<CUINode_List>("List_Right_Detail"), c_szStepItem);
    if (!pRow) return;
    const int nStep = step.front()->AwardStep;
    const auto& recs = CUserData::shared()->m_mapUserPickupGiftRec;
    setUIText(pRow->getUINodeByName("Text_Item_Name"), step.front()->Title);

    CUINode* pSchedule = pRow->getUINodeByName("Text_Schedule");
    // A limit below 1 means there is no count to show, and the progress text is hidden.
    if (pDef->Limitation1 < 1) {
        setUIVisible(pSchedule, false);
    } else {
        int nCumulate = 0;
        // The figure is taken from a matching record, not summed: if several match, the last one
        // visited counts, and with none it stays 0.
        for (const auto& entry : recs)
            if (entry.second && entry.second->GiftType == nGiftType && entry.second->AwardStep == nStep)
                nCumulate = entry.second->Cumulate;
        // The count is capped at the limit: 12 of 10 reads (10/10), and no record reads (0/10).
        setUIText(pSchedule, "(" + std::to_string(std::min(nCumulate, pDef->Limitation1)) + "/" +
                                 std::to_string(pDef->Limitation1) + ")");
        setUIVisible(pSchedule, true);
    }

    for (int n = 1; n <= c_nFavoriteSlots; ++n) {
        // Slots are numbered from 1 and awards from 0. A step with two awards fills slots 1 and 2
        // and hides the backgrounds of 3 and 4; a fifth award would have no slot.
        if (n > static_cast<int>(step.size())) {
            setUIVisible(pRow->getUINodeByName(favoriteSlotName("Textrue_BG", n).c_str()), false);
            continue;
        }
        setUIVisible(pRow->getUINodeByName(favoriteSlotName("Textrue_BG", n).c_str()), true);
        const SC_GiftAwardDefinition& award = *step[n - 1];
        SC_GoodsInfo goods;
        const bool bKnown = CGuiHelper::getSCGoodsInfo(award.GoodsType, award.GoodsID, &goods);
        if (bKnown) {
            setUITexture(pRow->getUINodeByName(favoriteSlotName("Textrue_Card", n).c_str()), goods.strIcon);
            setUITexture(pRow->getUINodeByName(favoriteSlotName("Textrue_Frame", n).c_str()), goods.strFrame);
        }
        // The piece flag is read only when the goods were found, so unknown goods show no piece
        // mark.
        setUIVisible(pRow->getUINodeByName(favoriteSlotName("Textrue_Piece", n).c_str()), bKnown && goods.bPiece);
        setUIText(pRow->getUINodeByName(favoriteSlotName("Text_Amount", n).c_str()), award.Amount);
        if (auto* pCard = dynamic_cast<CUINode_SpriteButton*>(pRow->getUINodeByName(favoriteSlotName("Button_Card", n).c_str()))) {
            // Pressing opens the tip and letting go closes it. Both events carry the award id,
            // from which the handlers find the goods again.
            pCard->setEvent(this, E_SpriteButtonEvent_Selected, callfuncI_selector(CGuiFavoriteActivity::_Show_ItemDes),
                            award.GiftAwardDefinitionID);
            pCard->setEvent(this, E_SpriteButtonEvent_Unselected,
                            callfuncI_selector(CGuiFavoriteActivity::_Hide_ItemDes), award.GiftAwardDefinitionID);
            // Kept so that the tip can be placed beside the card that was pressed.
            m_mapCardButtons[award.GiftAwardDefinitionID] = pCard;
        }
    }

    auto* pGet = dynamic_cast<CUINode_SpriteButton*>(pRow->getUINodeByName("Button_GetReward"));
    CUINode* pAlready = pRow->getUINodeByName("Textrue_GetReward_Already");
    // The row starts with no claimed mark and a disabled button, whatever its page showed before.
    // Only a matching record below changes that.
    setUIVisible(pAlready, false);
    if (pGet) pGet->setEnable(false);
    if (recs.empty()) return;
    setUIVisible(pGet, true);
    for (const auto& entry : recs) {
        const SC_UserPickupGiftRec* pRec = entry.second;
        // Records finished outside the event's span are skipped, so a record of the same type and
        // step from another period neither enables the button nor marks the step as claimed.
        if (!pRec || pRec->GiftType != nGiftType || pRec->AwardStep != nStep ||
            !withinSpan(pRec->FinishTime, pDef->StartTime, pDef->EndTime))
            continue;
        if (pRec->FinishFlag == 1 && pGet) {
            pGet->setVisible(true);
            pGet->setEnable(true);
            // The event can carry only an int, so it gets the position the record id is about to
            // take in m_vecClaims. The first claimable record gets 0, the next one 1, which is why
            // the size is read before the push.
            pGet->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiFavoriteActivity::onClick_GetReward),
                           static_cast<int>(m_vecClaims.size()));
            m_vecClaims.push_back(pRec->UserPickupGiftRecID);
        }
        // Tested after the finish flag on purpose: a record both finished and picked up has just
        // had its button shown, and this hides it again in favour of the claimed mark.
        if (!pRec->PickupTime.empty()) {
            setUIVisible(pGet, false);
            setUIVisible(pAlready, true);
        }
    }
}

void CGuiFavoriteActivity::onClickButton_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiFavoriteActivity::onClick_LeftListItem(int nGiftDefinitionID)
{
    // Stored even when it is -1, which the claim reply reads as no pick.
    m_nSelected = nGiftDefinitionID;
    if (nGiftDefinitionID != -1) showRightList(nGiftDefinitionID);
}

void CGuiFavoriteActivity::onClick_GetReward(int nClaim)
{
    // The index is valid only for the present right side, because each rebuild starts the claims
    // afresh.
    if (nClaim < 0 || nClaim >= static_cast<int>(m_vecClaims.size())) return;
    const std::string strBody = CGuiFavoriteActivityData::shared()->getFavoriteActivityPostData(m_vecClaims[nClaim].c_str());
    // An empty body means there is no request to make, and the click ends here.
    if (!strBody.empty()) sendRequest(strBody, httpengine_selector(CGuiFavoriteActivity::handleGetRewardResponseData));
}

void CGuiFavoriteActivity::handleGetRewardResponseData(void* pData)
{
    CGuiFavoriteActivityData* pFavorite = CGuiFavoriteActivityData::shared();
    CUINode* pRoot = getUINodeByName("UICustom_Root");
    if (pFavorite->parseServerReturnFavoriteActivityData(pData) != 1) {
        // On failure neither list is rebuilt, so the step can be tried again. The message needs
        // both a text and the root node it is shown on.
        if (pRoot && !pFavorite->getErrorMsg().empty()) showPrompt(pFavorite->getErrorMsg(), pRoot);
        return;
    }
    if (pRoot) showPrompt(str("ActivityGetRewardSuc"), pRoot);
    // Comes before the right side is refreshed, because it recreates the buttons and marks that
    // showRightList then sets for the selected event. It also recomputes the red dots from the
    // updated records.
    show_Left_List();
    // With nothing picked on the left, the right side is rebuilt for the event it shows, so a
    // claimed step shows its mark and its stale button is gone.
    const int nRight = m_nSelected != -1 ? m_nSelected : m_nShown;
    if (m_nSelected != -1) {
        // Restores the mark to the selected row, since the rebuilt left list has it on the first
        // one, and refills the right side.
        showRightList(m_nSelected);
    } else {
        for (const SC_GiftDefinition* pEvent : events())
            if (pEvent->GiftDefinitionID == nRight) {
                showRightItemUI(*pEvent);
                break;
            }
    }
    // Reached only after a successful claim, with the window's own lists already rebuilt.
    postEvent(E_UIWND_MainScene_V2, 3);
    postEvent(E_UIWND_MainScene_V2, 2);
}

void CGuiFavoriteActivity::_Show_ItemDes(int nGiftAwardDefinitionID)
{
    const auto& awards = CDefinitionData::shared()->m_mmGiftAwardDefinition;
    auto it = awards.find(nGiftAwardDefinitionID);
    if (it == awards.end() || !it->second) return;
    const SC_GiftAwardDefinition& award = *it->second;
    cocos2d::CCLog("Type:%d,GoodsID:%d", award.GoodsType, award.GoodsID);
    // The card may be missing from the map, in which case the position is asked for with a null
    // node.
    auto button = m_mapCardButtons.find(nGiftAwardDefinitionID);
    const SC_NodePosInUI pos =
        CGuiHelper::getTipWindowPos(button == m_mapCardButtons.end() ? nullptr : button->second, 1);
    const E_UIWindowId eTip = tipWindowOf(award.GoodsType);
    cc_params params;
    if (award.GoodsType == GT_Hero) {
        const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(award.GoodsID);
        const SC_SkillDefinition* pSkill =
            pHero ? CDefinitionData::shared()->getSCSkillDefinitionByID(pHero->SkillDefinitionID) : nullptr;
        // The skill is looked up only through a found hero, so this one test covers both pointers
        // used below.
        if (!pSkill) return;
        params.push_back(pHero->Porperty);
        params.push_back(pHero->HeroName);
        params.push_back(award.GoodsStar);
        params.push_back(award.GoodsLevel);
        params.push_back(pHero->BaseAttackPower);
        params.push_back(pHero->BaseDefensePower);
        params.push_back(pHero->BaseHP);
        params.push_back(pSkill->SkillName);
    } else if (eTip == E_UIWND_CommonSkillTip) {
        params.push_back(award.GoodsID);
    } else if (eTip != static_cast<E_UIWindowId>(-1)) {
        params.push_back(award.GoodsID);
        params.push_back(award.GoodsType);
    } else {
        return;
    }
    // The position always comes last, after a lead that differs by tip: 8 values for a hero, 1 for
    // a skill, 2 for the rest. A hero tip therefore gets 12 parameters, and adding one to a lead
    // shifts the position for that window.
    params.push_back(pos.x);
    params.push_back(pos.y);
    params.push_back(pos.fAnchorX);
    params.push_back(pos.fAnchorY);
    pushUIWnd(eTip, &params);
}

void CGuiFavoriteActivity::_Hide_ItemDes(int nGiftAwardDefinitionID)
{
    const auto& awards = CDefinitionData::shared()->m_mmGiftAwardDefinition;
    auto it = awards.find(nGiftAwardDefinitionID);
    if (it == awards.end() || !it->second) return;
    // Derives the window from the goods type through the same function as the opening handler, so
    // letting go closes the kind of tip that the press opened.
    const E_UIWindowId eTip = tipWindowOf(it->second->GoodsType);
    if (eTip != static_cast<E_UIWindowId>(-1)) popUIWnd(eTip);
}
