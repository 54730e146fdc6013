#ifndef __GUI_DIALOG_CONFIRM_H__
#define __GUI_DIALOG_CONFIRM_H__

#include <functional>
#include "UIWindow/UIWindow.h"

// Window 12, the message box: one text, a Confirm button and (except for type 5) a Close
// button. The dialog type, parameter 1, decides what Confirm does; parameter 2 is the text.
class CGuiDialogConfirm : public CUIWindow
{
public:
    enum E_DlgType : int
    {
        DlgType_None = -1,
        DlgType_SyncRecord = 1,      // Confirm synchronises the battle records, then closes
        DlgType_NoNetwork = 2,       // Confirm closes
        DlgType_ParkedReply = 3,     // Confirm delivers the parked server reply, then closes
        DlgType_ClearLocalData = 4,  // Confirm clears the local data and logs out; stays open
        DlgType_ConfirmOnly = 5,     // one centred Confirm that closes
    };

    CGuiDialogConfirm() = default;

    E_UIWindowId getUIWndId() override { return E_UIWND_DialogConfirm; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void adjust_button_type(E_DlgType eType);
    void onBtnClick_Button_Close();
    void onBtnClick_Button_Confirm();
    E_DlgType getDlgType() const { return m_eDlgType; }

    // Set by the battle-record synchroniser and the game states when they exist: type 1's
    // synchronisation and type 4's clearing and logout (run on the next frame, because it
    // destroys every window, this box included).
    static void setSyncRecordHook(std::function<void()> fn);
    static void setLogoutHook(std::function<void()> fn);
    // What a type-3 Close does with the parked reply: delivered inside a guide, else dropped
    // with its owner told. Also used when the box cannot be shown for it.
    static void closeParkedReply();
    // True when a box of another type than 3 holds the message box's one window.
    static bool isOtherBoxShown();

private:
    E_DlgType m_eDlgType = DlgType_None;
};

#endif
