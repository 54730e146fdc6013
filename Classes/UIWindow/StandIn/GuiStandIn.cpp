#include "UIWindow/StandIn/GuiStandIn.h"

#include "UIWindow/UIWindowManager.h"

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
    return true;
}

void CGuiStandIn::onTouchEnded(cocos2d::CCTouch*, cocos2d::CCEvent*)
{
    ++record().nTouchEnded;
}

bool CGuiStandIn::isOnStack()
{
    for (const auto& pRecord : CUIWindowManager::shared()->getUIWndStack()) {
        if (pRecord->pWindow == this) return true;
    }
    return false;
}
