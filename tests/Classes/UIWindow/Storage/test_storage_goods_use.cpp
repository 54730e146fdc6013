// Window 50: selling a gold dragon or eating a food one piece a press over the stand-in server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/TNConstData.h"
#include "UIWindow/Storage/GuiStorageGoodsUse.h"
#include "storage_windows_env.h"

namespace storagetest {
namespace {

class GoodsUseTest : public StorageWindowsTest
{
protected:
    GoodsUseTest()
    {
        records(R"("TNStorage":[{"TNStorageID":"f1","GoodsType":22,"GoodsID":40,"Amount":2},
                                {"TNStorageID":"g1","GoodsType":21,"GoodsID":3,"Amount":1}])");
        d.fetch(E_UIWND_Storage);
        d.fetch(E_UIWND_MainScene_V2);
    }
    CGuiStorageGoodsUse* open(const char* szKey)
    {
        cc_params params;
        params.push_back(4);
        params.push_back(szKey);
        return dynamic_cast<CGuiStorageGoodsUse*>(d.pushWindow(E_UIWND_StorageGoodsUse, params));
    }
    void press(CGuiStorageGoodsUse* w)
    {
        d.fire(w, "Button_Type");
        ASSERT_TRUE(d.pump());
        d.step(2);
    }
    // The events to the hub and the storage window, in arrival order, as "17:3" and so on.
    std::vector<std::string> events()
    {
        std::vector<std::string> out;
        for (const auto& e : d.eventsDelivered())
            if (e.first == E_UIWND_MainScene_V2 || e.first == E_UIWND_Storage)
                out.push_back(std::to_string(e.first) + ":" + std::to_string(e.second));
        return out;
    }
};

TEST_F(GoodsUseTest, FoodIsUsedAndAGoldDragonSoldWithTheirOwnLabelAndFrame)
{
    struct Case
    {
        const char* key;
        const char* label;
        std::string frame;
        const char* name;
        const char* amount;
    } cases[] = {
        {"f1", "text_use.png", "littlecard_frame_goods.png", "Honey Cake", "2"},
        {"g1", "Text_Sell.png", CTNConstData::getCardFrame_SmallHero(SL_Star3), "Gold Dragon", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CGuiStorageGoodsUse* w = open(c.key);
        ASSERT_TRUE(w);
        EXPECT_EQ(d.image(w, "Textrue_Btn_Name"), c.label);
        EXPECT_EQ(d.image(w, "Textrue_Icon_Frame"), c.frame);
        EXPECT_EQ(d.text(w, "Text_Prop_Name"), c.name);
        EXPECT_EQ(d.text(w, "Text_Prop_Num"), c.amount);
        EXPECT_EQ(d.notes(w, "NotePad_Des").size(), 1u);
        d.manager()->popUIWnd(E_UIWND_StorageGoodsUse);
        d.step(1);
    }
}

// Opened for no goods the window's button still says what it does, and cannot be pressed; opened
// for goods afterwards it can.
TEST_F(GoodsUseTest, WithoutGoodsTheButtonIsLabelledButDisabledUntilGoodsCome)
{
    auto* w = dynamic_cast<CGuiStorageGoodsUse*>(d.pushWindow(E_UIWND_StorageGoodsUse, cc_params(), false));
    ASSERT_NE(nullptr, w);
    EXPECT_FALSE(d.enabled(w, "Button_Type"));
    EXPECT_EQ(d.image(w, "Textrue_Btn_Name"), "text_use.png");
    d.manager()->popUIWnd(E_UIWND_StorageGoodsUse);
    d.step(2);
    w = open("f1");
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(d.enabled(w, "Button_Type"));
}

// The server's player had 40 stamina at 2026-01-01 01:00: by the server's clock it has long
// recovered to its total of 60, and each food adds its 10 to that.
TEST_F(GoodsUseTest, EachPressUsesOnePieceUntilTheLastClosesTheWindow)
{
    CGuiStorageGoodsUse* w = open("f1");
    ASSERT_TRUE(w);
    press(w);
    EXPECT_EQ(lastParam("sellGoods"), R"({"TNUserID":"10001","PrimaryID":"f1","GoodsType":22,"Amount":1})");
    EXPECT_EQ(d.text(w, "Text_Prop_Num"), "1");
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower, 70);
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 5000);
    EXPECT_EQ(events(), (std::vector<std::string>{"17:3", "17:2", "17:1", "45:1"}));
    ASSERT_EQ(d.eventsTo(E_UIWND_Storage).size(), 1u);
    EXPECT_TRUE(d.isOpen(E_UIWND_StorageGoodsUse));

    // Held, so that the closed window can still be read.
    CUIWindowHold hold(w);
    press(w);
    EXPECT_EQ(d.text(w, "Text_Prop_Num"), "0");
    EXPECT_FALSE(d.enabled(w, "Button_Type"));
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nPhysicalPower, 80);
    EXPECT_EQ(events(), (std::vector<std::string>{"17:3", "17:2", "17:1", "45:1", "17:3", "17:2", "17:1", "45:2"}));
    EXPECT_FALSE(d.isOpen(E_UIWND_StorageGoodsUse));
    EXPECT_EQ(CUserData::shared()->getSCTNStorage("f1"), nullptr);
    EXPECT_EQ(d.effects("sfxBtnCommon01") + d.effects("sfxBtnCommon02"), 0) << "no button of this window plays a sound";
}

TEST_F(GoodsUseTest, ARefusedSaleClosesTheWindowAndChangesNothing)
{
    d.serverFixture("sellGoods", R"({"code":3,"errMsg":"not for sale","info":{}})");
    CGuiStorageGoodsUse* w = open("g1");
    ASSERT_TRUE(w);
    press(w);
    EXPECT_FALSE(d.isOpen(E_UIWND_StorageGoodsUse));
    EXPECT_EQ(promptTexts(), std::vector<std::string>{"not for sale"});
    ASSERT_NE(CUserData::shared()->getSCTNStorage("g1"), nullptr);
    EXPECT_EQ(CUserData::shared()->getSCTNStorage("g1")->Amount, 1);
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 5000);
    EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace storagetest
