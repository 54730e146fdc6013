/*
 * These helpers support tests that buy things in the game: they find a table row by name, bring
 * the desktop store up and down, and read prices off windows through the window driver. The
 * readers return -1 or an empty text when a window, control or prompt is absent, so a test can
 * tell that from a price. shownNumber and confirmedNumber run nothing themselves; they return
 * functions that look at the driver when called.
 */
#include "PaidCases.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Config/TarnelsConfig.h"
#include "Payment/PaymentMgr.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "sdk/BasePlatformSDK.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"
#include "sdk/PlatformSDK.h"

using namespace windowkit;

namespace playertrips {

// The result refers into the caller's vector, which must outlive it and must not be empty, because
// an unknown name records a failure and falls back to the first row.
const PaidCase& paidCase(const std::vector<PaidCase>& cases, const std::string& strName)
{
    for (const PaidCase& c : cases)
        if (strName == c.szName) return c;
    ADD_FAILURE() << "no paid case " << strName;
    return cases.front();
}

KelvoUI::CUINode* firstProductButton(WindowDriver& d)
{
    CUIWindow* pWindow = d.held(E_UIWND_BuyDiamond);
    auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>("List_Cost_Category") : nullptr;
    KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(0) : nullptr;
    return pItem ? pItem->getUINodeByName("Button_Buy") : nullptr;
}

void startStore()
{
    // The service addresses, pay key and pretended successful outcome are set before init, and
    // callbacks of an earlier test are dropped first.
    BasePlatformSDK::setPublisherService(CTarnelsConfig::getPublisherLoginUrl(), CTarnelsConfig::getPublisherPayUrl(),
                                         CTarnelsConfig::getPublisherAppKey());
    PlatformSDK::setChannelPayKey(CTarnelsConfig::getChannelPayKey());
    CDesktopChannelStore::reset();
    CDesktopChannelStore::shared()->setChannelName(CTarnelsConfig::getChannelName());
    CDesktopChannelStore::shared()->setPayOutcome(CDesktopChannelStore::ePay_Success);
    SDK::GameSdk::resetCallbacks();
    SDK::GameSdk::init();
    CPaymentMgr::purgeShared();
}

void stopStore()
{
    CPaymentMgr::purgeShared();
    SDK::GameSdk::exit(nullptr);
    SDK::GameSdk::resetCallbacks();
    CDesktopChannelStore::reset();
}

int firstNumber(const std::string& strText)
{
    // Reading stops at the first non-digit: "Cost 280 now" gives 280, but "1,200" gives 1.
    const std::size_t at = strText.find_first_of("0123456789");
    return at == std::string::npos ? -1 : std::atoi(strText.c_str() + at);
}

std::function<int(WindowDriver&)> shownNumber(E_UIWindowId eWindow, const char* szControl, const char* szText)
{
    // The copy captures the pointers, not their characters, so the names must outlive the returned
    // function, as literals do.
    return [=](WindowDriver& d) {
        CUIWindow* pWindow = d.held(eWindow);
        if (!d.isOpen(eWindow) || !d.enabled(pWindow, szControl)) return -1;
        return firstNumber(d.text(pWindow, szText));
    };
}

std::string confirmedText(WindowDriver& d, E_UIWindowId eWindow, const char* szControl)
{
    tapIfOpen(d, eWindow, szControl);
    d.step(1);
    if (!d.isOpen(E_UIWND_PromptHandle)) return std::string();
    std::string strText;
    for (const std::string& strNote : d.notes(d.held(E_UIWND_PromptHandle), "NotePad_Prompt")) strText += strNote;
    // Cancelling closes the prompt without confirming the purchase, after its notes have been
    // joined.
    d.tap(d.held(E_UIWND_PromptHandle), "Button_Cancel");
    d.step(1);
    return strText;
}

std::function<int(WindowDriver&)> confirmedNumber(E_UIWindowId eWindow, const char* szControl)
{
    return [=](WindowDriver& d) {
        const std::string strText = confirmedText(d, eWindow, szControl);
        return strText.empty() ? -1 : firstNumber(strText);
    };
}

}  // namespace playertrips
