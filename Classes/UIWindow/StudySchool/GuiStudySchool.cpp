/*
 * Shows the move duration research with its next level and price, and sends the upgrade. The
 * player's level is not stored as such: it is found by matching the player's move duration with
 * the Effect of a research row. onInitUI does this, draws the item and keeps the next level's cost
 * and required player level, which upgrade checks when the button is clicked. The reply goes
 * through handleUpRequest to parseUpHandleJsonData; success opens an effect over the page and has
 * onInitUI run again shortly after, failure prompts and redraws at once.
 */
#include "UIWindow/StudySchool/GuiStudySchool.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Network/HttpEngine.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIExecuteFunction.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/json/KVJsonEngine.h"
#include "spine/SkeletonAnimation.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoUI;

namespace {
// Selects the rows of the first item by their ResearchType; rows of other types are passed over
// throughout.
const int kMoveDurationResearch = 1;
// The texts made from "str" formats are bounded by buffers of this size.
const std::size_t kFormatSize = 128;
const cocos2d::ccColor3B kSchoolNoteColour = {80, 61, 46};
// The item texts are refreshed this long after a successful upgrade.
const float kRefreshDelay = 0.5f;
}  // namespace

CGuiStudySchool::~CGuiStudySchool() = default;

int CGuiStudySchool::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiStudySchool::onBtnClick_Button_Close));
    bindPaidButton("Button_StudyIteamI", callfunc_selector(CGuiStudySchool::onBtnClick_Button_StudyIteamI));
    bindPaidButton("Button_StudyIteamII", callfunc_selector(CGuiStudySchool::onBtnClick_Button_StudyIteamII));
    bindButton("Button_Close_Effect", callfunc_selector(CGuiStudySchool::close_Suc_UI));
    // The layout's state serves as the button's answer until onInitUI finds the player's row and
    // replaces it.
    if (CUINode* pButton = findUINode("Button_StudyIteamI")) m_bItemIOpen = pButton->isEnable();
    return 1;
}

void CGuiStudySchool::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    // The success overlay belongs to a finished upgrade, so each opening of the window starts with
    // it hidden.
    setUIVisible("Custom_Up_Effect", false);
    onInitUI();
}

void CGuiStudySchool::fillNote(const char* szNotePad, const char* szKeyword)
{
    auto* pNote = findUINode<CUINode_NotePad>(szNotePad);
    if (!pNote) return;
    // onInitUI calls this on every redraw; without the clearing, each redraw would add another
    // copy of the text.
    pNote->clearAllNotes();
    pNote->setDefaultTextColor(kSchoolNoteColour);
    pNote->addNewNote(str(szKeyword).c_str());
}

void CGuiStudySchool::onInitUI()
{
    const std::vector<SC_ResearchDefinition*> vecRows = CDefinitionData::shared()->getSCResearchDefinitionAll();
    // The top level is found in a pass of its own, before any row is drawn, because a row is
    // judged open or finished by comparing its level with it. Rows of levels 1 to 10 give 10, in
    // whatever order they come.
    m_nMaxLevelI = 1;
    for (const SC_ResearchDefinition* pRow : vecRows)
        if (pRow && pRow->ResearchType == kMoveDurationResearch && pRow->Level > m_nMaxLevelI) m_nMaxLevelI = pRow->Level;
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    // Without a player or rows the page stays as it was, and the paid rule is not applied.
    if (!pPlayer || vecRows.empty()) return;
    fillNote("NotePad_StudyDesI", "StudySchoolTimerLong");
    fillNote("NotePad_StudyDesII", "StudySchoolEliminateMorePearl");
    for (const SC_ResearchDefinition* pRow : vecRows) {
        // The player's row is the one whose Effect equals the move duration: if level 3 has Effect
        // 6, a player with duration 6 is shown at level 3. Should two rows share an Effect, the
        // later one overwrites the texts of the earlier, and currentRowI picks the later one too.
        if (pRow && pRow->ResearchType == kMoveDurationResearch && pRow->Effect == pPlayer->m_nMoveDuration) {
            setUIText("Text_ProjectLevelI", "Lv." + std::to_string(pRow->Level));
            setUIText("Text_CurLevelI", pRow->Level);
            setUIText("Text_CurLevelTimeNum", pRow->Effect);
            m_bItemIOpen = pRow->Level < m_nMaxLevelI;
            if (m_bItemIOpen) {
                setUIVisible("Textrue_BtnPicI", true);
                setUIVisible("Custom_NextTimeLevel", true);
                setUIVisible("NotePad_MaxTimeLevel", false);
                setUIText("Text_EvoLevelI", pRow->Level + 1);
                // The next row is looked up by its level and not by its place in the list, so the
                // table need not be sorted.
                for (const SC_ResearchDefinition* pNext : vecRows) {
                    if (!pNext || pNext->ResearchType != kMoveDurationResearch || pNext->Level != pRow->Level + 1) continue;
                    // Kept for the click: upgrade compares these two values with the player's gold
                    // and level before it sends anything.
                    m_nCostI = pNext->Cost;
                    m_nLevelRequiredI = pNext->UserLevelRequired;
                    setUIText("Text_Study_BtnPayI", pNext->Cost);
                    setUIText("Text_EvoLevelTimeNum", pNext->Effect);
                }
            } else {
                // At the top level there is nothing to buy, so the price and its picture give way
                // to the note that says so. The branch above undoes each of these visibility
                // changes, since the same nodes serve both states.
                setUIVisible("Textrue_BtnPicI", false);
                setUIText("Text_Study_BtnPayI", std::string());
                setUIVisible("Custom_NextTimeLevel", false);
                setUIVisible("NotePad_MaxTimeLevel", true);
                fillNote("NotePad_MaxTimeLevel", "StudySchool_MaxTimeLevel");
            }
        }
        // The second item stays hidden whatever the rows hold; canUsePaidControl refuses its
        // button as well.
        setUIVisible("Custom_StudyItemII", false);
    }
    // Comes last because canUsePaidControl reads m_nMaxLevelI and m_bItemIOpen, both set above.
    applyPaidRule();
}

// Matches rows as onInitUI does, by Effect and with the last match winning, so the button and the
// page agree on the level. Null when there is no player or no row has the player's duration.
const SC_ResearchDefinition* CGuiStudySchool::currentRowI() const
{
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    if (!pPlayer) return nullptr;
    const SC_ResearchDefinition* pCurrent = nullptr;
    for (const SC_ResearchDefinition* pRow : CDefinitionData::shared()->getSCResearchDefinitionAll())
        if (pRow && pRow->ResearchType == kMoveDurationResearch && pRow->Effect == pPlayer->m_nMoveDuration) pCurrent = pRow;
    return pCurrent;
}

// Only the level decides here, not gold or the player's level. The button stays enabled for a
// player short of either, so that a click can reach upgrade, which says what is lacking.
bool CGuiStudySchool::canUsePaidControl(CUINode* pControl)
{
    if (pControl != getUINodeByName("Button_StudyIteamI")) return false;
    const SC_ResearchDefinition* pRow = currentRowI();
    return pRow ? pRow->Level < m_nMaxLevelI : m_bItemIOpen;
}

// Checks gold before level, so a player short of both is told about the gold. Meeting a limit
// exactly passes: at a cost of 500, 499 is refused and 500 goes on. A refused click sends nothing.
void CGuiStudySchool::upgrade(E_StudyItem eItem, int nCost, int nLevelRequired)
{
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    if (!pPlayer) return;
    CUINode* pRoot = getUINodeByName("UICustom_Root");
    if (pPlayer->m_nGameCurrency < nCost) {
        showPrompt(str("GoldNotEnough"), pRoot);
        return;
    }
    if (pPlayer->m_nLevel < nLevelRequired) {
        showPrompt(CTablePool::shared()->formatStrByKeyword("StudySchool_PlayerLevelNotEnough", {nLevelRequired}, kFormatSize),
                   pRoot);
        return;
    }
    sendPaidRequest(getUpPostData(eItem), httpengine_selector(CGuiStudySchool::handleUpRequest));
}

void CGuiStudySchool::onBtnClick_Button_StudyIteamI()
{
    playSoundEffect(SEI_BtnCommon01);
    upgrade(E_StudyItem_I, m_nCostI, m_nLevelRequiredI);
}

void CGuiStudySchool::onBtnClick_Button_StudyIteamII()
{
    playSoundEffect(SEI_BtnCommon01);
    upgrade(E_StudyItem_II, m_nCostII, m_nLevelRequiredII);
}

std::string CGuiStudySchool::getUpPostData(E_StudyItem eItem)
{
    // The text of the last failure is dropped as a new request is made, so that it cannot be shown
    // for the next reply.
    m_strErrorMsg.clear();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    // The enum's number goes out as the research type, so the values of E_StudyItem are part of
    // the request format and must not be renumbered.
    pEngine->addMember("ResearchType", static_cast<int>(eItem), *param);
    SC_HttpPostDataStructure data("upgradeResearch", pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

// Answers 1 when the server accepted the research and its values were kept, otherwise 0. A refusal
// leaves the server's words in m_strErrorMsg; an empty or unreadable reply leaves no words of its
// own, and handleUpRequest passes whatever is there to the common failure text.
int CGuiStudySchool::parseUpHandleJsonData(void* pReply)
{
    // Reset before the first return, so that a flag from an earlier upgrade cannot make
    // handleUpRequest quote a duration this reply did not give.
    m_bDurationGiven = false;
    const char* szReply = static_cast<const char*>(pReply);
    if (!szReply || !szReply[0]) return 0;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return 0;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    // The code must be a JSON integer; a missing one, or one sent as text, is treated as an
    // unreadable reply.
    if (!code.IsInt()) return 0;
    if (code.GetInt() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    if (code.GetInt() != 1) {
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        if (errMsg.IsString()) m_strErrorMsg.assign(errMsg.GetString(), errMsg.GetStringLength());
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrorMsg.c_str());
        return 0;
    }
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    // Accepted without "info": researched, with nothing to keep; the engine has marked the device
    // behind, and the catch-up brings the server's values.
    if (!info.IsObject()) return 1;
    // The player's values and the achievement record are kept together or not at all. A value
    // the reply leaves out keeps the player's: a move duration of 0 would leave the player no
    // time to drag a pearl.
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNAchievementRec}, "CGuiStudySchool::parseUpHandleJsonData");
    const struct
    {
        const char* szKey;
        bool (CUserInfo::*pfnSet)(int);
    } values[] = {{"AILevel", &CUserInfo::setAILevel},
                  {"MoveDuration", &CUserInfo::setMoveDuration},
                  {"AntsCurrency", &CUserInfo::setAntsCurrency},
                  {"GameCurrency", &CUserInfo::setGameCurrency}};
    // Numbers may come as their texts; one that is no number, or one out of range, refuses the
    // reply. A member sent as null is left out like a missing one.
    for (const auto& v : values)
        if (!KVJsonEngine::getSubDictionary_json(info, v.szKey).IsNull()) write.playerInt(info, v.szKey, v.pfnSet);
    ns_RewardRecords::saveAchievementRec(write, info);
    if (write.finish()) {
        // Set only once the write has succeeded, because the flag tells handleUpRequest that the
        // player's record now holds the duration from this reply.
        m_bDurationGiven = !KVJsonEngine::getSubDictionary_json(info, "MoveDuration").IsNull();
        return 1;
    }
    // The server accepted, but the values could not be kept; there are no words from the server
    // for this, so the common failure text is stored.
    m_strErrorMsg = ns_ReplyFailure::text();
    return 0;
}

void CGuiStudySchool::handleUpRequest(void* pReply)
{
    CUINode* pRoot = getUINodeByName("UICustom_Root");
    if (!parseUpHandleJsonData(pReply)) {
        showPrompt(ns_ReplyFailure::text(m_strErrorMsg), pRoot);
        // Redraws from the player's records, which also applies the paid rule to the button again.
        onInitUI();
        return;
    }
    const SC_UserInfo* pPlayer = CUserInfo::shared()->m_pUserInfo.get();
    // Read after the reply has been parsed, so it is the raised duration when the reply gave one.
    const int nDuration = pPlayer ? pPlayer->m_nMoveDuration : 0;
    setUIVisible("Custom_Up_Effect", true);
    // close_Suc_UI disables this button with each closing of the overlay, so it has to be enabled
    // again for each success.
    if (CUINode* pClose = findUINode("Button_Close_Effect")) pClose->setEnable(true);
    // A move duration the reply did not give is unknown: the success is told without a figure.
    setUIText("Text_Suc_Prompt", m_bDurationGiven
                                     ? CTablePool::shared()->formatStrByKeyword("pearl_duration", {nDuration}, kFormatSize)
                                     : str("pearl_duration_raised"));
    showEffect();
    // The refresh runs on the window's root, so closing the window (which cleans its page up)
    // stops it.
    if (pRoot)
        pRoot->runAction(cocos2d::CCSequence::createWithTwoActions(
            cocos2d::CCDelayTime::create(kRefreshDelay),
            CCExecuteFunction::create(this, callfunc_selector(CGuiStudySchool::onInitUI))));
    // Posted on success only; the failure path has returned before this.
    postEvent(E_UIWND_MainScene_V2, 1);
    postEvent(E_UIWND_MainScene_V2, 2);
    postEvent(E_UIWND_MainScene_V2, 3);
}

void CGuiStudySchool::showEffect()
{
    // A second upgrade may come while the first effect is still there, so the old one is removed
    // before m_pEffect is overwritten.
    removeEffect();
    CUINode* pHolder = findUINode("Custom_Effect");
    if (!pHolder) return;
    m_pEffect = spine::SkeletonAnimation::createWithFile("zhuanguang_win.json", "zhuanguang_win.atlas", 1.5f);
    if (!m_pEffect) {
        cocos2d::CCLog("CGuiStudySchool: zhuanguang_win does not load !!!");
        return;
    }
    const cocos2d::CCSize size = pHolder->getContentSize();
    m_pEffect->setAnchorPoint(cocos2d::ccp(0.5f, 0.5f));
    // With its anchor in the middle, half the holder's size centres the effect: a holder of 200 by
    // 100 puts it at 100, 50.
    m_pEffect->setPosition(size.width / 2, size.height / 2);
    pHolder->addChild(m_pEffect);
    // The last argument makes the animation loop, so it plays until removeEffect takes it away.
    m_pEffect->setAnimation(0, "play", true);
}

void CGuiStudySchool::removeEffect()
{
    if (!m_pEffect) return;
    m_pEffect->removeFromParentAndCleanup(true);
    // Cleared together with the removal, so that the next call returns at once; showEffect and
    // both close handlers call this without knowing whether an effect is up.
    m_pEffect = nullptr;
}

// Undoes what handleUpRequest put up: the effect, the overlay and its enabled close button. The
// refresh that is under way is left to run, since the page beneath stays open.
void CGuiStudySchool::close_Suc_UI()
{
    removeEffect();
    if (CUINode* pClose = findUINode("Button_Close_Effect")) pClose->setEnable(false);
    setUIVisible("Custom_Up_Effect", false);
}

void CGuiStudySchool::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    removeEffect();
    // Drops a refresh still waiting out its half second after an upgrade, so that onInitUI is not
    // called for a window already popped.
    if (CUINode* pRoot = getUINodeByName("UICustom_Root")) pRoot->stopAllActions();
    popUIWnd(getUIWndId());
}
