#ifndef __GUI_HERO_TEAM_MODEL_H__
#define __GUI_HERO_TEAM_MODEL_H__

#include <string>
#include <vector>

#include "DataPool/UserData/UserDataStructure.h"
#include "UIWindow/TeamInstance/TeamInstanceDefine.h"
#include "base/CCObject.h"

// One own hero of the formation lists. The card is looked up by its key at each use, so a card
// deleted from the store while the model lives reads as "no card" instead of a freed record.
struct HeroTeamMemberItem
{
    int HeroDefinitionID = 0;
    std::string TNUserHeroCardsID;
    ETeamInstance_TeamMemberFlags MemberFlags = eTeamInstance_TeamMemberFlags_Out;

    // The store's card; null once it has been deleted.
    SC_TNUserHeroCards* getCard() const;
};

// One friend's hero offered for battle, keyed by its friend-card id.
struct FriendHeroMemberItem
{
    int HeroDefinitionID = 0;
    std::string TNFriendCardID;
    ETeamInstance_TeamMemberFlags MemberFlags = eTeamInstance_TeamMemberFlags_Out;

    SC_TNFriendCard* getCard() const;
};

// The hero lists of the team formation windows: own and friend hero cards sorted once when the
// model is built (stars, then experience or card level, then the name in GBK order), a view per
// side marking the heroes of the team being edited, and that view split by element (filters 1
// Water, 2 Fire, 3 Wood, 4 Light, 5 Dark; 0 is the whole view). Windows that need fresh lists
// purge it.
class CGuiHeroTeamModel : public cocos2d::CCObject
{
public:
    static CGuiHeroTeamModel* shared();
    static void purgeShared();
    ~CGuiHeroTeamModel() override;

    typedef std::vector<HeroTeamMemberItem*> HeroView;
    typedef std::vector<FriendHeroMemberItem*> FriendView;

    // Rebuilds the own view (valid until the next rebuild). Without a team the view is empty
    // and the element lists keep what they held. A card in use gets flag 1 exactly when the
    // team's saved members and the five ids (may be null) both hold it; an unused card keeps
    // its flag.
    HeroView& getHeroTeamMemberArrayWithCurHeroTeam(const st_TeamInstance_HeroTeam* pTeam, const std::string* pIDs);
    // The friend view; friend flags change only through setTeamFriendMemberFlags, so the ids
    // and friend bits are not read.
    FriendView& getFriendHeroTeamMemberArrayWithCurHeroTeam(const st_TeamInstance_HeroTeam* pTeam,
                                                            const std::string* pIDs, const bool* pFriendBits);

    // The first view item with the id; nothing for an empty id or one not in the view.
    void setTeamMemberFlags(const std::string& strID, ETeamInstance_TeamMemberFlags eFlags);
    void setTeamFriendMemberFlags(const std::string& strID, ETeamInstance_TeamMemberFlags eFlags);

    // Position of the id in the filter's list; -1 for an empty id, no match or a filter
    // outside 0 to 5.
    int getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID(const std::string& strID, int nFilter);
    int getCurrentpropertyResultListIndexWithStrTNFriendUserHeroCardsID(const std::string& strID, int nFilter);

    // Null for a filter outside 0 to 5 or a position outside the filter's list or the view
    // (so every lookup fails while the view is empty).
    HeroTeamMemberItem* getHeroTeamMemberItemWithIndex(int nIndex, int nFilter);
    FriendHeroMemberItem* getFriendHeroTeamMemberItemWithIndex(int nIndex, int nFilter);

    const std::vector<HeroTeamMemberItem>& getHeroList() const { return m_listHero; }
    const std::vector<FriendHeroMemberItem>& getFriendHeroList() const { return m_listFriendHero; }

private:
    CGuiHeroTeamModel();

    void resetMemberData();
    void getListSCTNUserHeroCards();
    void getListSCTNUserFriendHeroCards();
    void setAllPropertyHeroList();
    void setAllPropertyFriendHeroList();

    // Built once; the views and element lists point into them, so they never change after.
    std::vector<HeroTeamMemberItem> m_listHero;
    HeroView m_viewHero;
    HeroView m_elementHero[5];  // element 1 to 5 at 0 to 4
    std::vector<FriendHeroMemberItem> m_listFriendHero;
    FriendView m_viewFriendHero;
    FriendView m_elementFriendHero[5];

    static CGuiHeroTeamModel* s_pShared;
};

#endif
