#ifndef __GUI_STORAGE_GOODS_USE_H__
#define __GUI_STORAGE_GOODS_USE_H__

#include <string>

#include "UIWindow/UIWindow.h"

// Window 50: one sub-goods item of the storage, sold (gold dragon) or used (food) one piece a
// press; closes once the last piece is gone or the server refuses.
class CGuiStorageGoodsUse : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_StorageGoodsUse; }
    int onRegister() override;
    // (list index in the storage window, storage key)
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Type();
    void onBtnClick_Button_Close();
    void onSellReply(void* pData);

private:
    // Shows the item; true when the window should close (the record or its definition is gone).
    bool fill();

    int m_nIndex = -1;
    std::string m_strKey;
    int m_nSubGoodsType = -1;
    bool m_bGone = false;
};

#endif
