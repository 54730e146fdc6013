#ifndef __GUI_COMMON_PIECE_TIP_H__
#define __GUI_COMMON_PIECE_TIP_H__

#include "UIWindow/Common/GuiCommonTip.h"

// Window 5: a piece and how many of them merge into the whole. Identity: an id and its goods type
// (2 hero piece, the id being the hero number; 12 remould, 14 gene and 16 goods pieces, the id
// being the goods id).
class CGuiCommonPieceTip : public CGuiCommonTip
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_CommonPieceTip; }

protected:
    unsigned int getIdentityCount() const override { return 2; }
    bool readIdentity(cc_params* pParams) override;
    void findElements() override;
    void showContent() override;
    const char* getClosedLine() const override { return "Piece detail is closed !"; }

private:
    void showHeroPiece();
    void showGoodsPiece();

    KelvoUI::CUINode_Texture* m_pWndFrameTexture = nullptr;
    KelvoUI::CUINode_Texture* m_pCardIcon = nullptr;
    KelvoUI::CUINode_Text* m_pCardName = nullptr;
    KelvoUI::CUINode_Text* m_pDescNum = nullptr;
    KelvoUI::CUINode_Text* m_pCardDesc = nullptr;
    int m_nID = -1;
    int m_nGoodsType = -1;
};

#endif
