#ifndef __GUI_GOOD_SOURCE_H__
#define __GUI_GOOD_SOURCE_H__

#include <vector>

#include "UIWindow/UIWindow.h"

struct SC_SourceDefinition;
struct SC_TNInstanceScene;

// Window 101: where a goods item comes from: the goods with its owned and needed counts, and one
// list item per stage that drops it, with its lock state and today's plays; an open stage opens
// the stage window pointing at it. (goods type, goods id); event 0 redraws.
class CGuiGoodSource : public CUIWindow
{
public:
    CGuiGoodSource() = default;
    ~CGuiGoodSource() override = default;

    E_UIWindowId getUIWndId() override { return E_UIWND_GoodSource; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;

    void onClickBtn_Close();
    void onBtnClick_Button_Item_Select(int nIndex);

    // 0 locked, 1 the frontier scene, 2 open.
    static int _GetLockStatus(const SC_TNInstanceScene* pScene);

private:
    void redraw();
    void onInitGoodDes();
    void onInitListGoodSource();

    int m_nGoodsType = -1;
    int m_nGoodsID = -1;
    // Owned by the definition data.
    std::vector<SC_SourceDefinition*> m_vecSource;
};

#endif
