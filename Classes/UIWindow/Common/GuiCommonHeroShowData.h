#ifndef __GUI_COMMON_HERO_SHOW_DATA_H__
#define __GUI_COMMON_HERO_SHOW_DATA_H__

#include <memory>
#include <string>
#include <vector>

#include "base/CCObject.h"

// One hero the hero show presents; the text is not shown.
struct SC_HeroShowInfo
{
    int HeroDefinitionID = -1;
    std::string Text;
    SC_HeroShowInfo() = default;
    SC_HeroShowInfo(int nHero, const std::string& strText) : HeroDefinitionID(nHero), Text(strText) {}
};

// What the hero show (window 9) presents without opening arguments: type 1 when made, 2 once
// the guide has put up to three heroes in it.
struct SC_ShowData
{
    int Type = 1;
    std::vector<SC_HeroShowInfo> vecHeroes;
};

// The hero show's data, filled by the guide and destroyed by the show's confirm button.
class CGuiCommonHeroShowData : public cocos2d::CCObject
{
public:
    static CGuiCommonHeroShowData* shared();
    static void purgeShared();
    ~CGuiCommonHeroShowData() override;

    // The record; an empty one of type 1 when it was dropped.
    SC_ShowData& getSC_ShowData();

private:
    CGuiCommonHeroShowData() = default;

    std::unique_ptr<SC_ShowData> m_pShowData;
};

#endif
