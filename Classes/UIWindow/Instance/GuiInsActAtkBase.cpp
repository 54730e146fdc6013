/*
 * Carries the common part of the activity entry windows: opening values, header, enemy and award
 * slots, tips, and the step to the team window. onInit() stores the two opening values, fills the
 * header with setText() and then calls draw(), where the derived window uses the shared helpers it
 * needs. Both values start at -1, and hasParams() holds back drawing and attacking until both are
 * set. Slots count from 1 in node names but from 0 in the lists and in the award callbacks.
 */
#include "UIWindow/Instance/GuiInsActAtkBase.h"

#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "Game/TNMathMethod.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using KelvoUI::CUINode;
using KelvoUI::CUINode_SpriteButton;

namespace {

// setAward() walks the nodes Custom_Award_1 to Custom_Award_5; a sixth award in the list is not
// drawn.
const int kAwardSlots = 5;

}  // namespace

// The pattern must hold exactly one %d, as nSlot is the only argument: "Text_Level_%d" with 3
// gives "Text_Level_3". snprintf cuts the name at 63 characters. Callers use c_str() on the
// returned temporary, which lives only to the end of that full expression, so the pointer must not
// be stored.
std::string CGuiInsActAtkBase::slotName(const char* szPattern, int nSlot)
{
    char buffer[64] = {0};
    std::snprintf(buffer, sizeof(buffer), szPattern, nSlot);
    return buffer;
}

// The button follows hasWeekLevel(), the same condition that attackThroughTeamChoice() tests again
// before it opens anything.
void CGuiInsActAtkBase::enableAttack()
{
    if (auto* pAttack = getUINodeByName("Button_Attack")) pAttack->setEnable(hasWeekLevel());
}

// Matches slots 1 to nSlots with the entries of lineUp in order. A slot past the end is hidden; an
// empty optional keeps its picture visible but sets nothing on it; a filled one gets icon, level,
// frame and property. With 5 slots and 3 entries, slots 4 and 5 are hidden.
void CGuiInsActAtkBase::setEnemySlots(int nSlots, const std::vector<std::optional<SC_ActInsEnemyShown>>& lineUp)
{
    for (int i = 1; i <= nSlots; ++i) {
        CUINode* pPicture = getUINodeByName(slotName("Textrue_Monster_%d", i).c_str());
        // The slot number starts at 1, so the cast cannot wrap, and passing this test keeps
        // lineUp[i - 1] in range.
        if (static_cast<std::size_t>(i) > lineUp.size()) {
            setUIVisible(pPicture, false);
            continue;
        }
        setUIVisible(pPicture, true);
        const std::optional<SC_ActInsEnemyShown>& enemy = lineUp[i - 1];
        if (!enemy) continue;
        setUITexture(pPicture, enemy->strIcon);
        setUIText(getUINodeByName(slotName("Text_Level_%d", i).c_str()), "Lv." + std::to_string(enemy->nLevel));
        const char* szFrame = CTNConstData::getCardFrame_SmallHero(static_cast<E_StarLevel>(enemy->nStars));
        setUITexture(getUINodeByName(slotName("Textrue_Frame_%d", i).c_str()), szFrame ? szFrame : "");
        const char* szProperty = CTNConstData::getBeadPropertyIcon(static_cast<E_BeadType>(enemy->nProperty));
        setUITexture(getUINodeByName(slotName("Textrue_Property_%d", i).c_str()), szProperty ? szProperty : "");
    }
}

// Opens the team window for the current difficulty and week, then closes this one. It does nothing
// without the opening values or without a level for the week; szWho only names the caller in the
// log line.
void CGuiInsActAtkBase::attackThroughTeamChoice(const char* szWho)
{
    if (!hasParams()) return;
    if (!hasWeekLevel()) {
        cocos2d::CCLog("%s: no activity level %d week %d", szWho, m_nActDiffDefinitionID, m_nWhichWeek);
        return;
    }
    cc_params params;
    // The receiver gets these by position, so the order has to stay: difficulty 12 in week 2 of
    // activity type 1 is sent as 3, 12, 2, 1.
    params.push_back(3);
    params.push_back(m_nActDiffDefinitionID);
    params.push_back(m_nWhichWeek);
    params.push_back(getStageType());
    pushUIWnd(E_UIWND_InstanceTeam, &params);
    popUIWnd(getUIWndId());
}

int CGuiInsActAtkBase::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiInsActAtkBase::onBtnClick_Button_Close));
    // The handler is pure virtual here, and a call through a member pointer is still dispatched
    // virtually, so the derived window's version runs.
    bindButton("Button_Attack", callfunc_selector(CGuiInsActAtkBase::onBtnClick_Button_Attack));
    return 1;
}

void CGuiInsActAtkBase::onInit(cc_params* pParams)
{
    if (checkParams(pParams, "ii")) {
        m_nActDiffDefinitionID = pParams->get_param(1)->getInt();
        m_nWhichWeek = pParams->get_param(2)->getInt();
    }
    // Tests the stored values, not the parameters just received: a window that already has both is
    // drawn again with them when the new parameters do not fit.
    if (!hasParams()) return;
    setText();
    draw();
}

void CGuiInsActAtkBase::onBtnClick_Button_Close()
{
    popUIWnd(getUIWndId());
}

void CGuiInsActAtkBase::setText()
{
    CDefinitionData* pDefs = CDefinitionData::shared();
    if (const SC_ActDiffDefinition* pDiff = pDefs->getSCActDiffDefinition(m_nActDiffDefinitionID)) {
        setUIText(getUINodeByName("Text_Title_Diff"), CTNMathMethod::ArabicToRoman(pDiff->Difficulty));
    }
    const SC_ActInstanceDefinition* pAct = pDefs->getSCActInstanceDefinitionByType(getStageType());
    // Without the activity's definition the three numbers stay as they were; the title above does
    // not depend on it.
    if (!pAct) return;
    // Not floored: more plays than allowed (a change of the table) shows as a negative number.
    const int nLeft = pAct->PlayTimes - CUserData::shared()->getTotalTimesOfActInstance(getStageType());
    // With 3 plays allowed and 1 used this shows 2; if the table is later cut to 2 after 3 plays,
    // it shows -1.
    setUIText(getUINodeByName("Text_Num_1"), nLeft);
    setUIText(getUINodeByName("Text_Num_2"), pAct->PlayTimes);
    setUIText(getUINodeByName("Text_Stamina"), pAct->StaminaNeeded);
}

// Asks the derived window for its awards, shows one slot for each and hides the rest. An empty
// list, as the default getAwards() gives, hides all five.
void CGuiInsActAtkBase::setAward()
{
    const std::vector<SC_ActInsAwardShown> awards = getAwards();
    for (int i = 1; i <= kAwardSlots; ++i) {
        CUINode* pSlot = getUINodeByName(slotName("Custom_Award_%d", i).c_str());
        if (static_cast<std::size_t>(i) > awards.size()) {
            setUIVisible(pSlot, false);
            continue;
        }
        setUIVisible(pSlot, true);
        setSingleAward(i, awards[i - 1]);
    }
}

// Fills one visible slot: hides the piece mark, hooks up the press events, then picks icon and
// frame by goods type. The mark is hidden first because only type 2 shows it again, so a redraw
// with another award does not keep it.
void CGuiInsActAtkBase::setSingleAward(int nSlot, const SC_ActInsAwardShown& award)
{
    CUINode* pIcon = getUINodeByName(slotName("Textrue_Award_%d_Icon", nSlot).c_str());
    CUINode* pFrame = getUINodeByName(slotName("Textrue_Award_%d_Frame", nSlot).c_str());
    CUINode* pPiece = getUINodeByName(slotName("Textrue_Award_%d_Piece", nSlot).c_str());
    setUIVisible(pPiece, false);
    if (auto* pButton = getUINodeAs<CUINode_SpriteButton>(slotName("Button_Award_%d", nSlot).c_str())) {
        // The zero-based index travels with the event: slot 3 reports 2, which awardTip() uses
        // directly on the award list.
        pButton->setEvent(this, KelvoUI::E_SpriteButtonEvent_Selected,
                          callfuncI_selector(CGuiInsActAtkBase::onBtnAwardSelected), nSlot - 1);
        pButton->setEvent(this, KelvoUI::E_SpriteButtonEvent_Unselected,
                          callfuncI_selector(CGuiInsActAtkBase::onBtnAwardUnSelected), nSlot - 1);
    }
    CDefinitionData* pDefs = CDefinitionData::shared();
    switch (award.nGoodsType) {
        case 2:
            // Only the icon depends on the definition. The frame and the piece mark are set even
            // when the hero is not found.
            if (const SC_HeroDefinition* pHero = pDefs->getSCHeroDefinitionRecord(award.nGoodsID, 1)) {
                setUITexture(pIcon, pHero->SmallIcon);
            }
            setUITexture(pFrame, "littlecard_frame_piece.png");
            setUIVisible(pPiece, true);
            setUITexture(pPiece, "pieceicon.png");
            break;
        case 3:
            if (const SC_ExpCardDefinition* pCard = pDefs->getSCExpCardDefinitionByID(award.nGoodsID)) {
                setUITexture(pIcon, pCard->SmallIcon);
            }
            setUITexture(pFrame, "littlecard_frame_exp.png");
            break;
        case 4:
            if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(award.nGoodsID)) {
                setUITexture(pIcon, pSkill->SkillIcon);
            }
            setUITexture(pFrame, "littlecard_frame_skill.png");
            break;
        // These three types share the goods table and borrow the frame of type 2, but their piece
        // mark stays hidden.
        case 12:
        case 14:
        case 16:
            if (const SC_GoodsDefinition* pGoods = pDefs->getSCGoodsDefinitionByID(award.nGoodsID)) {
                setUITexture(pIcon, pGoods->GoodsIcon);
            }
            setUITexture(pFrame, "littlecard_frame_piece.png");
            break;
        case 18:
            if (const SC_SymbolDefinition* pSymbol = pDefs->getSCSymbolDefinition(award.nGoodsID)) {
                setUITexture(pIcon, pSymbol->SymbolIcon);
            }
            setUITexture(pFrame, "littlecard_frame_symbol.png");
            break;
        default: {
            // Gold, diamonds and the other goods show the icon and frame every goods box uses:
            // an award the player can win never shows as an empty tile.
            SC_GoodsInfo info;
            // If no goods information is found the tile is left alone, and an empty frame name
            // keeps the frame already there.
            if (!CGuiHelper::getSCGoodsInfo(award.nGoodsType, award.nGoodsID, &info)) break;
            setUITexture(pIcon, info.strIcon);
            if (!info.strFrame.empty()) setUITexture(pFrame, info.strFrame);
            break;
        }
    }
}

// Returns the id of the tip window and fills pParams, or returns 0 with pParams untouched, since
// each refusal comes before the first push. Press and release both come through here, so the
// window to close is chosen by the same rules as the window to open.
int CGuiInsActAtkBase::awardTip(int nIndex, cc_params* pParams)
{
    // Read again: the list may have changed since the slots were drawn.
    const std::vector<SC_ActInsAwardShown> awards = getAwards();
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= awards.size()) return 0;
    const SC_ActInsAwardShown& award = awards[nIndex];
    int nWindow = 0;
    bool bWithType = true;
    switch (award.nGoodsType) {
        case 2: case 12: case 14: case 16: nWindow = E_UIWND_CommonPieceTip; break;
        case 3: nWindow = E_UIWND_CommonExpTip; break;
        case 4: nWindow = E_UIWND_CommonSkillTip; bWithType = false; break;
        case 18: nWindow = E_UIWND_CommonNormalTip; break;
        // Types that the default case of setSingleAward() draws have an icon but no tip, so
        // holding them opens nothing.
        default: return 0;
    }
    CUINode* pButton = getUINodeByName(slotName("Button_Award_%d", nIndex + 1).c_str());
    if (!pButton || !pParams) return 0;
    const SC_NodePosInUI pos = CGuiHelper::getTipWindowPos(pButton, 1);
    // The skill tip takes five values: id, x, y and two anchors. The other tips take six, with the
    // goods type in second place, so the positions shift by one between them.
    pParams->push_back(award.nGoodsID);
    if (bWithType) pParams->push_back(award.nGoodsType);
    pParams->push_back(pos.x);
    pParams->push_back(pos.y);
    pParams->push_back(pos.fAnchorX);
    pParams->push_back(pos.fAnchorY);
    return nWindow;
}

void CGuiInsActAtkBase::onBtnAwardSelected(int nIndex)
{
    cc_params params;
    const int nWindow = awardTip(nIndex, &params);
    if (nWindow) pushUIWnd(static_cast<E_UIWindowId>(nWindow), &params);
}

void CGuiInsActAtkBase::onBtnAwardUnSelected(int nIndex)
{
    // Only the window id matters on release, but awardTip() gives 0 for a null list, so a
    // throwaway one is passed.
    cc_params params;
    const int nWindow = awardTip(nIndex, &params);
    if (nWindow) popUIWnd(static_cast<E_UIWindowId>(nWindow));
}
