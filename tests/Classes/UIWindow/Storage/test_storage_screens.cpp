// The storage goods, skill reset, hero resolve and skill description windows drawn with real
// pixels.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "UIWindow/HeroResolve/GuiHeroResolveData.h"
#include "WindowDriver.h"

using windowkit::WindowDriver;

namespace {

// Each window is opened on the same small set of records, drawn for some frames and kept as a
// picture. The check is only that something was drawn; the values shown are left to other tests.
TEST(StorageAndResolveScreens, DrawSomethingReadable)
{
    // One row is one window: its id, its parameters in order and the file its picture goes to.
    // Where a list starts with "0", that number fills the leading parameter and the ids follow it.
    struct Case
    {
        E_UIWindowId eId;
        std::vector<std::string> params;  // ints as digits, texts otherwise
        const char* szFile;
    } cases[] = {
        {E_UIWND_StorageCompose, {"0", "p2", "2", "12"}, "storage_compose.png"},
        {E_UIWND_HeroResolve, {}, "hero_resolve.png"},
        {E_UIWND_StorageGoodsUse, {"0", "f1"}, "storage_goods_use.png"},
        {E_UIWND_StorageResetHeroSkill, {"0", "r1"}, "storage_reset_skill.png"},
        {E_UIWND_StorageChooseHero, {"0", "r1"}, "storage_choose_hero.png"},
        {E_UIWND_StorageResetHeroSkillConfirm, {"0", "r1", "h1"}, "storage_reset_confirm.png"},
        {E_UIWND_HeroResolveStart, {"h1"}, "hero_resolve_start.png"},
        {E_UIWND_HeroResolveSuc, {}, "hero_resolve_suc.png"},
        {E_UIWND_HeroSkillDes, {"7", "1"}, "hero_skill_des.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szFile);
        // A new driver for each case, in the mode that draws real pixels, so no window or record
        // of the case before gets into the picture.
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        d.player("\"GameCurrency\":5000");
        d.definitions("HeroDefinition", R"([{"HeroDefinitionID":101,"HeroNum":12,"HeroName":"Mira","Porperty":2,"MinStars":1,
          "MaxStars":5,"SmallIcon":"hero_s_3.png","PieceIcon":"pieceicon.png","MergerAmount":10,"MergerCost":300}])");
        d.definitions("SkillDefinition", R"([{"SkillDefinitionID":7,"SkillName":"Stone Wall","SkillIcon":"skill_7.png"},
                                              {"SkillDefinitionID":8,"SkillName":"Ember","SkillIcon":"skill_2.png"}])");
        d.definitions("SkillEffectDefinition", R"([{"SkillDefinitionID":7,"SkillLevel":1,"SkillDescription":"Shields the team for one turn."}])");
        d.definitions("GoodsDefinition", R"([{"GoodsID":31,"GoodsType":11,"GoodsName":"Remould Stone","GoodsIcon":"goods_1.png","GoodsEffect":8}])");
        d.definitions("SubGoodsDefinition", R"([{"SubGoodsDefinitionID":40,"SubGoodsName":"Honey Cake","SubGoodsType":22,"Effect":10,
          "SmallIcon":"subgoods_1.png","Description":"A sweet bun that gives a hero back ten stamina."}])");
        d.definitions("TNPriceDefinition", R"([{"UIType":5,"CurrencyType":2,"UnitPrice":2000,"PurchaseTimes":0}])");
        d.definitions("UpgradationDefinition", R"([{"UpgradationType":1,"StarNum":1,"Amount":5,"TotalNum":100},
          {"UpgradationType":1,"StarNum":2,"Amount":10,"TotalNum":200},{"UpgradationType":1,"StarNum":3,"Amount":20,"TotalNum":400},
          {"UpgradationType":2,"StarNum":2,"Amount":1,"TotalNum":2}])");
        d.definitions("ExpCardDefinition", R"([{"ExpCardDefinitionID":1,"ExpCardName":"Small Tome","SmallIcon":"expcard_1.png"}])");
        // The ids match the parameters of the cases: p2, f1 and r1 are the storage items and h1
        // the hero card, so each window finds what it is asked to show.
        d.userRecords(R"({"TNStorage":[{"TNStorageID":"p2","GoodsType":2,"GoodsID":12,"Amount":12},
                                       {"TNStorageID":"f1","GoodsType":22,"GoodsID":40,"Amount":3},
                                       {"TNStorageID":"r1","GoodsType":11,"GoodsID":31,"Amount":2}],
          "TNUserHeroCards":[
            {"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"Porperty":2,"Stars":3,"CardLevel":20,"TotalExp":900,"HP":800,
             "AttackPower":250,"RestoreHP":90,"DefensePower":140,"SkillDefinitionID":7,"SkillLevel":2,"HeroPower":1500,"Used":0},
            {"TNUserHeroCardsID":"h2","HeroDefinitionID":101,"Porperty":2,"Stars":1,"CardLevel":3,"TotalExp":20,
             "SkillDefinitionID":8,"SkillLevel":1,"Used":0}]})");
        // The resolve results live in a shared object and not in the user records, so they are
        // filled in by hand. It is cleared first, leaving exactly one chip, one skill card and one
        // experience card.
        CGuiHeroResolveData* pResolve = CGuiHeroResolveData::shared();
        pResolve->clearVector();
        pResolve->m_vecHeroChip.push_back({"p2", 2, 12, 35});
        pResolve->m_vecNewSkillCards.push_back({"k1", 7, 2});
        pResolve->m_vecExpNewCard.push_back({"e1", 1, 1100});
        cc_params params;
        for (const std::string& p : c.params) {
            // A first character that is a digit or a minus makes the parameter a number: "12" is
            // passed as 12, while "p2" and "h1" stay texts. An id that began with a digit would be
            // turned into a number too. The cast is needed because isdigit is undefined for
            // negative char values.
            if (!p.empty() && (std::isdigit(static_cast<unsigned char>(p[0])) || p[0] == '-')) params.push_back(std::atoi(p.c_str()));
            else params.push_back(p);
        }
        // The last argument is false for a window without parameters. A window that does not open
        // ends the whole test, so the cases after it are not drawn.
        ASSERT_NE(nullptr, d.pushWindow(c.eId, params, !c.params.empty()));
        // Several frames, so that work spread over frames can show in the picture.
        d.step(12);
        ASSERT_TRUE(d.keepScreenshot(c.szFile));
        EXPECT_TRUE(d.looksDrawn());
        // The shared object outlives the driver, so it is dropped before the next case.
        CGuiHeroResolveData::purgeShared();
    }
}

}  // namespace
