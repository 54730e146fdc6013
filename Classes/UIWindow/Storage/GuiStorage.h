#ifndef __GUI_STORAGE_H__
#define __GUI_STORAGE_H__

#include <memory>
#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

struct SC_TNStorage;

namespace KelvoUI {
class CUIInterface;
class CUINode_List;
}

// What one storage item card shows and hands to its click: the card's index in the tab's list
// and the key of its record.
struct SC_CardData
{
    int nPosition = 0;
    std::string strKey;
    // The storage record's, on the hero-piece and piece tabs only; -1 elsewhere.
    int nGoodsType = -1;
    int nGoodsID = -1;
};

// Window 45: the player's inventory on six tabs of item cards, each card opening the window
// that uses, sells, composes or describes it.
class CGuiStorage : public CUIWindow
{
public:
    enum E_StorageType : int
    {
        ST_None = -1,
        ST_Props = 0,
        ST_ExpCard,
        ST_SkillCard,
        ST_WuHun,
        ST_Symbol,
        ST_Piece,
        ST_Count
    };

    E_UIWindowId getUIWndId() override { return E_UIWND_Storage; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // 1 (position, storage key): that card's amount again; 2: the tab refilled.
    void onEvent(int nEvent, cc_params* pParams) override;

    // Shows a tab; bForce refills the tab already shown.
    void setStorageType(E_StorageType eType, bool bForce);
    E_StorageType getStorageType() const { return m_eType; }
    const std::vector<std::unique_ptr<SC_CardData>>& getCardData() const { return m_vecCardData; }

private:
    // One group of a tab: the storage goods type it lists (-1: every record of the tab's own
    // source), its item layout and its fill.
    struct SC_Group
    {
        int nGoodsType;
        const char* szItemFile;
        void (CGuiStorage::*pfnFill)(void*);
    };

    void initPropsLabel();
    void initExpLabel();
    void initSkillLabel();
    void initWuHunLabel();
    void initSymbolLabel();
    void initPieceLabel();
    void beginFill();
    // Adds one card for the record to the fill; the cards from nFirst on are queued together by
    // queueCards. bGoods keeps a record's goods type and id in its card data.
    void addCard(const std::string& strKey, int nGoodsType, int nGoodsID);
    void queueCards(const SC_Group& group, size_t nFirst);
    void queueStorageGroups(std::initializer_list<SC_Group> groups, bool bGoods);
    void endFill();

    void initFoods(void* pData);
    void initGoldDragon(void* pData);
    void initRemoudItem(void* pData);
    void initGeneItem(void* pData);
    void initExpItem(void* pData);
    void initSkillItem(void* pData);
    void initWuHunItem(void* pData);
    void initSymbolItem(void* pData);
    void initRemouldPieceItem(void* pData);
    void initGenePieceItem(void* pData);
    void initMagicPieceItem(void* pData);
    // The card's built list item; null when the list has not built it (or lost it).
    KelvoUI::CUIInterface* itemOf(const SC_CardData* pCard);
    // The parts every card shares; a null szMask hides the mask.
    void fillCard(KelvoUI::CUIInterface* pItem, const SC_CardData* pCard, const std::string& strIcon, const char* szMask,
                  const char* szFrame, int nAmount, cocos2d::SEL_CallFuncP pfnClick);
    // The two name lines of a goods card: a kind word and the name of the goods' skill.
    void fillSkillGoodsName(KelvoUI::CUIInterface* pItem, const char* szKind, int nSkillID);
    void fillStorageGoods(void* pData, const char* szKind, const char* szMask, cocos2d::SEL_CallFuncP pfnClick);

    void onBtnClick_Button_Foods_Item_Selected(void* pData);
    void onBtnClick_Button_GoldDragon_Item_Selected(void* pData);
    void onBtnClick_Button_Remould_Item_Selected(void* pData);
    void onBtnClick_Button_Gene_Item_Selected(void* pData);
    void onBtnClick_Button_Exp_Item_Selected(void* pData);
    void onBtnClick_Button_Skill_Item_Selected(void* pData);
    void onBtnClick_Button_WuHun_Item_Selected(void* pData);
    void onBtnClick_Button_Symbol_Item_Selected(void* pData);
    void onBtnClick_Button_RemouldPiece_Item_Selected(void* pData);
    void onBtnClick_Button_GenePiece_Item_Selected(void* pData);
    void onBtnClick_Button_MagicPiece_Item_Selected(void* pData);
    void openWithKey(E_UIWindowId eId, void* pData, bool bGoods);
    void openTip(E_UIWindowId eId, const SC_CardData* pCard, int nId, int nGoodsType);

    void onBtnClick_Button_Close();
    void onBtnClick_Button_Props_Selected();
    void onBtnClick_Button_Exp_Selected();
    void onBtnClick_Button_Skill_Selected();
    void onBtnClick_Button_WuHun_Selected();
    void onBtnClick_Button_Symbol_Selected();
    void onBtnClick_Button_Piece_Selected();

    E_StorageType m_eType = ST_None;
    std::vector<std::unique_ptr<SC_CardData>> m_vecCardData;
    // The cards of earlier fills, taken again by the next fill: a tab of hundreds of records
    // would otherwise allocate each card anew every time it is shown.
    std::vector<std::unique_ptr<SC_CardData>> m_vecSpareCards;
    // The "Number" word every card shows, looked up once per fill.
    std::string m_strNumberWord;
    // The list of the fill running now, looked up once per fill rather than once per card.
    KelvoUI::CUINode_List* m_pFillList = nullptr;
    // Room kept between fills: the store's records of each group of a tab, and the cards of a
    // run handed to the list.
    std::vector<std::vector<const std::pair<const std::string, SC_TNStorage*>*>> m_vecGroupRecords;
    std::vector<void*> m_vecRunCards;
};

#endif
