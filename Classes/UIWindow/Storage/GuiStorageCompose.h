#ifndef __GUI_STORAGE_COMPOSE_H__
#define __GUI_STORAGE_COMPOSE_H__

#include <string>

#include "UIWindow/UIWindow.h"

// Window 47: merges the pieces of one storage record (hero pieces into a hero card; remould,
// gene and magic pieces into goods or equipment), with the pieces held and needed and the gold.
// It stays open while pieces remain, so the player can merge again.
class GuiStorageCompose : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_StorageCompose; }
    int onRegister() override;
    // (list index in the storage window, storage key, goods type, goods id)
    void onInit(cc_params* pParams) override;
    // 1: a merge succeeded.
    void onEvent(int nEvent, cc_params* pParams) override;

    void onBtnClick_Button_Close();
    void onBtnClick_Button_Source();
    void onBtnClick_Button_Compose();
    void onComposeReply(void* pData);

protected:
    // The compose button: enabled while the record holds the pieces needed and the player the
    // gold; with the record gone disabled; never filled (no record or definition at opening),
    // as the layout has it.
    bool canUsePaidControl(KelvoUI::CUINode* pControl) override;
    // The pieces held as the server's records now have them.
    void onPaidHoldEnded() override { refill(); }

private:
    void fill();
    // The record read again: shown as it stands, or, when its last pieces are gone, the storage
    // window told and this one closed, as after a merge.
    void refill();
    // The storage window beneath told of the record's count, so it shows what this window shows;
    // with the record gone, told to refill its tab and this window closed (false then).
    bool tellStorage();
    void showAmount(int nAmount);
    void fillHeroPieces(int nAmount, int nGoodsID);
    bool fillGoodsPieces(int nAmount, int nGoodsType, int nGoodsID);

    int m_nIndex = -1;
    std::string m_strKey;
    int m_nGoodsType = -1;
    int m_nGoodsID = -1;
    int m_nNeedPieces = -1;
    int m_nNeedGold = -1;
    // The pieces "Text_Card_Num" shows, as the storage window beneath shows them too.
    int m_nShownAmount = -1;
    bool m_bComposeByLayout = true;
};

#endif
