#ifndef __GUI_HERO_RESOLVE_DATA_H__
#define __GUI_HERO_RESOLVE_DATA_H__

#include <string>
#include <vector>

#include "base/CCObject.h"

// One experience-card stack a resolve gave: its key, card definition and the amount gained.
struct SC_ExpNewCard
{
    std::string TNUserExpCardsID;
    int ExpCardNum = 0;
    int NewAmount = 0;
};

// One storage goods a resolve gave (type 2: a piece of the hero whose HeroNum is the goods id).
struct SC_HeroChip
{
    std::string TNStorageID;
    int GoodsType = 0;
    int GoodsID = 0;
    int NewAmount = 0;
};

// One skill-card stack a resolve gave.
struct SC_NewSkillCards
{
    std::string TNUserSkillCardsID;
    int SkillDefinitionID = 0;
    int NewAmount = 0;
};

// The hero resolve exchange: the "decomposeHero" request for one own hero card, the storing of
// what the server returns for it, the deletion of the resolved card, and the three lists of
// what was gained, which the resolve windows show.
class CGuiHeroResolveData : public cocos2d::CCObject
{
public:
    static CGuiHeroResolveData* shared();
    static void purgeShared();
    ~CGuiHeroResolveData() override;

    // Empties the three result lists; the texts keep their values.
    void clearVector();
    // The signed body for the card key given; the card key member is neither read nor written.
    // Clears the error message, so a refusal without one shows no older text.
    std::string getHeroResolvePostData(const std::string& strTNUserHeroCardsID);
    // 1 when the server accepted the request (its records then stored, in one write; without
    // "info" nothing, and the lists stay empty), else 0.
    int parseHeroResolveJsonData(const char* szReply);

    std::vector<SC_ExpNewCard> m_vecExpNewCard;
    std::vector<SC_HeroChip> m_vecHeroChip;
    std::vector<SC_NewSkillCards> m_vecNewSkillCards;
    // The card being resolved, written by the resolve start window.
    std::string m_strTNUserHeroCardsID;
    // "DeleteHero" of the last accepted reply that had an "info" object.
    std::string m_strDeleteHero;
    std::string m_strErrorMsg;

private:
    CGuiHeroResolveData() = default;
    static CGuiHeroResolveData* s_pShared;
};

#endif
