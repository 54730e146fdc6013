#include "UIWindow/Guide/GuideHelper.h"

#include <memory>
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/Guide/GuideUI.h"

namespace {
std::unique_ptr<CGuideHelper> s_pGuideHelper;
std::unique_ptr<CGuiGuideMain> s_pGuideMain;
}  // namespace

CGuideHelper* CGuideHelper::shared()
{
    if (!s_pGuideHelper) {
        s_pGuideHelper.reset(new CGuideHelper());
        ns_PurgeRegistry::registerPurge("CGuideHelper", &CGuideHelper::purgeShared);
    }
    return s_pGuideHelper.get();
}

void CGuideHelper::purgeShared()
{
    s_pGuideHelper.reset();
}

void CGuideHelper::onInit()
{
    ++m_nInitCount;
}

int CGuideHelper::tryTriggerGuide(int nKind, int nValue)
{
    m_vecTriggerCalls.push_back({nKind, nValue});
    return m_setArmed.count({nKind, nValue}) ? 1 : 0;
}

void CGuideHelper::enterGuide()
{
    m_bGuideRunning = true;
    CGuiGuideMain::shared();
    CGuideUI::shared()->onEnter();
}

void CGuideHelper::exitGuide()
{
    CGuideUI::shared()->onExit();
    m_bGuideRunning = false;
    CGuiGuideMain::purgeShared();
}

CGuiGuideMain* CGuiGuideMain::shared()
{
    if (!s_pGuideMain) s_pGuideMain.reset(new CGuiGuideMain());
    return s_pGuideMain.get();
}

void CGuiGuideMain::purgeShared()
{
    s_pGuideMain.reset();
}

bool CGuiGuideMain::exists()
{
    return s_pGuideMain != nullptr;
}
