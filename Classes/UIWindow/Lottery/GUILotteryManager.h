#ifndef __GUI_LOTTERY_MANAGER_H__
#define __GUI_LOTTERY_MANAGER_H__

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "UIWindow/Lottery/GUILotteryModel.h"

class CUIWindow;

// One drawn gift as the dial and the reward window show it, with the user record made from the
// drawn item (its detail, typed by the goods type: SC_TNUserHeroCards for 1; SC_TNStorage for
// 2, 11 to 14, 16, 21 and 22; SC_TNUserExpCards for 3; SC_TNUserSkillCards for 4;
// SC_TNUserEquipment for 15; SC_TNUserSymbol for 18; none for other types). The drawn list owns
// the details of its entries; a copy of a gift shares its detail and owns nothing.
struct Lottery_TNUser_Gift_Info
{
    std::string strName;
    std::string strIcon;
    int nGoodsType = 0;
    int nID = -1;
    int nLevel = -1;
    int nStars = -1;  // for sub-goods: the sub-goods id
    int nAmount = 0;
    void* pDetail = nullptr;
    const void* pDefinition = nullptr;  // the item's definition record, not owned

    // Makes the detail record of the goods type unless one exists.
    void creatTNUserGiftDetail();
    // Frees the detail record (as the goods type it was made for) and forgets it.
    void destroyTNUserGiftDetail();
};

// The gifts of the latest draw, in drawing order.
class CGUILotteryTNUserDialData
{
public:
    ~CGUILotteryTNUserDialData();
    // Frees every entry's detail once (entries that are copies of one gift share it) and empties
    // the list.
    void resetData();
    // Adds the gift; the list takes over its detail.
    void appendGift(const Lottery_TNUser_Gift_Info& gift) { m_listGift.push_back(gift); }
    int size() const { return static_cast<int>(m_listGift.size()); }
    // Null out of range.
    Lottery_TNUser_Gift_Info* at(int nIndex);
    const std::list<Lottery_TNUser_Gift_Info>& gifts() const { return m_listGift; }

private:
    std::list<Lottery_TNUser_Gift_Info> m_listGift;
};

// Turns the items of a draw into the drawn gifts the dial lays, and walks the lottery windows
// (entry 34, dial 35, reward 36).
class CGUILotteryManager
{
public:
    enum ELotteryAction
    {
        eLotteryAction_BackToEntry = 1,
        eLotteryAction_ShowReward = 2,
        eLotteryAction_AgainOne = 3,
        eLotteryAction_AgainTen = 4,
        eLotteryAction_CloseReward = 5,
        eLotteryAction_None6 = 6,
        eLotteryAction_AgainOne7 = 7,
        eLotteryAction_AgainTen8 = 8,
        eLotteryAction_BackToReward = 9,
        eLotteryAction_None10 = 10,
        eLotteryAction_AgainOne11 = 11,
        eLotteryAction_AgainTen12 = 12,
        eLotteryAction_BackToReward13 = 13,
    };
    // What the dial is told to do once it is back on top.
    enum EExecuteAction
    {
        eExecuteAction_None = 0,
        eExecuteAction_OneDraw = 1,
        eExecuteAction_TenDraw = 2,
    };

    static CGUILotteryManager* shareLotteryManager();
    static void purgeLotteryManager();
    ~CGUILotteryManager();

    void resetTNUserData() { m_dialData.resetData(); }
    // True at 10 gifts or more.
    bool isFullForLotteryTNUserDialData() const { return m_dialData.size() >= 10; }
    CGUILotteryTNUserDialData* getLotteryTNUserDialData() { return &m_dialData; }
    // -1, -1 and null for an index outside the list.
    int getTNUserGiftTypeWithIndex(int nIndex);
    int getTNUserGiftIDWithIndex(int nIndex);
    void* getTNUserGiftDetailWithIndex(int nIndex);
    // The icon of the first gift of that goods type and id; empty for none.
    std::string getLotteryTNUserIconName(int nGoodsType, int nID);
    void setLotteryTenTimesType(bool bTenTimes) { m_bTenTimes = bTenTimes; }
    bool getLotteryTenTimesType() const { return m_bTenTimes; }

    // Append one drawn item as a gift. The item's record was stored with its reply (see
    // CGUILotteryModel); nothing is written here. Null does nothing.
    void saveLotteryTNUserDataForTNUserHeroCard(const s_Lottery_TNUserHeroCard_Item* pItem);
    void saveLotteryTNUserDataForTNStorage(const s_Lottery_TNStorage_Item* pItem);
    void saveLotteryTNUserDataForTNUserExpCard(const s_Lottery_TNUserExpCard_Item* pItem);
    void saveLotteryTNUserDataForTNUserSkillCard(const s_Lottery_TNUserSkillCard_Item* pItem);
    void saveLotteryTNUserDataForTNUserEquipment(const s_Lottery_TNUserEquipment_Item* pItem);
    void saveLotteryTNUserDataForTNUserSymbol(const s_Lottery_TNUserSymbol_Item* pItem);
    // Every drawn item of a draw appended as a gift, in the dial's order of kinds (heroes, storage
    // goods, experience cards, skill cards, equipment, symbols) until the gifts are full;
    // onGift, when given, hears each one's kind (1 to 6) as it is appended.
    void appendDrawnGifts(const s_Lottery& draw, const std::function<void(int)>& onGift = nullptr);

    // Window navigation for the calling window; nothing for a null window.
    void executeLotteryAction(CUIWindow* pWindow, ELotteryAction eAction, void* pData);

private:
    CGUILotteryManager() = default;
    // Puts the window on the lottery stack, opens the id with the data as its one int and puts
    // the new window on the stack.
    void pushWindows(CUIWindow* pWindow, int nId, void* pData);
    // Closes lottery windows from the top down to the id, then asks it to repeat a draw.
    void popWindows(CUIWindow* pWindow, EExecuteAction eRepeat, int nId);
    void addWindow(CUIWindow* pWindow);
    // The gift's default icon when it has none of its own, then the append.
    void finishGift(Lottery_TNUser_Gift_Info& gift, bool bDefaultIcon);

    CGUILotteryTNUserDialData m_dialData;
    std::vector<CUIWindow*> m_vecWindows;
    bool m_bTenTimes = false;

    static CGUILotteryManager* s_pShared;
};

#endif
