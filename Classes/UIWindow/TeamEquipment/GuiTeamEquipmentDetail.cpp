/*
 * Shows one piece of equipment with its points, upgrade symbols, attributes and skill, and sends
 * the upgrade, point, merge and skill requests for it. onInit() keeps the equipment key and
 * onInitUI() rebuilds the display from the player's records, leaving costs, limit flags, symbol
 * IDs and storage keys in members. The button handlers decide from those members, so they act on
 * the state of the last refresh; only the gold is read afresh. A reply handler first lets
 * CGuiTeamEquipmentData store the reply, then rebuilds the window and passes the new gold to the
 * main scene.
 */
#include "UIWindow/TeamEquipment/GuiTeamEquipmentDetail.h"

#include <cstdio>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"

using namespace KelvoUI;

namespace {
// Node names count the slots from 1, the arrays from 0. Another number of slots also needs the two
// initialiser lists in initSymbol() extended.
const int kSymbolSlots = 6;
// Point types of "distributionResetEquipPoint".
const int kPointHP = 1;
const int kPointAttack = 2;
const int kPointDefence = 3;
const int kPointRestore = 4;
const int kPointSkill = 5;
// The attribute and count texts are formatted into buffers of this size.
const std::size_t kValueTextSize = 64;

std::string detailSlotName(const char* szPattern, int nSlot)
{
    // The pattern must hold exactly one %d. "Text_SymbolMember%d" with 3 gives
    // "Text_SymbolMember3"; a name longer than 63 characters would be cut and match no node.
    char szName[64];
    std::snprintf(szName, sizeof(szName), szPattern, nSlot);
    return szName;
}

int detailPlayerGold()
{
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    // Without a player record the gold counts as 0, so any cost above 0 is treated as too high.
    return pPlayer ? pPlayer->m_nGameCurrency : 0;
}
}  // namespace

int CGuiTeamEquipmentDetail::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_Close));
    bindPaidButton("Button_EquipUpgrade", callfunc_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_EquipUpgrade));
    // The handler receives the slot number counted from 1 and subtracts 1 before it indexes
    // m_arrSymbolID.
    bindButtons("Button_Symbol%d", 1, kSymbolSlots, callfuncI_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_Symbol));
    bindButton("Button_ResetRemainder", callfunc_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_ResetRemainder));
    bindButton("Button_AttackAdd", callfunc_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_AttackAdd));
    bindButton("Button_DefenceAdd", callfunc_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_DefenceAdd));
    bindButton("Button_HPAdd", callfunc_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_HPAdd));
    bindButton("Button_RestoreAdd", callfunc_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_RestoreAdd));
    bindButton("Button_ItemIAdd", callfunc_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_ItemIAddSkill));
    bindButton("Button_ItemIIReplace", callfunc_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_ItemIIReplaceSkill));
    bindButton("Button_ItemIIAdd", callfunc_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_ItemIIAdd));
    bindButton("Button_ItemIII", callfunc_selector(CGuiTeamEquipmentDetail::onBtnClick_Button_ItemIII));
    // The layout's own colours are read here, before a refresh can paint a shortage red.
    // initSymbol() puts them back when the shortage is over; read later, they might already be
    // red.
    if (CUINode* pCost = findUINode("Text_CostNum")) m_costColour = pCost->getColor();
    for (int i = 0; i < kSymbolSlots; ++i) {
        CUINode* pMember = findUINode(detailSlotName("Text_SymbolMember%d", i + 1).c_str());
        // A missing label gets white as its plain colour, so the array has a defined value for
        // each slot.
        m_arrSymbolColour[i] = pMember ? pMember->getColor() : cocos2d::ccc3(255, 255, 255);
    }
    return 1;
}

void CGuiTeamEquipmentDetail::onInit(cc_params* pParams)
{
    // The key is taken only from a call with exactly one parameter that has text; parameters count
    // from 1. Otherwise the key held so far stays and the window is rebuilt for it.
    if (pParams && pParams->size() == 1 && pParams->get_param(1)->getString())
        m_strKey = pParams->get_param(1)->getString();
    onInitUI(m_strKey);
}

void CGuiTeamEquipmentDetail::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    // Event 1 rebuilds the window for the same key, so changes another window made to the records
    // show up. Other events are ignored.
    if (nEvent == 1) onInitUI(m_strKey);
}

// ---- refresh

void CGuiTeamEquipmentDetail::onInitUI(std::string strKey)
{
    const SC_TNUserEquipment* pEquip = CUserData::shared()->getSCTNUserEquipment(strKey.c_str());
    // A key without a record ends the refresh before anything is touched, so the labels and the
    // members used by the buttons keep their values.
    if (!pEquip) return;
    CGuiTeamEquipmentData* pData = CGuiTeamEquipmentData::shared();
    if (CUINode* pName = getUINodeByName("Text_EquipName")) {
        // Starts empty because getTeamEquipment_Name() leaves its output alone above level 21.
        std::string strName;
        pData->getTeamEquipment_Name(strName, pEquip->EquipName.c_str(), pEquip->EquipLevel);
        setUIText(pName, strName);
        pName->setColor(pData->getTeamEquipmentNameColorByEquipLevel(pEquip->EquipLevel));
    }
    setUIText("Text_EquipRemaider", pEquip->TotalCredit);
    // One point is enough to spend, so the flag is set at 0 and below. addPoint() reads it before
    // it sends anything.
    m_bNoPoints = pEquip->TotalCredit < 1;
    resetMagicStoneGainPiont(pEquip->EquipLevel, pEquip->GoodsID);
    // The upgrade definitions are looked up by the level to be reached: an item at level 4 shows
    // the symbols and the cost of level 5.
    initSymbol(pEquip->EquipLevel + 1);
    initAttribute(pEquip);
    initSkillAttribute(pEquip);
}

void CGuiTeamEquipmentDetail::resetMagicStoneGainPiont(int nEquipLevel, int nGoodsID)
{
    CDefinitionData* pDefs = CDefinitionData::shared();
    // Starts from 0 at each refresh, since the two parts below are added and a missing definition
    // adds nothing.
    m_nResetGain = 0;
    const SC_EquipPropDefinition* pProp =
        pDefs->getSCEquipPropDefinition(CGuiTeamEquipmentData::shared()->getTeamEquipmentColorStep(nEquipLevel));
    // The points of all levels are counted at the rate of the present colour step, not step by
    // step. At level 7 (step 3), with 2 points per level and a goods effect of 10, the result is 7
    // * 2 + 10 = 24.
    if (pProp && nEquipLevel > 0) m_nResetGain += nEquipLevel * pProp->PointPerLevel;
    if (const SC_GoodsDefinition* pGoods = pDefs->getSCGoodsDefinitionByID(nGoodsID)) m_nResetGain += pGoods->GoodsEffect;
}

void CGuiTeamEquipmentDetail::initSymbol(int nLevel)
{
    const SC_EquipUpgradeDefinition* pUpgrade = CDefinitionData::shared()->getSCEquipUpgradeDefinition(nLevel);
    // Without a definition for this level the labels, the cost and the shortage flag stay as the
    // last refresh left them.
    if (!pUpgrade) return;
    // The numbered columns become two arrays in the same order, so that slot i pairs its symbol
    // with its amount and with the nodes numbered i + 1.
    const int arrID[kSymbolSlots] = {pUpgrade->SymbolDefinitionID1, pUpgrade->SymbolDefinitionID2, pUpgrade->SymbolDefinitionID3,
                                     pUpgrade->SymbolDefinitionID4, pUpgrade->SymbolDefinitionID5, pUpgrade->SymbolDefinitionID6};
    const int arrAmount[kSymbolSlots] = {pUpgrade->Amount1, pUpgrade->Amount2, pUpgrade->Amount3,
                                         pUpgrade->Amount4, pUpgrade->Amount5, pUpgrade->Amount6};
    // Each refresh judges afresh, so a shortage met before and made good since shows plain.
    m_bSymbolsSufficient = true;
    m_nUpgradeCost = pUpgrade->Cost;
    if (CUINode* pCost = getUINodeByName("Text_CostNum")) {
        setUIText(pCost, m_nUpgradeCost);
        // Gold equal to the cost is enough: 500 against 500 keeps the plain colour, 499 turns the
        // cost red. onBtnClick_Button_EquipUpgrade() uses the same comparison.
        pCost->setColor(m_nUpgradeCost > detailPlayerGold() ? cocos2d::ccc3(255, 0, 0) : m_costColour);
    }
    for (int i = 0; i < kSymbolSlots; ++i) {
        // Kept for the symbol button, which opens the source window for the ID in this slot.
        m_arrSymbolID[i] = arrID[i];
        const SC_TNUserSymbol* pStack = CUserData::shared()->getSCTNUserSymbol(arrID[i]);
        // No stack means none owned. A slot that needs 0 is then still not short, because 0 < 0 is
        // false.
        const int nOwned = pStack ? pStack->Amount : 0;
        CUINode* pMember = getUINodeByName(detailSlotName("Text_SymbolMember%d", i + 1).c_str());
        setUIText(pMember, nOwned);
        setUIText(getUINodeByName(detailSlotName("Text_SymbolDenominator%d", i + 1).c_str()), "/" + std::to_string(arrAmount[i]));
        const bool bShort = nOwned < arrAmount[i];
        if (bShort) {
            m_bSymbolsSufficient = false;
            // Later slots overwrite earlier ones, so the last short slot remains. With slots 2 and
            // 5 short this ends as 4, and the upgrade button animates Text_SymbolMember5.
            m_nShortSlot = i;
        }
        // The plain colour has to be set as well, or a label painted red earlier would stay red
        // after the player got enough symbols.
        if (pMember) pMember->setColor(bShort ? cocos2d::ccc3(255, 0, 0) : m_arrSymbolColour[i]);
        // The card pictures change only when the symbol has a definition; the counts above are
        // shown either way.
        if (const SC_SymbolDefinition* pSymbol = CDefinitionData::shared()->getSCSymbolDefinition(arrID[i])) {
            setUITexture(getUINodeByName(detailSlotName("Textrue_SymbolCardBG%d", i + 1).c_str()), "littlecard_empty.png");
            setUITexture(getUINodeByName(detailSlotName("Textrue_SymbolCard%d", i + 1).c_str()), pSymbol->SymbolIcon);
            setUITexture(getUINodeByName(detailSlotName("Textrue_SymbolCardFrame%d", i + 1).c_str()), std::string());
        }
    }
}

void CGuiTeamEquipmentDetail::initAttribute(const SC_TNUserEquipment* pEquip)
{
    const SC_EquipPropDefinition* pProp = CDefinitionData::shared()->getSCEquipPropDefinition(
        CGuiTeamEquipmentData::shared()->getTeamEquipmentColorStep(pEquip->EquipLevel));
    // Without a definition for the colour step there are no limits to compare with, so the texts
    // and the limit flags keep their earlier values.
    if (!pProp) return;
    setUITexture("Textrue_Equip", pProp->EquipLargeIcon);
    struct SC_Attribute
    {
        float fValue;
        int nLimit;
        const char* szValue;
        const char* szLimit;
        bool* pAtLimit;
    };
    // Each row ties a value to its limit, its two labels and the flag its add button checks. The
    // pairing exists only here, so a row with the wrong flag would block the wrong button.
    const SC_Attribute attributes[] = {
        {pEquip->Attack, pProp->AttackLimit, "Text_AttackMember", "Text_AttackDenominator", &m_bAttackLimit},
        {pEquip->Defense, pProp->DefenseLimit, "Text_DefenceMember", "Text_DefenceDenominator", &m_bDefenceLimit},
        {pEquip->HP, pProp->HPLimit, "Text_HPMember", "Text_HPDenominator", &m_bHPLimit},
        {pEquip->Restore, pProp->RestoreLimit, "Text_RestoreMember", "Text_RestoreDenominator", &m_bRestoreLimit},
    };
    CTablePool* pTable = CTablePool::shared();
    // Reaching the limit counts as being at it: 12.0 against a limit of 12 sets the flag, 11.9
    // does not. The flag is written both ways, so a reset of the points frees the button at the
    // next refresh.
    for (const SC_Attribute& a : attributes) {
        setUIText(a.szValue, pTable->formatStrByKeyword("AddTypeI", {static_cast<double>(a.fValue)}, kValueTextSize));
        setUIText(a.szLimit, "/" + std::to_string(a.nLimit) + "%");
        *a.pAtLimit = a.fValue >= static_cast<float>(a.nLimit);
    }
}

void CGuiTeamEquipmentDetail::showPanels(bool bI, bool bII, bool bIII)
{
    // The callers pass true for exactly one panel. Setting all three in one call hides whichever
    // panel an earlier refresh had shown.
    setUIVisible("Custom_ItemI", bI);
    setUIVisible("Custom_ItemII", bII);
    setUIVisible("Custom_ItemIII", bIII);
}

void CGuiTeamEquipmentDetail::initSkillAttribute(const SC_TNUserEquipment* pEquip)
{
    // Any ID below 1 becomes -1, the value for "no skill" that the replace button would hand on.
    m_nSkillID = pEquip->TeamSkillID > 0 ? pEquip->TeamSkillID : -1;
    const SC_EquipPropDefinition* pProp = CDefinitionData::shared()->getSCEquipPropDefinition(
        CGuiTeamEquipmentData::shared()->getTeamEquipmentColorStep(pEquip->EquipLevel));
    if (!pProp) return;
    const SC_SkillDefinition* pOwn = CDefinitionData::shared()->getSCSkillDefinitionByID(pEquip->TeamSkillID);
    // An item with UsageFlag 0 gets -1 without a lookup, which leads to the same branch as a team
    // that asks for no skill.
    const int nTeamSkill =
        pEquip->UsageFlag == 0 ? -1 : CUserData::shared()->getTeamSkillIDByTeamEquipmentID(pEquip->TNUserEquipmentID.c_str());
    if (nTeamSkill < 1) {
        if (!pOwn) {
            showPanels(true, false, false);
            setUIText("Text_ItemIDes", str("EquipNoneSkill"));
            return;
        }
        showPanels(false, true, false);
        setUIVisible("Button_ItemIIReplace", true);
        setUIText("Text_ItemIISkillName", pOwn->SkillName);
        showSkillLine(pEquip, pProp->SkillLimit);
        return;
    }
    if (pOwn && pEquip->TeamSkillID == nTeamSkill) {
        showPanels(false, true, false);
        // The item already carries the skill the team asks for, so replacing it is not offered.
        // The button is set in both panel II branches because its visibility lasts from one
        // refresh to the next.
        setUIVisible("Button_ItemIIReplace", false);
        setUIText("Text_ItemIISkillName", pOwn->SkillName);
        showSkillLine(pEquip, pProp->SkillLimit);
        return;
    }
    // Reached with a team skill the item lacks, including an item whose own skill has no
    // definition.
    showPanels(false, false, true);
    showGeneBlock(pEquip, nTeamSkill);
}

void CGuiTeamEquipmentDetail::showSkillLine(const SC_TNUserEquipment* pEquip, int nSkillLimit)
{
    char szValue[32];
    // The text is rounded but the limit test below is not: 19.96 shows as "20.0%" and still counts
    // as under a limit of 20, so another point can be added.
    std::snprintf(szValue, sizeof(szValue), "%.1f%%", static_cast<double>(pEquip->Skill));
    setUIText("Text_ItemIISkillMember", szValue);
    setUIText("Text_SkillDenominator", "/" + std::to_string(nSkillLimit) + "%");
    m_bSkillLimit = pEquip->Skill >= static_cast<float>(nSkillLimit);
}

void CGuiTeamEquipmentDetail::showGeneBlock(const SC_TNUserEquipment* pEquip, int nTeamSkillID)
{
    // Cleared before the lookup, so a skill without gene goods leaves GA_None and the button does
    // nothing, instead of acting on the keys of an earlier refresh.
    m_nGeneAction = GA_None;
    m_strGeneStorageKey.clear();
    m_strPieceStorageKey.clear();
    // The gene is found through its effect, which holds the ID of the skill it gives.
    const SC_GoodsDefinition* pGene = CDefinitionData::shared()->getSCGoodsDefinitionByEffect(nTeamSkillID);
    if (!pGene) return;
    CUserData* pUser = CUserData::shared();
    // Gene and pieces share one GoodsID and differ only in the goods type, so two lookups with the
    // same ID reach two different stacks.
    const SC_TNStorage* pGeneStack = pUser->getSCTNStorage(GT_Goods13, pGene->GoodsID);
    const SC_TNStorage* pPieceStack = pUser->getSCTNStorage(GT_Goods14, pGene->GoodsID);
    m_strGeneStorageKey = pGeneStack ? pGeneStack->TNStorageID : std::string();
    m_strPieceStorageKey = pPieceStack ? pPieceStack->TNStorageID : std::string();
    std::string strCount;
    // A held gene goes before any number of pieces, so no merge is offered while one can be
    // equipped.
    if (pGeneStack && pGeneStack->Amount >= 1) {
        setUITexture("Textrue_ItemIIIBtnText", "Text_Equip.png");
        m_nGeneAction = GA_Equip;
        strCount = CTablePool::shared()->formatStrByKeyword("HaveGeneCount", {pGeneStack->Amount}, kValueTextSize);
    } else {
        // Without a gene the pieces count, none at all being too few: the server deletes a
        // stack once it is spent, so a player who has used the last gene still sees the pieces.
        const int nPieces = pPieceStack ? pPieceStack->Amount : 0;
        // The exact amount is enough. With a merge amount of 10, ten pieces offer the merge, while
        // nine show "9/10" and the source button.
        const bool bEnough = pPieceStack && nPieces >= pGene->MergerAmount;
        setUITexture("Textrue_ItemIIIBtnText", bEnough ? "Text_Compound.png" : "Text_Source.png");
        m_nGeneAction = bEnough ? GA_Compose : GA_ShowSource;
        strCount = std::to_string(nPieces) + "/" + std::to_string(pGene->MergerAmount);
    }
    setUIText("Text_ItemIIISkillNum", strCount);
    CDefinitionData* pDefs = CDefinitionData::shared();
    if (const SC_SkillDefinition* pNeed = pDefs->getSCSkillDefinitionByID(nTeamSkillID))
        setUIText("Text_ItemIIINeedSkillName", pNeed->SkillName);
    if (const SC_SkillDefinition* pOwn = pDefs->getSCSkillDefinitionByID(pEquip->TeamSkillID))
        setUIText("Text_ItemIIISkillName", pOwn->SkillName);
}

// ---- buttons

void CGuiTeamEquipmentDetail::prompt(const char* szKeyword)
{
    showPrompt(str(szKeyword), getUINodeByName("Custom_RootNode"));
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    // Sent before the pop, while this window is still open, so the equipment list hears that it is
    // the current window again.
    postEvent(E_UIWND_TeamEquipment, 1);
    popUIWnd(getUIWndId());
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_EquipUpgrade()
{
    // The cost comes from the last refresh but the gold is read now, so gold spent in between is
    // noticed. Gold is checked before symbols, so a player short of both is told about the gold
    // first.
    if (m_nUpgradeCost > detailPlayerGold()) {
        prompt("GoldNotEnough");
        if (CUINode* pCost = getUINodeByName("Text_CostNum")) CGuiAction::runScaleAction(pCost);
        return;
    }
    if (!m_bSymbolsSufficient) {
        prompt("SymbolAmountLittle");
        // m_nShortSlot has a meaning only while m_bSymbolsSufficient is false, which is the case
        // here. It counts from 0, the label from 1.
        if (CUINode* pMember = getUINodeByName(detailSlotName("Text_SymbolMember%d", m_nShortSlot + 1).c_str()))
            CGuiAction::runScaleAction(pMember);
        return;
    }
    if (m_strKey.empty()) return;
    // Building the body also empties the kept error message, so it must come before the reply
    // handler reads that message.
    sendPaidRequest(CGuiTeamEquipmentData::shared()->getTeamEquipmentUpgradeDataPostData(m_strKey),
                    httpengine_selector(CGuiTeamEquipmentDetail::handleEquipUpgradeResponseData));
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_Symbol(int nNumber)
{
    const int nSlot = nNumber - 1;
    cocos2d::CCLog("Button_Symbol %d", nSlot);
    // Must come before the array access below; the slot number arrives from the button binding.
    if (nSlot < 0 || nSlot >= kSymbolSlots) return;
    cc_params params;
    // Parameters are read by position, so the goods type has to stay ahead of the ID.
    params.push_back(static_cast<int>(GT_Symbol));
    params.push_back(m_arrSymbolID[nSlot]);
    pushUIWnd(E_UIWND_GoodSource, &params);
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_ResetRemainder()
{
    playSoundEffect(SEI_BtnCommon01);
    cocos2d::CCLog("onBtnClick_Button_ResetRemainder");
    cc_params params;
    // The points worked out by resetMagicStoneGainPiont() at the last refresh go along, so the
    // reset window need not calculate them itself.
    params.push_back(m_nResetGain);
    pushUIWnd(E_UIWND_TeamEquipmentReset, &params);
}

void CGuiTeamEquipmentDetail::addPoint(const char* szButton, bool bAtLimit, int nPointType)
{
    playSoundEffect(SEI_BtnCommon01);
    cocos2d::CCLog("%s", szButton);
    // Missing points are reported before a reached limit, so an item with neither points nor room
    // shows the points message.
    if (m_bNoPoints) {
        if (CUINode* pPoints = getUINodeByName("Text_EquipRemaider")) CGuiAction::runScaleAction(pPoints);
        prompt("MagicStonePointZero");
        return;
    }
    if (bAtLimit) {
        prompt("MagicStoneAttributeMax");
        return;
    }
    CGuiTeamEquipmentData* pData = CGuiTeamEquipmentData::shared();
    // The skill's point goes to this window's item, the attributes' to the item the list chose.
    const std::string strID = nPointType == kPointSkill ? m_strKey : pData->getSelectedEquipmentID();
    if (strID.empty()) return;
    // A click spends one point. The flags tested above change only when the reply handler rebuilds
    // the window, not here.
    sendRequest(pData->getPostDataByEquipPointOperateType(strID, nPointType, 1),
                httpengine_selector(CGuiTeamEquipmentDetail::handleEquipPointResponseData));
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_AttackAdd()
{
    addPoint("onBtnClick_Button_AttackAdd", m_bAttackLimit, kPointAttack);
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_DefenceAdd()
{
    addPoint("onBtnClick_Button_DefenceAdd", m_bDefenceLimit, kPointDefence);
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_HPAdd()
{
    addPoint("onBtnClick_Button_HPAdd", m_bHPLimit, kPointHP);
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_RestoreAdd()
{
    addPoint("onBtnClick_Button_RestoreAdd", m_bRestoreLimit, kPointRestore);
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_ItemIIAdd()
{
    addPoint("onBtnClick_Button_ItemIIAdd", m_bSkillLimit, kPointSkill);
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_ItemIAddSkill()
{
    cocos2d::CCLog("onBtnClick_Button_ItemIAddSkill");
    pushUIWnd(E_UIWND_TeamEquipSkillReplace);
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_ItemIIReplaceSkill()
{
    playSoundEffect(SEI_BtnCommon01);
    cocos2d::CCLog("onBtnClick_Button_ItemIIReplaceSkill");
    cc_params params;
    params.push_back(m_nSkillID);
    pushUIWnd(E_UIWND_TeamEquipSkillReplace, &params);
}

void CGuiTeamEquipmentDetail::onBtnClick_Button_ItemIII()
{
    playSoundEffect(SEI_BtnCommon01);
    cocos2d::CCLog("onBtnClick_Button_ItemIII %d", m_nGeneAction);
    CGuiTeamEquipmentData* pData = CGuiTeamEquipmentData::shared();
    // showGeneBlock() chose the action together with the button's picture and the storage keys, so
    // the three agree until the next refresh.
    switch (m_nGeneAction) {
    case GA_Equip:
        // Both keys are needed, the item's and the gene stack's; with either one empty no request
        // goes out.
        if (m_strKey.empty() || m_strGeneStorageKey.empty()) return;
        sendRequest(pData->getPostDataReplaceMagicSkill(m_strKey, m_strGeneStorageKey),
                    httpengine_selector(CGuiTeamEquipmentDetail::handleReplaceSkillResponseData));
        return;
    case GA_Compose:
        // A compose merges the pieces, so it names their stack, not the spent gene's; it is
        // charged the gene's gold (MergerCost): a paid request.
        if (m_strPieceStorageKey.empty()) return;
        sendPaidRequest(pData->getPostDataPieceCompound(m_strPieceStorageKey),
                        httpengine_selector(CGuiTeamEquipmentDetail::handlePieceCompoundResponseData));
        return;
    case GA_ShowSource:
        cocos2d::CCLog("gene show source !");
        return;
    default:
        return;
    }
}

// ---- replies

bool CGuiTeamEquipmentDetail::replyAccepted(int nParsed)
{
    // The parse methods return 1 for success and 0 otherwise. On false the handler must return at
    // once, since the prompt and the rebuild have been done here.
    if (nParsed == 1) return true;
    showPrompt(ns_ReplyFailure::text(CGuiTeamEquipmentData::shared()->getErrorMsg()), getUINodeByName("Custom_RootNode"));
    // A reply that stored part of its change before it failed shows as the records now stand.
    onInitUI(m_strKey);
    return false;
}

void CGuiTeamEquipmentDetail::updateHubGold()
{
    // The cast gives null for a null window or one of another class, and the gold display is then
    // left alone.
    auto* pHub = dynamic_cast<CGuiMainScene_V2*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_MainScene_V2, true));
    if (pHub) pHub->setGameCurrency(detailPlayerGold());
}

void CGuiTeamEquipmentDetail::handleEquipUpgradeResponseData(void* pReply)
{
    // Parsing comes first because it writes the records that the rebuild and the gold update read.
    if (!replyAccepted(CGuiTeamEquipmentData::shared()->parseTeamEquipmentUpgradeData(pReply))) return;
    onInitUI(m_strKey);
    updateHubGold();
}

void CGuiTeamEquipmentDetail::handleEquipPointResponseData(void* pReply)
{
    if (!replyAccepted(CGuiTeamEquipmentData::shared()->parseTeamEquipmentPointOperateData(pReply))) return;
    updateHubGold();
    onInitUI(m_strKey);
}

void CGuiTeamEquipmentDetail::handlePieceCompoundResponseData(void* pReply)
{
    if (!replyAccepted(CGuiTeamEquipmentData::shared()->parsePieceCompound(pReply))) return;
    prompt("ComposeSuccess");
    updateHubGold();
    // The rebuild runs showGeneBlock() again. If the reply stored the new gene, the button turns
    // from merging to equipping.
    onInitUI(m_strKey);
}

void CGuiTeamEquipmentDetail::handleReplaceSkillResponseData(void* pReply)
{
    if (!replyAccepted(CGuiTeamEquipmentData::shared()->parseReplaceMagicSkillData(pReply))) return;
    // This reply's reader stores no currencies, so the call just shows the gold the player record
    // already holds.
    updateHubGold();
    onInitUI(m_strKey);
}
