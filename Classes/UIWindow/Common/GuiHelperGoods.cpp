/*
 * Looks up the name, icon, frame, description and piece flag of a goods item. The type picks which
 * definition table the id belongs to, so the same id means different things under different types;
 * currencies need no definition and take fixed texts and icons. The result goes into the caller's
 * struct, which addGoodsNode uses to fill an award box.
 */
#include "UIWindow/Common/GuiHelper.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/TNConstData.h"
#include "Table/TablePool.h"

namespace {

// Building a std::string from a null pointer is undefined, so frame names looked up by star level
// pass through here and a null becomes an empty text.
const char* orEmpty(const char* szText) { return szText ? szText : ""; }

}  // namespace

bool CGuiHelper::getSCGoodsInfo(int nType, int nId, SC_GoodsInfo* pOut)
{
    if (!pOut) return false;
    // Written before any lookup, so they are set even when the call fails. The other fields then
    // keep what the caller had in them, so check the result before using them.
    pOut->nGoodsType = nType;
    pOut->nGoodsID = nId;
    CDefinitionData* pDefs = CDefinitionData::shared();
    switch (nType) {
    case GT_Hero: {
        SC_HeroDefinition* pHero = pDefs->getSCHeroDefinitionByID(nId);
        if (!pHero) return false;
        pOut->strName = pHero->HeroName;
        pOut->strIcon = pHero->SmallIcon;
        // A whole hero gets the frame of its lowest star level, while a hero piece below always
        // gets the one-star frame.
        pOut->strFrame = orEmpty(CTNConstData::getCardFrame_SmallHero((E_StarLevel)pHero->MinStars));
        pOut->strDesc = pHero->Description;
        pOut->bPiece = false;
        return true;
    }
    case GT_HeroPiece: {
        // Pieces use another lookup than whole heroes: the id is matched together with the value
        // 1, not as a definition id alone. Passing a GT_Hero id here may therefore find another
        // hero or none.
        SC_HeroDefinition* pHero = pDefs->getSCHeroDefinitionRecord(nId, 1);
        if (!pHero) return false;
        pOut->strName = pHero->HeroName;
        pOut->strIcon = pHero->SmallIcon;
        pOut->strFrame = orEmpty(CTNConstData::getCardFrame_SmallHero(SL_Star1));
        pOut->strDesc = pHero->Description;
        pOut->bPiece = true;
        return true;
    }
    case GT_ExpCard: {
        SC_ExpCardDefinition* pCard = pDefs->getSCExpCardDefinitionByID(nId);
        if (!pCard) return false;
        pOut->strName = pCard->ExpCardName;
        pOut->strIcon = pCard->SmallIcon;
        pOut->strFrame = CTNConstData::getCardFrame_Exp();
        pOut->strDesc = pCard->Description;
        pOut->bPiece = false;
        return true;
    }
    case GT_Skill: {
        SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(nId);
        if (!pSkill) return false;
        pOut->strName = pSkill->SkillName;
        pOut->strIcon = pSkill->SkillIcon;
        pOut->strFrame = CTNConstData::getCardFrame_Skill();
        pOut->strDesc = pSkill->SkillDescription;
        pOut->bPiece = false;
        return true;
    }
    // The id plays no part for currencies, so these cases cannot fail. They leave strFrame as it
    // was, which is empty in a fresh SC_GoodsInfo.
    case GT_Gold:
        pOut->strName = CTablePool::shared()->getStrByKeyword("Gold");
        pOut->strIcon = ns_GuiHelper::szGoldIcon;
        pOut->strDesc.clear();
        pOut->bPiece = false;
        return true;
    case GT_Diamond:
    case GT_DiamondOther:
        pOut->strName = CTablePool::shared()->getStrByKeyword("diamond");
        pOut->strIcon = ns_GuiHelper::szDiamondIcon;
        pOut->strDesc.clear();
        pOut->bPiece = false;
        return true;
    case GT_Goods11:
    case GT_Goods12:
    case GT_Goods13:
    case GT_Goods14:
    case GT_Goods15:
    case GT_Goods16: {
        SC_GoodsDefinition* pGoods = pDefs->getSCGoodsDefinitionByID(nId);
        if (!pGoods) return false;
        pOut->strName = pGoods->GoodsName;
        pOut->strIcon = pGoods->GoodsIcon;
        pOut->strFrame = CTNConstData::getCardFrame_Piece();
        pOut->strDesc = pGoods->GoodsDesc;
        // The six types share one table and differ only in this flag: 12, 14 and 16 are pieces,
        // 11, 13 and 15 are not.
        pOut->bPiece = nType == GT_Goods12 || nType == GT_Goods14 || nType == GT_Goods16;
        return true;
    }
    case GT_Symbol: {
        SC_SymbolDefinition* pSymbol = pDefs->getSCSymbolDefinition(nId);
        if (!pSymbol) return false;
        pOut->strName = pSymbol->SymbolName;
        pOut->strIcon = pSymbol->SymbolIcon;
        pOut->strFrame = CTNConstData::getCardFrame_Symbol();
        pOut->strDesc = pSymbol->Description;
        pOut->bPiece = false;
        return true;
    }
    case GT_SubGoodsStar:
    case GT_SubGoodsFood: {
        SC_SubGoodsDefinition* pSub = pDefs->getSCSubGoodsDefinition(nId);
        if (!pSub) return false;
        pOut->strName = pSub->SubGoodsName;
        pOut->strIcon = pSub->SmallIcon;
        // For the star type the definition id itself serves as the star level, so definition 3
        // gets the frame of level 3. Food has one frame for all ids.
        pOut->strFrame = nType == GT_SubGoodsFood
                             ? CTNConstData::getCardFrame_Food()
                             : orEmpty(CTNConstData::getCardFrame_SmallHero((E_StarLevel)pSub->SubGoodsDefinitionID));
        pOut->strDesc = pSub->Description;
        pOut->bPiece = false;
        return true;
    }
    default:
        return false;
    }
}
