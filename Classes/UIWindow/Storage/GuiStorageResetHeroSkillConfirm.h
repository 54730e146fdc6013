#ifndef __GUI_STORAGE_RESET_HERO_SKILL_CONFIRM_H__
#define __GUI_STORAGE_RESET_HERO_SKILL_CONFIRM_H__

#include <memory>
#include <string>

#include "UIWindow/UIWindow.h"

struct SC_TNUserHeroCards;

// Window 49: the chosen hero with its current and its new skill and the price; "Button_ChangeSkill"
// asks the server to reset the skill. The chooser (48) stays open under it.
class GuiStorageResetHeroSkillConfirm : public CUIWindow
{
public:
    GuiStorageResetHeroSkillConfirm();
    ~GuiStorageResetHeroSkillConfirm() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_StorageResetHeroSkillConfirm; }
    int onRegister() override;
    // (list index in the storage window, storage key of the remould item, hero card key)
    void onInit(cc_params* pParams) override;
    // 1: the skill was reset.
    void onEvent(int nEvent, cc_params* pParams) override;

    void onBtnClick_Button_Cancel();
    void onBtnClick_Button_ChangeSkill();
    void onResetReply(void* pData);

protected:
    // The reset button: offered while the store holds both the remould item and the card; never
    // for a window opened without them.
    bool canUsePaidControl(KelvoUI::CUINode* pControl) override;
    // The hero and the item as the server's records now have them.
    void onPaidHoldEnded() override { refill(); }

private:
    void fill();
    // The card read from the store again (kept as it was when the store no longer has it), then
    // fill; when the item is gone (a reset the device did not hear of used the last one), the
    // storage window is told and this window and the chooser close, as after a reset.
    void refill();

    int m_nIndex = -1;
    std::string m_strKey;
    // The card as it was at opening; null when it was not found.
    std::unique_ptr<SC_TNUserHeroCards> m_pHeroCard;
};

#endif
