#ifndef __TN_CONST_DATA_H__
#define __TN_CONST_DATA_H__

#include <map>

// Constants the client holds itself: pearl property icons, card frames by star level, hero
// attribute icons and the player levels at which town features open. Each table becomes a map
// on its first lookup in range; a table that cannot be loaded answers nothing and is tried again.

enum E_BeadType : int
{
    BT_Water = 1,
    BT_Fire = 2,
    BT_Wood = 3,
    BT_Light = 4,
    BT_Dark = 5,
    BT_Heart = 6,
};

enum E_StarLevel : int
{
    SL_Star0 = 0,
    SL_Star1 = 1,
    SL_Star2 = 2,
    SL_Star3 = 3,
    SL_Star4 = 4,
    SL_Star5 = 5,
    SL_Star6 = 6,
    SL_Star7 = 7,
};

enum E_HeroAttributeType : int
{
    HAT_HP = 1,
    HAT_Attack = 2,
    HAT_Restore = 3,
    HAT_Defence = 4,
};

struct SC_TNIntStrX1
{
    int nKey;
    const char* szText;
};

struct SC_TNIntStrX3
{
    int nKey;
    const char* szText1;
    const char* szText2;
    const char* szText3;
};

namespace ns_TNConstData {

extern const SC_TNIntStrX1 ArrSC_BeadTypeConfig[6];
// Text 1 the large hero card, text 2 the small hero card, text 3 the equipment card.
extern const SC_TNIntStrX3 ArrSC_StarLevelCardFrameConfig[8];
extern const SC_TNIntStrX1 ArrSC_HeroAttributeConfig[4];

extern const char* const c_szCardFrame_Exp;
extern const char* const c_szCardFrame_Goods;
extern const char* const c_szCardFrame_Symbol;
extern const char* const c_szCardFrame_Piece;
extern const char* const c_szCardFrame_Skill;

// Fills the map from the table in order; a key met twice empties it and fails.
bool LoadIntStrConfig(std::map<int, const SC_TNIntStrX1*>& map, const SC_TNIntStrX1* table, unsigned int count);
bool LoadIntStrConfig(std::map<int, const SC_TNIntStrX3*>& map, const SC_TNIntStrX3* table, unsigned int count);

}  // namespace ns_TNConstData

class CTNConstData
{
public:
    // Null when out of range or when the table could not be loaded.
    static const char* getBeadPropertyIcon(E_BeadType eType);
    static const char* getCardFrame_LargeHero(E_StarLevel eStar);
    static const char* getCardFrame_SmallHero(E_StarLevel eStar);
    static const char* getCardFrame_Equip(E_StarLevel eStar);
    static const char* getCardFrame_Exp();
    static const char* getCardFrame_Goods();
    static const char* getCardFrame_Symbol();
    static const char* getCardFrame_Piece();
    // Food cards show the goods frame.
    static const char* getCardFrame_Food();
    static const char* getCardFrame_Skill();
    static const char* getHeroAttribute(E_HeroAttributeType eType);

    static int getOpenLevel_ResearchLab() { return 11; }
    static int getOpenLevel_ReliefTroops() { return 15; }
    static int getOpenLevel_Refinery() { return 20; }
    static int getOpenLevel_Shop() { return 15; }
    static int getOpenLevel_IronForge() { return 40; }
    static int getOpenLevel_ActInstance() { return 20; }

#ifdef TARNELS_TEST_HOOKS
    // Tests swap in their own tables (null restores the shipped ones) and see the loaded flags.
    // Swapping forgets every loaded map.
    static void testSetTables(const SC_TNIntStrX1* pBead, unsigned int uBeadCount, const SC_TNIntStrX3* pFrame,
                              unsigned int uFrameCount, const SC_TNIntStrX1* pAttr, unsigned int uAttrCount);
    static bool testIsBeadLoaded();
    static bool testIsFrameLoaded();
    static bool testIsAttributeLoaded();
#endif

private:
    CTNConstData() = delete;
    static const SC_TNIntStrX3* frameEntry(int nStar);
};

#endif
