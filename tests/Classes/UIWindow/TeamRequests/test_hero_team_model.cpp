// The hero list model of the formation windows: the sort of own and friend cards (GBK names),
// the member flags a view rebuild computes, the element lists and the lookups by filter and
// position, and items whose card has been deleted from the store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "team_request_env.h"

using namespace teamtest;

namespace {

CGuiHeroTeamModel* model() { return CGuiHeroTeamModel::shared(); }

std::string ownOrder()
{
    std::string text;
    for (const HeroTeamMemberItem& item : model()->getHeroList()) text += item.TNUserHeroCardsID + " ";
    return text;
}

std::string friendOrder()
{
    std::string text;
    for (const FriendHeroMemberItem& item : model()->getFriendHeroList()) text += item.TNFriendCardID + " ";
    return text;
}

// Ids and flags of a view, "h1:1 h2:0".
std::string flags(const CGuiHeroTeamModel::HeroView& view)
{
    std::string text;
    for (const HeroTeamMemberItem* p : view) text += (text.empty() ? "" : " ") + p->TNUserHeroCardsID + ":" + std::to_string(p->MemberFlags);
    return text;
}

class HeroListSortTest : public TeamTest
{
protected:
    HeroListSortTest() : TeamTest(false) {}
};

TEST_F(HeroListSortTest, StarsThenExperienceOrLevelThenGbkNameThenKey)
{
    // "啊" comes before "一" in GBK (B0A1 against D2BB) though after it in UTF-8.
    d.definitions("HeroDefinition", R"([
      {"HeroDefinitionID":201,"HeroNum":1,"HeroName":"一","Porperty":1},
      {"HeroDefinitionID":202,"HeroNum":2,"HeroName":"啊","Porperty":2},
      {"HeroDefinitionID":203,"HeroNum":3,"HeroName":"Ab","Porperty":3},
      {"HeroDefinitionID":204,"HeroNum":4,"HeroName":"A","Porperty":4}])");
    d.userRecords(R"({"TNUserHeroCards":[
      {"TNUserHeroCardsID":"k01","HeroDefinitionID":201,"Stars":5,"TotalExp":10,"CardLevel":50},
      {"TNUserHeroCardsID":"k02","HeroDefinitionID":202,"Stars":5,"TotalExp":10,"CardLevel":50},
      {"TNUserHeroCardsID":"k03","HeroDefinitionID":201,"Stars":5,"TotalExp":20,"CardLevel":1},
      {"TNUserHeroCardsID":"k04","HeroDefinitionID":203,"Stars":4,"TotalExp":99},
      {"TNUserHeroCardsID":"k05","HeroDefinitionID":204,"Stars":4,"TotalExp":99},
      {"TNUserHeroCardsID":"k06","HeroDefinitionID":999,"Stars":4,"TotalExp":99},
      {"TNUserHeroCardsID":"k07","HeroDefinitionID":204,"Stars":4,"TotalExp":99},
      {"TNUserHeroCardsID":"k08","HeroDefinitionID":203,"Stars":6,"TotalExp":0}],
      "TNFriendCard":[
      {"TNFriendCardID":"f1","HeroDefinitionID":201,"Stars":3,"CardLevel":10},
      {"TNFriendCardID":"f2","HeroDefinitionID":202,"Stars":3,"CardLevel":20},
      {"TNFriendCardID":"f3","HeroDefinitionID":202,"Stars":3,"CardLevel":10},
      {"TNFriendCardID":"f4","HeroDefinitionID":203,"Stars":4,"CardLevel":1}]})");
    // A missing definition sorts as the empty name, a prefix before the longer name, full ties
    // in key order; friends by card level where own cards go by experience.
    EXPECT_EQ("k08 k03 k02 k01 k06 k05 k07 k04 ", ownOrder());
    EXPECT_EQ("f4 f2 f3 f1 ", friendOrder());
}

TEST_F(HeroListSortTest, WithoutCardsEveryLookupFails)
{
    st_TeamInstance_HeroTeam team;
    std::string ids[5];
    EXPECT_TRUE(model()->getHeroTeamMemberArrayWithCurHeroTeam(&team, ids).empty());
    EXPECT_TRUE(model()->getFriendHeroTeamMemberArrayWithCurHeroTeam(&team, ids, nullptr).empty());
    for (int nFilter = 0; nFilter <= 5; ++nFilter) {
        EXPECT_EQ(nullptr, model()->getHeroTeamMemberItemWithIndex(0, nFilter));
        EXPECT_EQ(nullptr, model()->getFriendHeroTeamMemberItemWithIndex(0, nFilter));
        EXPECT_EQ(-1, model()->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID("h1", nFilter));
    }
}

class HeroListModelTest : public TeamTest
{
protected:
    // Team ct7 as saved: h1 at 1, h2 at 2.
    static st_TeamInstance_HeroTeam savedTeam()
    {
        st_TeamInstance_HeroTeam team;
        team.cloneData(CUserData::shared()->getSCUserCardTeam("ct7"));
        return team;
    }
};

TEST_F(HeroListModelTest, RebuildFlagsCardsInUseHeldByBothTheTeamAndTheIds)
{
    st_TeamInstance_HeroTeam team = savedTeam();
    std::string ids[5] = {"h1", "", "h3", "", ""};
    // h1 in both; h2 saved but not chosen; h3 chosen but not in use, so its flag stays.
    EXPECT_EQ("h1:1 h2:0 h3:0 h4:0 h5:0", flags(model()->getHeroTeamMemberArrayWithCurHeroTeam(&team, ids)));

    model()->setTeamMemberFlags("h3", eTeamInstance_TeamMemberFlags_In);
    model()->setTeamMemberFlags("", eTeamInstance_TeamMemberFlags_In);
    model()->setTeamMemberFlags("nope", eTeamInstance_TeamMemberFlags_In);
    EXPECT_EQ("h1:1 h2:0 h3:1 h4:0 h5:0", flags(model()->getHeroTeamMemberArrayWithCurHeroTeam(&team, ids)));

    struct Case
    {
        const char* name;
        bool bSaved;
        std::vector<std::string> ids;  // empty: no id list
        const char* flags;
    } cases[] = {
        {"no id list", true, {}, "h1:0 h2:0 h3:1 h4:0 h5:0"},
        {"ids but no saved member", false, {"h1", "h2", "", "", ""}, "h1:0 h2:0 h3:1 h4:0 h5:0"},
        {"both in both", true, {"", "", "", "h2", "h1"}, "h1:1 h2:1 h3:1 h4:0 h5:0"},
    };
    for (const Case& c : cases) {
        st_TeamInstance_HeroTeam record = c.bSaved ? savedTeam() : st_TeamInstance_HeroTeam();
        EXPECT_EQ(c.flags, flags(model()->getHeroTeamMemberArrayWithCurHeroTeam(&record, c.ids.empty() ? nullptr : c.ids.data())))
            << c.name;
    }
}

TEST_F(HeroListModelTest, LookupsByFilterAndPosition)
{
    st_TeamInstance_HeroTeam team = savedTeam();
    // Sorted h1 h2 (three stars, names Aria, Brann), h3, h4 h5; Fire holds h1 and h4, Water h2
    // and h5, Wood h3.
    ASSERT_EQ(5u, model()->getHeroTeamMemberArrayWithCurHeroTeam(&team, nullptr).size());
    struct Index
    {
        const char* id;
        int nFilter;
        int nIndex;
    } indexes[] = {{"h4", 2, 1}, {"h4", 0, 3}, {"h4", 1, -1}, {"h3", 3, 0}, {"", 0, -1}, {"h4", 6, -1}, {"h4", -1, -1}};
    for (const Index& c : indexes)
        EXPECT_EQ(c.nIndex, model()->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID(c.id, c.nFilter))
            << c.id << " in " << c.nFilter;
    struct Item
    {
        int nIndex;
        int nFilter;
        const char* id;  // null for no item
    } items[] = {{0, 2, "h1"}, {1, 2, "h4"}, {2, 2, nullptr}, {4, 0, "h5"}, {5, 0, nullptr},
                 {-1, 0, nullptr}, {0, 6, nullptr}, {0, -1, nullptr}, {1, 1, "h5"}, {0, 4, nullptr}};
    for (const Item& c : items) {
        HeroTeamMemberItem* p = model()->getHeroTeamMemberItemWithIndex(c.nIndex, c.nFilter);
        EXPECT_EQ(c.id ? c.id : "<null>", p ? p->TNUserHeroCardsID : "<null>") << c.nIndex << " in " << c.nFilter;
    }

    // Without a team the view is empty; the Fire list still holds its entries, yet no position
    // can be read.
    EXPECT_TRUE(model()->getHeroTeamMemberArrayWithCurHeroTeam(nullptr, nullptr).empty());
    EXPECT_EQ(0, model()->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID("h1", 2));
    EXPECT_EQ(nullptr, model()->getHeroTeamMemberItemWithIndex(0, 2));
}

TEST_F(HeroListModelTest, FriendElementsComeFromTheDefinitionAndFlagsOnlyFromTheSetter)
{
    d.userRecords(R"({"TNFriendCard":[
      {"TNFriendCardID":"f1","HeroDefinitionID":101,"Stars":3,"CardLevel":10},
      {"TNFriendCardID":"f2","HeroDefinitionID":103,"Stars":2,"CardLevel":10},
      {"TNFriendCardID":"f3","HeroDefinitionID":999,"Stars":1,"CardLevel":10}]})");
    st_TeamInstance_HeroTeam team = savedTeam();
    std::string ids[5] = {"f1", "f2", "", "", ""};
    bool bits[5] = {true, true, false, false, false};
    ASSERT_EQ(3u, model()->getFriendHeroTeamMemberArrayWithCurHeroTeam(&team, ids, bits).size());
    EXPECT_EQ(0, model()->getCurrentpropertyResultListIndexWithStrTNFriendUserHeroCardsID("f1", 2));
    EXPECT_EQ(0, model()->getCurrentpropertyResultListIndexWithStrTNFriendUserHeroCardsID("f2", 3));
    for (int nFilter = 1; nFilter <= 5; ++nFilter)
        EXPECT_EQ(-1, model()->getCurrentpropertyResultListIndexWithStrTNFriendUserHeroCardsID("f3", nFilter));
    EXPECT_EQ(eTeamInstance_TeamMemberFlags_Out, model()->getFriendHeroTeamMemberItemWithIndex(0, 0)->MemberFlags);

    model()->setTeamFriendMemberFlags("f2", eTeamInstance_TeamMemberFlags_In);
    model()->getFriendHeroTeamMemberArrayWithCurHeroTeam(&team, nullptr, nullptr);
    EXPECT_EQ(eTeamInstance_TeamMemberFlags_In, model()->getFriendHeroTeamMemberItemWithIndex(0, 3)->MemberFlags);
    EXPECT_EQ("f2", model()->getFriendHeroTeamMemberItemWithIndex(1, 0)->TNFriendCardID);
}

// A card resolved while the model lives: its item reports no card rather than a freed record,
// and the next rebuild leaves it out.
TEST_F(HeroListModelTest, ADeletedCardReadsAsNoCard)
{
    st_TeamInstance_HeroTeam team = savedTeam();
    model()->getHeroTeamMemberArrayWithCurHeroTeam(&team, nullptr);
    HeroTeamMemberItem* pItem = model()->getHeroTeamMemberItemWithIndex(0, 3);
    ASSERT_TRUE(pItem && pItem->getCard());
    ASSERT_EQ(1, CUserData::shared()->deleteRecTNUserHeroCards("h3"));
    EXPECT_EQ(nullptr, pItem->getCard());
    EXPECT_EQ(103, pItem->HeroDefinitionID);
    EXPECT_EQ("h1:0 h2:0 h4:0 h5:0", flags(model()->getHeroTeamMemberArrayWithCurHeroTeam(&team, nullptr)));
    EXPECT_EQ(-1, model()->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID("h3", 3));
}

}  // namespace
