/*
 * These helpers put a known player on both the test server and the device, then walk that player
 * through the windows that charge. Server data is edited as JSON and installed as fixtures first;
 * readAsLoginDoes then sends the real requests and parses the replies into the shared data
 * singletons, so both sides agree before a window opens. The window helpers tap through the driver
 * and step it so that the next window can appear. Setup failures are reported through gtest, and
 * callers of the void helpers have to check for fatal ones themselves.
 */
#include "Players.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "CatchUp.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetLocalPool.h"
#include "ReplySaves.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/LotteryCahedateAcess.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "modules/device/KVDevice.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_Text.h"

using namespace windowkit;

namespace playertrips {

namespace {

std::string compactJson(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

}  // namespace

const char* const kNewAccount = "new";

// Works on a parsed copy of the sample users, and nothing reaches the server until the fixture is
// installed. It returns nothing because gtest's ASSERT macros need a void function.
void wealthyPlayer(WindowDriver& d, const std::string& strExtraPrices, const PlayerFigures& figures)
{
    rapidjson::Document users;
    users.Parse(serverData("users").c_str());
    ASSERT_TRUE(users.IsArray());
    for (rapidjson::Value& user : users.GetArray()) {
        if (std::string(user["TNUserID"].GetString()) != kUserId) continue;
        rapidjson::Value& info = user["UserInfo"];
        info["Level"] = 40;
        info["VIPLevel"] = 2;
        info["AntsCurrency"] = figures.nDiamonds;
        info["GameCurrency"] = figures.nGold;
        // RapidJSON's operator[] must not be used on an absent member, so a missing MoveDuration
        // is added rather than assigned. Zero is a real value here; only a negative one leaves the
        // sample's.
        if (figures.nMoveDuration >= 0) {
            if (info.HasMember("MoveDuration"))
                info["MoveDuration"] = figures.nMoveDuration;
            else
                info.AddMember("MoveDuration", figures.nMoveDuration, users.GetAllocator());
        }
        // A remould item that gives a hero another skill; before the amounts, so a case may change
        // its count.
        rapidjson::Value remould(rapidjson::kObjectType);
        remould.AddMember("TNStorageID", "1506", users.GetAllocator());
        remould.AddMember("GoodsType", 11, users.GetAllocator());
        remould.AddMember("GoodsID", 1101, users.GetAllocator());
        remould.AddMember("Amount", 2, users.GetAllocator());
        // PushBack moves the value into the array and leaves remould null, so its members must all
        // be added before this.
        user["UserData"]["TNStorage"].PushBack(remould, users.GetAllocator());
        // A record is matched by the text of its key, and a key that matches none changes nothing.
        // For example {"TNStorage", "TNStorageID", "1506", 5} turns the remould item's 2 into 5.
        for (const PlayerFigures::Amount& amount : figures.amounts) {
            for (rapidjson::Value& record : user["UserData"][amount.strSection.c_str()].GetArray())
                if (amount.strKey == record[amount.strKeyMember.c_str()].GetString())
                    record[amount.strMember.c_str()] = amount.nAmount;
        }
        // Both places have to change: the card's Used flag and its membership in each team.
        for (const std::string& strHero : figures.freedHeroes) {
            for (rapidjson::Value& card : user["UserData"]["TNUserHeroCards"].GetArray())
                if (strHero == card["TNUserHeroCardsID"].GetString()) card["Used"] = 0;
            for (rapidjson::Value& team : user["UserData"]["UserCardTeam"].GetArray()) {
                rapidjson::Value& members = team["CardTeamMember"];
                for (rapidjson::Value* it = members.Begin(); it != members.End();) {
                    if (strHero == (*it)["TNUserHeroCardsID"].GetString())
                        it = members.Erase(it);
                    else
                        ++it;
                }
            }
        }
        // Ten of each symbol an equipment level asks for.
        rapidjson::Value& symbols = user["UserData"]["TNUserSymbol"];
        // SetArray empties the sample's own stacks, leaving exactly the keys s1 to s6 for symbols
        // 1 to 6.
        symbols.SetArray();
        for (int n = 1; n <= 6; ++n) {
            rapidjson::Value stack(rapidjson::kObjectType);
            // The key is built from a temporary string, so it is copied with the allocator; a
            // plain reference would dangle.
            stack.AddMember("TNUserSymbolID", rapidjson::Value(("s" + std::to_string(n)).c_str(), users.GetAllocator()),
                            users.GetAllocator());
            stack.AddMember("SymbolDefinitionID", n, users.GetAllocator());
            stack.AddMember("Amount", 10, users.GetAllocator());
            symbols.PushBack(stack, users.GetAllocator());
        }
    }
    d.serverFixture("users", compactJson(users));
    std::string strPriceTable;
    if (!strExtraPrices.empty()) {
        rapidjson::Document table;
        table.Parse(serverData("definitions/TNPriceDefinition").c_str());
        rapidjson::Document extra;
        extra.Parse(strExtraPrices.c_str());
        ASSERT_TRUE(extra.IsArray()) << strExtraPrices;
        // Each row is deep-copied into the table's allocator, since the extra document owns its
        // values and RapidJSON values must not mix allocators.
        for (rapidjson::Value& row : extra.GetArray())
            table["TNPriceDefinition"].PushBack(rapidjson::Value(row, table.GetAllocator()), table.GetAllocator());
        strPriceTable = compactJson(table);
        d.serverFixture("definitions/TNPriceDefinition", strPriceTable);
    }
    readAsLoginDoes(d, strPriceTable);
    // A fatal failure in a called function returns only from that function, so it is checked here
    // before the purse is compared.
    if (::testing::Test::HasFatalFailure()) return;
    // Proves that the edited diamonds and gold travelled from the fixture through the replies to
    // the device.
    ASSERT_EQ(std::make_pair(figures.nDiamonds, figures.nGold), devicePurse());
}

// The definitions are parsed first, then the profile, then the records. The first failing step
// ends the function, so callers check HasFatalFailure afterwards.
void readAsLoginDoes(WindowDriver& d, const std::string& strPriceTable)
{
    for (const ns_DefinitionData::SC_DefinitionDataFileDB& entry : ns_DefinitionData::sDefinitionDataFileDB) {
        std::string strText = serverData(std::string("definitions/") + entry.szTblName);
        // The device must get the same appended price rows as the server, or the two would charge
        // and show different prices.
        if (std::string(entry.szTblName) == "TNPriceDefinition" && !strPriceTable.empty()) strText = strPriceTable;
        CNetLocalPool pool;
        ASSERT_TRUE(CDefinitionData::shared()->parseJson_DefinitionDataByType(entry.eTbl, strText.c_str()))
            << entry.szTblName;
    }
    const std::string strProfile = d.send(CUserInfo::shared()->getPostData_UserInfo());
    ASSERT_TRUE(CUserInfo::shared()->handleResponse_UserInfo(strProfile.c_str())) << strProfile.substr(0, 200);
    const std::string strRecords = d.send(CUserData::shared()->getPostData());
    ASSERT_EQ(1, CUserData::shared()->parseJsonData((void*)strRecords.c_str())) << strRecords.substr(0, 200);
}

// The sample player kUserId takes neither branch and keeps the driver's present sign-in; a new
// account or another sample player is signed in first. This returns a string, so it uses EXPECT
// with an early return in place of ASSERT.
std::string shippedPlayer(WindowDriver& d, const std::string& strWho)
{
    std::string strUserId = strWho;
    if (strWho == kNewAccount) {
        // Signed out, as a first start is: the device asks for an account of its own.
        CUserInfo::purgeShared();
        const std::string strReply = d.send(
            CGuiLoginData::shared()->getPostData_initializeUserByDeviceID(KelvoHelper::CKVDevice::getDeviceID()));
        // A reply that parses is not enough: the account source must also say new, so an existing
        // account handed back counts as a failure.
        const bool bMade = CGuiLoginData::shared()->handleResponse_InitUser(strReply.c_str()) &&
                           CUserInfo::shared()->m_eAccSource == eAccSource_New;
        // Copied by value, so the id and key survive the purge on the next line.
        const SC_RecAccount account = CGuiLoginData::shared()->getAccount();
        CGuiLoginData::purgeShared();
        EXPECT_TRUE(bMade) << "no new account: " << strReply.substr(0, 200);
        if (!bMade) return std::string();
        d.signInAs(account.m_strTNUserID, account.m_strUserNetKey);
        strUserId = account.m_strTNUserID;
    } else if (strWho != kUserId) {
        // The account's key as the sample user table gives it.
        rapidjson::Document users;
        users.Parse(serverData("users").c_str());
        std::string strKey;
        for (const rapidjson::Value& user : users.GetArray())
            if (strWho == user["TNUserID"].GetString()) strKey = user["EncryptionKey"].GetString();
        EXPECT_FALSE(strKey.empty()) << "no sample player " << strWho;
        // An id missing from the table leaves the key empty, and no sign-in is tried with it.
        if (strKey.empty()) return std::string();
        d.signInAs(strWho, strKey);
    }
    readAsLoginDoes(d);
    return ::testing::Test::HasFatalFailure() ? std::string() : strUserId;
}

void tapIfOpen(WindowDriver& d, E_UIWindowId eId, const char* szName)
{
    if (d.isOpen(eId)) d.tap(d.held(eId), szName);
}

void tapRow(WindowDriver& d, E_UIWindowId eId, const char* szList, int nRow, const char* szName)
{
    d.tapRow(d.held(eId), szList, nRow, szName);
}

void chooseSkillCards(WindowDriver& d)
{
    // A window that did not open is passed over without a failure here.
    if (!d.isOpen(E_UIWND_HeroSkillReplace)) return;
    // The own card is tapped first because the name read below is that of the chosen card.
    tapRow(d, E_UIWND_HeroSkillReplace, "List_PlayerSkillCard", 0, "Button_PlayerSkillCard");
    // The first target whose name is not the card's: the server refuses a card its own skill.
    CUIWindow* pWindow = d.held(E_UIWND_HeroSkillReplace);
    const std::string strCard = d.text(pWindow, "Text_SkillCardName");
    auto* pTargets = pWindow->getUINodeAs<KelvoUI::CUINode_List>("List_SkillCard");
    for (int nRow = 0; pTargets && nRow < d.listItems(pWindow, "List_SkillCard"); ++nRow) {
        KelvoUI::CUIInterface* pItem = pTargets->getItemByIndex(nRow);
        auto* pName = dynamic_cast<KelvoUI::CUINode_Text*>(pItem ? pItem->getUINodeByName("Text_SkillCardName") : nullptr);
        // Rows without a readable name are skipped along with those of the same skill; if no row
        // remains, the failure after the loop is recorded.
        if (!pName || !pName->getText() || strCard == pName->getText()) continue;
        tapRow(d, E_UIWND_HeroSkillReplace, "List_SkillCard", nRow, "Button_PlayerSkillCard");
        return;
    }
    ADD_FAILURE() << "no target other than " << strCard;
}

void confirmPrompt(WindowDriver& d)
{
    // One step lets a prompt raised by the previous tap open before it is looked for.
    d.step(1);
    tapIfOpen(d, E_UIWND_PromptHandle, "Button_Confirm");
}

void openCompose(WindowDriver& d, int nRow, const char* szKey, int nGoodsType, int nGoodsID)
{
    cc_params params = wndtest::params({nRow});
    // The window takes its arguments by position: row, key, goods type, goods id. The key is
    // wrapped in a std::string so that it is passed as text, not as a pointer.
    params.push_back(std::string(szKey));
    params.push_back(nGoodsType);
    params.push_back(nGoodsID);
    d.pushWindow(E_UIWND_StorageCompose, params);
}

void openStoreOffer(WindowDriver& d)
{
    // The list is parsed before the push so that the window finds its offers; index 2 counts from
    // zero.
    const std::string strList = d.send(CShopData::shared()->getPostData());
    CNetLocalPool pool;
    ASSERT_TRUE(CShopData::shared()->parseJsonData((void*)strList.c_str())) << strList.substr(0, 200);
    d.push(E_UIWND_StoreBuy, {2});
}

void openRename(WindowDriver& d)
{
    d.push(E_UIWND_PlayerInfo);
    // The rename window opens with a random name the server offers.
    d.tap(d.held(E_UIWND_PlayerInfo), "Button_ReplaceName");
    // The server's name is waited for before the text is replaced, so that its reply does not
    // overwrite the typed one.
    EXPECT_TRUE(d.pump());
    if (CUIWindow* p = d.held(E_UIWND_SystemPlayerName))
        p->getUINodeAs<KelvoUI::CUINode_Text>("Text_PlayerName")->setText("Quiet Heron");
}

void confirmRename(WindowDriver& d)
{
    // Two confirmations are needed: the rename window's button, then the prompt it raises.
    tapIfOpen(d, E_UIWND_SystemPlayerName, "Button_Confirm");
    confirmPrompt(d);
}

void openHeroUpgrade(WindowDriver& d)
{
    d.pushWindow(E_UIWND_HeroSelected, textParams("106"));
    tapIfOpen(d, E_UIWND_HeroSelected, "Button_Upgrade");
    d.step(2);
    CUIWindow* pWindow = d.held(E_UIWND_HeroUpgrade);
    auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>("List_ExpCard") : nullptr;
    KelvoUI::CUIInterface* pRow = pList ? pList->getItemByIndex(0) : nullptr;
    KelvoUI::CUINode* pSelect = pRow ? pRow->getUINodeByName("Button_Select") : nullptr;
    ASSERT_NE(nullptr, pSelect) << "the list's first row";
    // The tap goes to the middle of the button: a size of 80 by 40 gives the local point (40, 20),
    // which is then converted to world coordinates for the harness.
    const cocos2d::CCSize size = pSelect->CCNode::getContentSize();
    const cocos2d::CCPoint at = pSelect->convertToWorldSpace(cocos2d::ccp(size.width / 2, size.height / 2));
    d.harness().tap(at.x, at.y);
    d.step(1);
}

void drawsOnlyForDiamonds(WindowDriver& d)
{
    // Purged before the fixture is set, so no earlier lottery state survives into the case. Ten
    // draws cost nine single ones, 9 x 280 = 2520, which is more than the default 2,400 diamonds;
    // a single draw is affordable.
    purgeLottery();
    wealthyPlayer(d);
    d.serverFixture("getUserLotteryInfo",
                    R"({"code":1,"errMsg":"","info":{"Gold":{"SurplusTimes":0,"TotalFreeTimes":5,)"
                    R"("RemainingTime":1767232800,"OnceUnitPrice":10000,"TenUnitPrice":90000},)"
                    R"("Diamond":{"SurplusTimes":0,"TotalFreeTimes":1,"RemainingTime":1767312000,)"
                    R"("OnceUnitPrice":280,"TenUnitPrice":2520}}})");
}

cc_params textParams(const char* szKey)
{
    cc_params params;
    params.push_back(std::string(szKey));
    return params;
}

void openEquipment(WindowDriver& d, const char* szKey)
{
    // The selection is set before the push, so it is already in place when the detail window is
    // built.
    CGuiTeamEquipmentData::shared()->setSelectedEquipmentID(szKey);
    d.pushWindow(E_UIWND_TeamEquipmentDetail, textParams(szKey));
}

void purgeLottery()
{
    CGUILotteryManager::purgeLotteryManager();
    CGUILotteryModel::purgeSharedLotteryModel();
    CGuiLotteryEntryData::purgeShared();
    LotteryCahedateAcess::purgeShared();
}

int requestsOf(WindowDriver& d, const char* szMethod)
{
    int n = 0;
    // The whole name must match, and repeats count: a method sent twice gives 2, which is how a
    // double payment shows.
    for (const std::string& method : d.methods()) n += method == szMethod ? 1 : 0;
    return n;
}

}  // namespace playertrips
