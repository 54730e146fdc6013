#ifndef __GUI_EVERYDAY_ACTIVITY_H__
#define __GUI_EVERYDAY_ACTIVITY_H__

#include <vector>

#include "UIWindow/UIWindow.h"

class CGuiEverydayActivityItem;

// Window 90: today's daily activities, finished ones first; rebuilt on every opening and on its
// event 0 (a count or a claim changed the records).
class CGuiEverydayActivity : public CUIWindow
{
public:
    ~CGuiEverydayActivity() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_EverydayActivity; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;

    void onInitEverydayActivity();
    int getRowCount() const { return static_cast<int>(m_vecItems.size()); }

    // The rows' requests, sent by the window so their replies outlive a rebuild of the rows.
    void sendClaim(const std::string& strBody);
    void sendLotteryInfo(const std::string& strBody);

private:
    void onBtnClick_ButtonClose();
    void onClaimReply(void* pReply);
    void onLotteryReply(void* pReply);
    void releaseItems();

    std::vector<CGuiEverydayActivityItem*> m_vecItems;  // retained, one per row
};

#endif
