// libFuzzer target for the login's init-user reply reader: any text gives the account a user id
// and key (both non-empty, with an account source of 1 or 2) or is refused with the account as
// it was; the reply's pickup-gift records then go to the user store one by one or are refused,
// and the kept reply is forgotten either way.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/TarnelsDelegate.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (!fuzzsupport::userStorage()) abort();
    fuzzreach::reached();
    const std::string text = fuzzsupport::text(data, size);
    CGuiLoginData* pLogin = CGuiLoginData::shared();
    const bool bRead = pLogin->handleResponse_InitUser(text.c_str());
    const SC_RecAccount& account = pLogin->getAccount();
    if (bRead != !account.m_strTNUserID.empty()) abort();
    if (bRead && account.m_strUserNetKey.empty()) abort();
    if (bRead && CUserInfo::shared()->m_eAccSource != eAccSource_New &&
        CUserInfo::shared()->m_eAccSource != eAccSource_Existing)
        abort();
    pLogin->dealWithUserPickupGiftRec();
    if (!pLogin->getLastInitUserReply().empty()) abort();
    CGuiLoginData::purgeShared();
    CUserData::purgeShared();
    CTarnelsDelegate::purgeShared();
    fuzzsupport::freshUserFolder();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
