// libFuzzer target for the session delegate's readers, over the sample player in the town: the
// badge reply, the server time reply, the last-login reply, the player record and user data any
// reply carries, and the login's last-login text. The first byte chooses which; the session's
// timers then run a step as the town runs them (stamina regeneration on the server's clock, the
// pending last-login time), and nothing reads outside the input.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/chat/GuiChatData.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "fuzz_support.h"

namespace {

int inTown() { return 2; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (size == 0) return 0;
    if (!fuzzsupport::userStorage() || !fuzzsupport::samplePlayer()) abort();
    CTarnelsDelegate::setGameStateHook(&inTown);
    fuzzreach::reached();
    const int nMode = data[0] % 5;
    std::string text = fuzzsupport::text(data + 1, size - 1);
    CTarnelsDelegate* pSession = CTarnelsDelegate::shared();
    switch (nMode) {
    case 0:
        pSession->parseJsonData_redNode(&text[0]);
        break;
    case 1:
        pSession->parseJsonServerTimeData(&text[0]);
        break;
    case 2:
        pSession->parseJsonUpdateLastLoginTimeData(&text[0]);
        break;
    case 3:
        pSession->parseJsonData_multiDevice(&text[0]);
        break;
    default:
        pSession->setLastLoginTime(text.c_str());
        break;
    }
    // Once the server's clock is known, the stamina catches up with it at the next step.
    pSession->timer(1.0f);
    pSession->updatePhysicalPower();
    if (!pSession->getPendingLastLoginTime().empty()) abort();
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (pRecord && pRecord->m_nPhysicalPower < 0) abort();
    CTarnelsDelegate::setGameStateHook(nullptr);
    CTarnelsDelegate::purgeShared();
    CGuiChatData::purgeShared();
    CUserData::purgeShared();
    CUIWindowManager::purgeShared();
    fuzzsupport::freshUserFolder();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
