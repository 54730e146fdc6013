// libFuzzer target for the mail, shop and store readers: the first byte chooses the mail fetch
// reply (all mails, or new ones with the badge), the mail fetch followed by the deletion of every
// mail read (the stored rows read back in between, then the server's confirmation), the shop
// list reply, or the store's paid refresh reply over the sample player. Any text is taken or
// refused, a mail list stored reads back from its tables, and nothing reads outside the input.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataPool/MailData/MailData.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "fuzz_support.h"

namespace {

void readMails(std::string& text, bool bAll)
{
    CMailData* pMail = CMailData::shared();
    pMail->getPostData(bAll);
    if (pMail->parseJsonData(text.c_str(), !bAll) != 1) return;
    // What the reply stored is what the next start shows; a reply that stored no mail made no
    // tables yet (the load then changes nothing).
    if (pMail->loadDBData(true) != 1 && !pMail->m_vecTNUserEmail.empty()) abort();
    for (const auto& pEntry : pMail->m_vecTNUserEmail) pMail->getSCTNUserEmail(pEntry->TNUserEmailID.c_str());
}

void deleteMails(std::string& text)
{
    CMailData* pMail = CMailData::shared();
    readMails(text, true);
    std::vector<std::string> ids;
    for (const auto& pEntry : pMail->m_vecTNUserEmail) ids.push_back(pEntry->TNUserEmailID);
    for (const std::string& id : ids) {
        pMail->setSCTNUserEmailReaded(id.c_str());
        pMail->deleteSCTNUserEmail_AddFlag(id.c_str());
    }
    if (pMail->loadDBData(true) != 1 && !ids.empty()) abort();
    std::string confirmed = R"({"code":1,"errMsg":"","info":{}})";
    pMail->parseJsonData_delete(&confirmed[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (size == 0) return 0;
    if (!fuzzsupport::userStorage() || !fuzzsupport::samplePlayer()) abort();
    fuzzreach::reached();
    const int nMode = data[0] % 5;
    std::string text = fuzzsupport::text(data + 1, size - 1);
    switch (nMode) {
    case 0:
    case 1:
        readMails(text, nMode == 0);
        break;
    case 2:
        deleteMails(text);
        break;
    case 3:
        if (CShopData::shared()->parseJsonData(&text[0])) {
            if (CShopData::shared()->m_vecTNShoppingStore.empty()) abort();
            CGUIStoreData::shared()->decideToEnterStore();
        }
        break;
    default: {
        const int nDiamonds = CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency;
        if (CGUIStoreData::shared()->parseJsonData(&text[0]) != 1) {
            // A refresh not applied keeps the purse.
            if (CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency != nDiamonds) abort();
        }
        break;
    }
    }
    CMailData::purgeShared();
    CShopData::purgeShared();
    CGUIStoreData::purgeShared();
    CUserData::purgeShared();
    CTarnelsDelegate::purgeShared();
    CUIWindowManager::purgeShared();
    fuzzsupport::freshUserFolder();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
