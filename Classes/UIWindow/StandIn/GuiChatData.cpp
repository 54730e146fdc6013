/*
 * Times the wait after a sent chat message by summing frame time, in one lazily built instance
 * that the purge registry can drop.
 */
#include "UIWindow/StandIn/GuiChatData.h"

#include <memory>
#include "Liveness/PurgeRegistry.h"

namespace {
const float c_fChatCoolDown = 15.0f;
std::unique_ptr<CGuiChatData> s_pChatData;
}  // namespace

CGuiChatData* CGuiChatData::shared()
{
    if (!s_pChatData) {
        s_pChatData.reset(new CGuiChatData());
        ns_PurgeRegistry::registerPurge("CGuiChatData", &CGuiChatData::purgeShared);
    }
    return s_pChatData.get();
}

void CGuiChatData::purgeShared()
{
    s_pChatData.reset();
}

void CGuiChatData::startCoolDown()
{
    m_bCoolingDown = true;
    m_fClock = 0.0f;
}

void CGuiChatData::updateChat(float dt)
{
    if (!m_bCoolingDown) return;
    m_fClock += dt;
    // Frames of 10 s and 6 s reach 16, which ends the wait; the extra second is dropped.
    if (m_fClock >= c_fChatCoolDown) {
        m_bCoolingDown = false;
        m_fClock = 0.0f;
    }
}
