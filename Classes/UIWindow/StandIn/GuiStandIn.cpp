/*
 * Records what the window framework sends to a window id and shows a labelled panel that a tap
 * closes. Each callback writes into the record kept for the window's id, and onInit and onEvent
 * then run the hooks a test has set there. Records and the opening order live in static
 * containers, so they outlast the window objects until resetStandInRecords clears them.
 */
#include "UIWindow/StandIn/GuiStandIn.h"

#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/UIWindowDB.h"
#include "UIWindow/UIWindowManager.h"
#include "director/CCDirector.h"
#include "label_nodes/CCLabelTTF.h"
#include "scene/CCLayer.h"
#include "modules/UIWidget/UIInterface.h"

namespace {
const int c_nPanelTag = 0x5A5A;

// A small labelled panel in the middle of the screen: a stand-in takes every touch of the
// windows beneath, so the player must see it and know that a tap closes it.
void addPanel(KelvoUI::CUIInterface* pPage, E_UIWindowId eId)
{
    using namespace cocos2d;
    // The tag marks a page that already has its panel, so a repeated call adds nothing.
    if (!pPage || pPage->getChildByTag(c_nPanelTag)) return;
    const S_TableUI* pRow = CUIWindowDB::shared()->getUIWndDB(eId);
    std::string strText = std::string(pRow && pRow->szKey ? pRow->szKey : "window") + "\nnot available yet\n(tap to close)";
    CCLabelTTF* pLabel = CCLabelTTF::create(strText.c_str(), ns_GuiAction::szPromptFont, 24.0f, CCSizeZero,
                                            kCCTextAlignmentCenter);
    if (!pLabel) return;
    const CCSize label = pLabel->getContentSize();
    // A 200 by 90 label gives a 248 by 122 panel: 24 units to spare at each side, 16 above and
    // below.
    const CCSize panel(label.width + 48.0f, label.height + 32.0f);
    CCLayerColor* pPanel = CCLayerColor::create(ccc4(40, 34, 28, 230), panel.width, panel.height);
    if (!pPanel) return;
    const CCSize screen = CCDirector::sharedDirector()->getWinSize();
    // The page may sit anywhere; the panel is centred on the screen whatever its origin.
    CCPoint origin = pPage->convertToNodeSpace(ccp(screen.width * 0.5f, screen.height * 0.5f));
    // A layer is positioned by its lower left corner, hence the half sizes taken off the centre.
    pPanel->setPosition(ccp(origin.x - panel.width * 0.5f, origin.y - panel.height * 0.5f));
    pLabel->setColor(ccc3(250, 236, 210));
    pLabel->setPosition(ccp(panel.width * 0.5f, panel.height * 0.5f));
    pPanel->addChild(pLabel);
    pPage->addChild(pPanel, 1000, c_nPanelTag);
}
}  // namespace

namespace ns_StandIn {

namespace {
std::map<E_UIWindowId, SC_StandInRecord>& records()
{
    static std::map<E_UIWindowId, SC_StandInRecord> s_map;
    return s_map;
}
std::vector<int>& opened()
{
    static std::vector<int> s_vec;
    return s_vec;
}
}  // namespace

const std::vector<int>& openedInOrder()
{
    return opened();
}

SC_StandInRecord& record(E_UIWindowId eId)
{
    // An id seen for the first time gets an empty record. The reference survives the adding of
    // other ids but not resetStandInRecords.
    return records()[eId];
}

void resetStandInRecords()
{
    records().clear();
    opened().clear();
}

}  // namespace ns_StandIn

int CGuiStandIn::onRegister()
{
    ++record().nRegisterCount;
    return 1;
}

void CGuiStandIn::onInit(cc_params* pParams)
{
    SC_StandInRecord& r = record();
    r.vecInitParams.push_back(pParams ? *pParams : cc_params());
    ns_StandIn::opened().push_back(m_eId);
    addPanel(getUIInterface(), m_eId);
    if (r.onInitHook) r.onInitHook(pParams);
}

void CGuiStandIn::onEvent(int nEvent, cc_params* pParams)
{
    SC_StandInRecord& r = record();
    r.vecEvents.push_back({nEvent, pParams ? *pParams : cc_params()});
    if (r.onEventHook) r.onEventHook(nEvent);
}

void CGuiStandIn::onExit(cc_params* pSaved)
{
    SC_StandInRecord& r = record();
    ++r.nExitCount;
    // get_param counts from 1, so the loop runs up to and including size().
    for (std::size_t n = 1; pSaved && n <= r.saveOnExit.size(); ++n) pSaved->push_back(*r.saveOnExit.get_param(n));
}

void CGuiStandIn::onRestore(cc_params* pSaved)
{
    record().vecRestoreParams.push_back(pSaved ? *pSaved : cc_params());
}

void CGuiStandIn::update(float)
{
    ++record().nUpdateCount;
}

bool CGuiStandIn::onTouchBegan(cocos2d::CCTouch*, cocos2d::CCEvent*)
{
    ++record().nTouchBegan;
    // Claiming the touch is what makes cocos2d deliver its end to onTouchEnded.
    return true;
}

void CGuiStandIn::onTouchEnded(cocos2d::CCTouch*, cocos2d::CCEvent*)
{
    ++record().nTouchEnded;
    // Nothing to do here yet: a tap is the way back to the window beneath.
    if (isOnStack()) popUIWnd(m_eId);
}

bool CGuiStandIn::isOnStack()
{
    for (const auto& pRecord : CUIWindowManager::shared()->getUIWndStack()) {
        // Compares the object, not the id, so another window open under the same id does not
        // count.
        if (pRecord->pWindow == this) return true;
    }
    return false;
}
