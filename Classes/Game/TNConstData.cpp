/*
 * Answers which image file stands for a pearl property, a hero attribute or a card of a given star
 * level. Three constant tables keyed by int each sit behind a lookup object at file scope: a
 * getter checks the range of its enum, asks that object for the entry and returns one of its
 * texts. The maps hold pointers into the tables and the getters pass on the tables' own string
 * pointers, so no text is copied and the caller must not free anything. Frames that depend on no
 * star level are plain constants and bypass the lookups.
 */
#include "Game/TNConstData.h"


namespace ns_TNConstData {

const SC_TNIntStrX1 ArrSC_BeadTypeConfig[6] = {
    {BT_Water, "Porperty1.png"}, {BT_Fire, "Porperty2.png"}, {BT_Wood, "Porperty3.png"},
    {BT_Light, "Porperty4.png"}, {BT_Dark, "Porperty5.png"}, {BT_Heart, "Porperty6.png"},
};

// Stars 0 and 1 share the class 1 frames, and the equipment frame is the same at each star.
const SC_TNIntStrX3 ArrSC_StarLevelCardFrameConfig[8] = {
    {SL_Star0, "bigcard_frame_class1.png", "littlecard_frame_class1.png", "littlecard_frame_equip.png"},
    {SL_Star1, "bigcard_frame_class1.png", "littlecard_frame_class1.png", "littlecard_frame_equip.png"},
    {SL_Star2, "bigcard_frame_class2.png", "littlecard_frame_class2.png", "littlecard_frame_equip.png"},
    {SL_Star3, "bigcard_frame_class3.png", "littlecard_frame_class3.png", "littlecard_frame_equip.png"},
    {SL_Star4, "bigcard_frame_class4.png", "littlecard_frame_class4.png", "littlecard_frame_equip.png"},
    {SL_Star5, "bigcard_frame_class5.png", "littlecard_frame_class5.png", "littlecard_frame_equip.png"},
    {SL_Star6, "bigcard_frame_class6.png", "littlecard_frame_class6.png", "littlecard_frame_equip.png"},
    {SL_Star7, "bigcard_frame_class7.png", "littlecard_frame_class7.png", "littlecard_frame_equip.png"},
};

const SC_TNIntStrX1 ArrSC_HeroAttributeConfig[4] = {
    {HAT_HP, "Hero_HP_Icon.png"},
    {HAT_Attack, "Hero_Attack_Icon.png"},
    {HAT_Restore, "Hero_Restore_Icon.png"},
    {HAT_Defence, "Hero_Defence_Icon.png"},
};

const char* const c_szCardFrame_Exp = "littlecard_frame_exp.png";
const char* const c_szCardFrame_Goods = "littlecard_frame_goods.png";
const char* const c_szCardFrame_Symbol = "littlecard_frame_symbol.png";
const char* const c_szCardFrame_Piece = "littlecard_frame_piece.png";
const char* const c_szCardFrame_Skill = "littlecard_frame_skill.png";

namespace {

// Both overloads of LoadIntStrConfig end here. The map receives the address of each table entry,
// so the table must outlive the map.
template <class T>
bool loadInto(std::map<int, const T*>& map, const T* table, unsigned int count)
{
    map.clear();
    for (unsigned int i = 0; i < count; ++i) {
        // emplace leaves a key that is already there alone and reports false, which is how a
        // repeated key is noticed. Emptying the map keeps a half-filled one from answering for
        // some keys and not for others.
        if (!map.emplace(table[i].nKey, &table[i]).second) {
            map.clear();
            return false;
        }
    }
    return true;
}

}  // namespace

bool LoadIntStrConfig(std::map<int, const SC_TNIntStrX1*>& map, const SC_TNIntStrX1* table, unsigned int count)
{
    return loadInto(map, table, count);
}

bool LoadIntStrConfig(std::map<int, const SC_TNIntStrX3*>& map, const SC_TNIntStrX3* table, unsigned int count)
{
    return loadInto(map, table, count);
}

}  // namespace ns_TNConstData

namespace {

// A table with the map made from it. The map is filled by the first find, and a count of 0 loads
// successfully into an empty map, so each key then gives null.
template <class T>
struct SC_Lookup
{
    const T* pTable;
    unsigned int uCount;
    std::map<int, const T*> map;
    bool bLoaded = false;

    const T* find(int nKey)
    {
        if (!bLoaded) bLoaded = ns_TNConstData::LoadIntStrConfig(map, pTable, uCount);
        auto it = map.find(nKey);
        return it == map.end() ? nullptr : it->second;
    }
    // The old map points into the old table, so it has to go together with the flag; otherwise
    // find would keep answering from the table just replaced.
    void reset(const T* pNewTable, unsigned int uNewCount)
    {
        pTable = pNewTable;
        uCount = uNewCount;
        map.clear();
        bLoaded = false;
    }
};

SC_Lookup<SC_TNIntStrX1> s_bead{ns_TNConstData::ArrSC_BeadTypeConfig, 6, {}};
SC_Lookup<SC_TNIntStrX3> s_frame{ns_TNConstData::ArrSC_StarLevelCardFrameConfig, 8, {}};
SC_Lookup<SC_TNIntStrX1> s_attr{ns_TNConstData::ArrSC_HeroAttributeConfig, 4, {}};

}  // namespace

// An enum variable can hold an int outside its named values, so the range is checked first: 0 or 7
// gives null without loading the map.
const char* CTNConstData::getBeadPropertyIcon(E_BeadType eType)
{
    if (eType < 1 || eType > 6) return nullptr;
    const SC_TNIntStrX1* pEntry = s_bead.find(eType);
    return pEntry ? pEntry->szText : nullptr;
}

// The three star getters share this and differ only in which of the entry's texts they return.
const SC_TNIntStrX3* CTNConstData::frameEntry(int nStar)
{
    if (nStar < 0 || nStar > 7) return nullptr;
    return s_frame.find(nStar);
}

const char* CTNConstData::getCardFrame_LargeHero(E_StarLevel eStar)
{
    const SC_TNIntStrX3* pEntry = frameEntry(eStar);
    return pEntry ? pEntry->szText1 : nullptr;
}

const char* CTNConstData::getCardFrame_SmallHero(E_StarLevel eStar)
{
    const SC_TNIntStrX3* pEntry = frameEntry(eStar);
    return pEntry ? pEntry->szText2 : nullptr;
}

const char* CTNConstData::getCardFrame_Equip(E_StarLevel eStar)
{
    const SC_TNIntStrX3* pEntry = frameEntry(eStar);
    return pEntry ? pEntry->szText3 : nullptr;
}

const char* CTNConstData::getCardFrame_Exp() { return ns_TNConstData::c_szCardFrame_Exp; }
const char* CTNConstData::getCardFrame_Goods() { return ns_TNConstData::c_szCardFrame_Goods; }
const char* CTNConstData::getCardFrame_Symbol() { return ns_TNConstData::c_szCardFrame_Symbol; }
const char* CTNConstData::getCardFrame_Piece() { return ns_TNConstData::c_szCardFrame_Piece; }
const char* CTNConstData::getCardFrame_Food() { return ns_TNConstData::c_szCardFrame_Goods; }
const char* CTNConstData::getCardFrame_Skill() { return ns_TNConstData::c_szCardFrame_Skill; }

const char* CTNConstData::getHeroAttribute(E_HeroAttributeType eType)
{
    if (eType < 1 || eType > 4) return nullptr;
    const SC_TNIntStrX1* pEntry = s_attr.find(eType);
    return pEntry ? pEntry->szText : nullptr;
}

#ifdef TARNELS_TEST_HOOKS
// For a null table the count passed with it is ignored and the shipped table's own count is used,
// 6, 8 or 4.
void CTNConstData::testSetTables(const SC_TNIntStrX1* pBead, unsigned int uBeadCount, const SC_TNIntStrX3* pFrame,
                                 unsigned int uFrameCount, const SC_TNIntStrX1* pAttr, unsigned int uAttrCount)
{
    s_bead.reset(pBead ? pBead : ns_TNConstData::ArrSC_BeadTypeConfig, pBead ? uBeadCount : 6);
    s_frame.reset(pFrame ? pFrame : ns_TNConstData::ArrSC_StarLevelCardFrameConfig, pFrame ? uFrameCount : 8);
    s_attr.reset(pAttr ? pAttr : ns_TNConstData::ArrSC_HeroAttributeConfig, pAttr ? uAttrCount : 4);
}
bool CTNConstData::testIsBeadLoaded() { return s_bead.bLoaded; }
bool CTNConstData::testIsFrameLoaded() { return s_frame.bLoaded; }
bool CTNConstData::testIsAttributeLoaded() { return s_attr.bLoaded; }
#endif
