#ifndef __GUI_HERO_UPGRADE_DATA_H__
#define __GUI_HERO_UPGRADE_DATA_H__

#include <string>
#include <vector>

#include "base/CCObject.h"

struct SC_TNUserHeroCards;
struct SC_HeroDefinition;
class CUserDataReplyWrite;

// One experience-card stack as the level-up window lists it.
struct _SC_UserExpCard
{
    std::string TNUserExpCardsID;
    int ExpCardDefinitionID = 0;
    std::string ExpCardName;
    std::string SmallIcon;
    int BaseExperience = 0;
    // In the working list, lowered by one for each card placed in a slot.
    int Amount = 0;
};

// One of the six level-up slots; a count below 1 is an empty slot.
struct _SC_UpgradeExpCard
{
    std::string TNUserExpCardsID;
    std::string SmallIcon;
    int Count = 0;
    int BaseExperience = 0;
};

// The level-up selection. Every point of experience costs one gold.
struct SC_Hero_Upgrade_Data
{
    enum { SlotCount = 6 };
    int TotalExp = 0;
    int GoldCost = 0;
    _SC_UpgradeExpCard Slots[SlotCount];

    void Clear_Hero_Upgrade_Data();
};

// One experience card that a level-up reply gave back.
struct SC_ReturnExpCardData
{
    int ExpCardNum = 0;
    int NewAmount = 0;
};

enum E_AutoAddErrorPrompt
{
    E_AutoAdd_Filled = 0,
    E_AutoAdd_HeroLvLimit = 1,      // "HeroLvLimitPrompt"
    E_AutoAdd_NoSuitableCard = 2,   // "NoSuitableExpCard", never returned
    E_AutoAdd_GoldNotEnough = 3,    // "GoldNotEnough"
};

// What the level-up window's upgrade state says; the guide waits for 3 or 4.
enum E_HeroUpgradeState
{
    E_HeroUpgrade_Closed = 0,
    E_HeroUpgrade_Opened = 1,
    E_HeroUpgrade_Started = 2,
    E_HeroUpgrade_NoCardPlaced = 3,
    E_HeroUpgrade_Refused = 4,
};

// The service behind the hero windows: the current hero, the experience cards the level-up
// window lists, its six slots, the cards the last level-up gave back, the hero arithmetic and
// the three hero requests with their replies.
class CGUIHeroUpgradeData : public cocos2d::CCObject
{
public:
    static CGUIHeroUpgradeData* shared();
    static void purgeShared();
    ~CGUIHeroUpgradeData() override;

    // ---- arithmetic
    // Total experience at the start of the level; only the level and the step are used.
    static int getHeroLevelTotalExp(int nLevel, int nMinLevel, int nMaxLevel, int nLevelStepExp);
    // Experience that level L needs to reach L + 1.
    static int getHeroLevelNeedExp(int nLevel, int nMinLevel, int nLevelStepExp);
    static int getPowerNum(int nHP, int nRestoreHP, int nAttackPower, int nDefensePower);
    static std::string getHero_Banner_Pic_ByStarLv(int nStars);
    // Star slot k of the hero detail's row: earned, still to earn, or no picture above the hero's
    // star cap (the other hero windows draw their rows by their own rules).
    static const char* getStarSlotPicture(int k, int nStars, int nMaxStars);

    // ---- current hero
    bool setHeroData(const char* szKey);
    bool nextVec_Hero_Info();
    bool last_Hero_Info();
    bool update_Hero_Info();
    // The current card, read from the user store at each call: a reply may replace the store's
    // records, so no pointer to one is kept. Null when none is current or it is gone.
    SC_TNUserHeroCards* getCurHeroCard() const;
    SC_HeroDefinition* getCurHeroDefinition() const;
    const std::string& getCurHeroKey() const { return m_strCurHeroKey; }
    // Makes no hero current (the store keeps its cards).
    void clearCurHero();

    // ---- experience cards and slots
    bool fillDataToVec_UserExpCard();
    void sort_vec_UserExpCard_ByExperience();
    void clear();
    int clearTmpHeroUpgradeData();
    int clearVec_ReturnExpCardData();
    int getVec_ReturnExpCardDataSize() const { return static_cast<int>(m_vecReturnExpCard.size()); }
    E_AutoAddErrorPrompt Sift_ExpCard_ToFill_DataVector();
    int getFillExpCardPosCount() const;
    int getEmptyPosIndex() const;
    int getExpPosIndex(const std::string& strKey) const;

    // ---- readiness
    bool isHaveExpCard() const;
    bool isHeroCanUp(const SC_TNUserHeroCards* pCard, const SC_HeroDefinition* pDef) const;
    bool isHeroCanEvo(const SC_TNUserHeroCards* pCard, const SC_HeroDefinition* pDef) const;

    // ---- requests (bodies signed for "doService"; "" without a current hero for the level-up)
    std::string getHeroUpPostData();
    std::string getSkillUpPostData();
    std::string getEvoPostData();
    // True when the server accepted and the reply was stored as one unit (its rows and purse);
    // on a refusal m_strErrorMsg holds the server's errMsg (empty when it sent none), and when
    // the unit was refused or not kept the common failure text, with memory and disk as before.
    bool parseHeroUpJsonData(const char* szReply);
    bool parseSkillUpJsonData(const char* szReply);
    bool parseEvoJsonData(const char* szReply);

    std::vector<_SC_UserExpCard> m_vecUserExpCard;
    std::vector<_SC_UserExpCard> m_vecWorkExpCard;
    std::vector<SC_ReturnExpCardData> m_vecReturnExpCard;
    SC_Hero_Upgrade_Data m_stUpgradeData;
    std::string m_strErrorMsg;
    int m_nNeedExp = 0;
    int m_nTargetLevel = 0;
    int m_nUpgradeState = E_HeroUpgrade_Closed;
    int m_nHeroIndex = -1;

private:
    CGUIHeroUpgradeData() = default;
    // Makes the card of the key and the definition of its hero current, each once found.
    bool takeHero(const std::string& strKey);
    // Ends a reply's unit: the hero named current on success, the failure text otherwise.
    bool finishReply(CUserDataReplyWrite& write, const std::string& strCurKey);

    std::string m_strCurHeroKey;
    int m_nCurHeroDefinitionID = 0;
    static CGUIHeroUpgradeData* s_pShared;
};

#endif
