// The profile request class against the stand-in server: the bodies it builds, the replies it
// reads and what it keeps.

#include "profile_test_env.h"

#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/LocalAccount/LocalAccountSql.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"

using namespace profiletest;

namespace {

// Drives the request class without windows. A test builds a body, sends it through exchange, and
// hands the reply text to the matching parse method; the results are then read from the getters.
class ProfileRequests : public ProfileTest
{
protected:
    // One shared object keeps the name, photo, currencies and error text between calls, so the
    // order of calls inside a test matters.
    CGuiPlayerAllData* data() { return CGuiPlayerAllData::shared(); }
    // The reply of the body, as the engine hands it to a handler.
    std::string exchange(const std::string& strBody) { return d.send(strBody); }
    // The parse methods take a void pointer to writable text. The pointer leads into the caller's
    // string, which must therefore be a named variable that lives through the parse. Empty text
    // becomes null, which is how the damaged-reply test covers a null reply.
    static void* reply(std::string& strText) { return strText.empty() ? nullptr : &strText[0]; }
    // The account table's rows as read back from the device store.
    static std::map<std::string, SC_RecAccount> storedAccounts()
    {
        // Goes through the table loader instead of the login data in memory, so a row counts only
        // if it was really stored. The map is keyed by user id.
        std::map<std::string, SC_RecAccount> accounts;
        EXPECT_TRUE(CLocalAccountSql::loadTable(KelvoDB::TblLocalAccount_Account, accounts));
        return accounts;
    }
};

}  // namespace

TEST_F(ProfileRequests, TheRenameSendsTheRandomNameUnchangedAndNothingOver32Bytes)
{
    // The name a random-name reply carries lands in the same field that the rename bodies below
    // overwrite.
    std::string random = exchange(data()->getRandomUserNameInfoPostData());
    EXPECT_EQ("{}", lastParam("getUserNameInfo"));
    ASSERT_EQ(1, data()->parseHandleRandomUserNameJsonData(reply(random)));
    EXPECT_EQ("沈青岚", data()->getName());

    // Exactly 32 bytes still goes out; the next string, at 33, does not.
    const std::string kThirtyTwo(32, 'q');
    std::string kEleven;
    for (int i = 0; i < 11; ++i) kEleven += "\xE5\x90\x8D";  // three bytes each: 33
    struct Case
    {
        std::string name;
        const char* param;  // as logged by the server
        std::string fieldAfter;
    };
    // The order matters: the third name is too long, so the body carries only the user id and the
    // field keeps the 32 letters of the second case. The last case shows that quotes and an
    // apostrophe arrive unchanged.
    const Case cases[] = {
        {"Brisk Otter", R"({"TNUserID":"10001","UserName":"Brisk Otter"})", "Brisk Otter"},
        {kThirtyTwo, R"({"TNUserID":"10001","UserName":"qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq"})", kThirtyTwo},
        {kEleven, R"({"TNUserID":"10001"})", kThirtyTwo},
        {"O'Neil \"the\" Bold", R"({"TNUserID":"10001","UserName":"O'Neil \"the\" Bold"})", "O'Neil \"the\" Bold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is thrown away unparsed, so getName shows what the builder itself stored.
        exchange(data()->getUpdateUserNamePostData(c.name));
        EXPECT_EQ(c.param, lastParam("updateUserName"));
        EXPECT_EQ(c.fieldAfter, data()->getName());
    }
}

// The builder stores the photo name as it makes the body; the reply only has to parse as a
// success.
TEST_F(ProfileRequests, ThePortraitIsRememberedAndStoredByTheServer)
{
    std::string text = exchange(data()->getUpdateUserPhotoPostData("hero_s_2.png"));
    EXPECT_EQ(R"({"TNUserID":"10001","UserPhoto":"hero_s_2.png"})", lastParam("updateUserPhoto"));
    EXPECT_EQ(1, data()->parseUpHandleJsonData(reply(text)));
    EXPECT_EQ("hero_s_2.png", data()->getPhoto());
}

// The rename reply's currencies: a missing one is not taken as zero.
TEST_F(ProfileRequests, ARenameReplyKeepsOnlyTheCurrenciesItCarries)
{
    // The local purse is set apart from the server's on purpose. A balance worked out locally
    // would be 200 less 60, or 140, while the reply gives 25.
    d.player("\"AntsCurrency\":200");
    std::string full = exchange(data()->getUpdateUserNamePostData("Quiet Heron"));
    ASSERT_EQ(1, data()->parseHandleUpdateUserNamePostData(reply(full))) << full;
    EXPECT_EQ("Quiet Heron", data()->getServerName());
    EXPECT_TRUE(data()->hasAntsCurrency());
    EXPECT_TRUE(data()->hasGameCurrency());
    EXPECT_EQ(25, data()->getAntsCurrency());  // the server's own purse: 85 less 60
    EXPECT_EQ(15400, data()->getGameCurrency());

    useVariant("profile-rename-no-currency", "updateUserName");
    std::string bare = exchange(data()->getUpdateUserNamePostData("Amber Lynx"));
    ASSERT_EQ(1, data()->parseHandleUpdateUserNamePostData(reply(bare))) << bare;
    // The first exchange set both flags on this same object, so they have to be cleared for each
    // rename and not only set.
    EXPECT_FALSE(data()->hasAntsCurrency());
    EXPECT_FALSE(data()->hasGameCurrency());
    EXPECT_EQ("Amber Lynx", data()->getServerName());

    // Accepted without "info": a success with both currencies unknown and the name sent kept.
    data()->getUpdateUserNamePostData("Quiet Heron");
    // Written by hand and parsed directly. The body built just before it is not sent; it only puts
    // the name in the field and starts a new exchange.
    std::string noInfo = R"({"code":1,"errMsg":""})";
    ASSERT_EQ(1, data()->parseHandleUpdateUserNamePostData(reply(noInfo)));
    EXPECT_FALSE(data()->hasAntsCurrency());
    EXPECT_FALSE(data()->hasGameCurrency());
    EXPECT_EQ("Quiet Heron", data()->getName());
    EXPECT_EQ("", data()->getErrMsg());
}

// Refusals keep their message; a new body forgets the last one, so a bare refusal shows none.
TEST_F(ProfileRequests, ErrorTextsBelongToTheirOwnExchange)
{
    // Pairs each builder with the parser for its reply, so one loop can cover all four requests.
    // The lambdas capture nothing, which lets them be held as plain function pointers.
    struct Case
    {
        const char* method;
        std::string (*build)(CGuiPlayerAllData*);
        int (CGuiPlayerAllData::*parse)(void*);
        const char* message;
    };
    const Case cases[] = {
        {"updateUserPhoto", [](CGuiPlayerAllData* p) { return p->getUpdateUserPhotoPostData("hero_s_1.png"); },
         &CGuiPlayerAllData::parseUpHandleJsonData, "你还没有这个头像"},
        {"getUserNameInfo", [](CGuiPlayerAllData* p) { return p->getRandomUserNameInfoPostData(); },
         &CGuiPlayerAllData::parseHandleRandomUserNameJsonData, "暂时没有可用的名字，请稍后再试"},
        {"updateUserName", [](CGuiPlayerAllData* p) { return p->getUpdateUserNamePostData("Zed"); },
         &CGuiPlayerAllData::parseHandleUpdateUserNamePostData, "该名字已被使用"},
        {"userAccountBinding", [](CGuiPlayerAllData* p) { return p->getRegisterPostData("zed", "pw"); },
         &CGuiPlayerAllData::parseRegisterPostData, "该账号已被绑定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        useVariant("profile-refused", c.method);
        // The build has to come before the parse in both passes, since it is the build that clears
        // the old error text.
        std::string refused = exchange(c.build(data()));
        EXPECT_EQ(0, (data()->*c.parse)(reply(refused)));
        EXPECT_EQ(c.message, data()->getErrMsg());
        EXPECT_EQ(1, d.logLines(std::string("Error UIWindow!!!(") + c.message + ")"));

        useVariant("profile-refused-bare", c.method);
        std::string bare = exchange(c.build(data()));
        EXPECT_EQ(0, (data()->*c.parse)(reply(bare)));
        // The refusal with a message ran just before on the same object, so an empty text shows
        // that nothing of it was carried over.
        EXPECT_EQ("", data()->getErrMsg());
    }
    // Four methods refused twice each make 8 lines, so a refusal without a message is logged too.
    EXPECT_GE(d.logLines("Error UIWindow!!!"), 8);
    // Damaged replies fail and keep the fields; code 1 without "info" is a success that keeps them.
    data()->getRandomUserNameInfoPostData();
    // An empty reply, text that is no JSON, and a code given as the string "1" instead of a
    // number. The last one carries the name X, which must not be taken.
    for (const char* szText : {"", "not json", R"({"code":"1","info":{"UserName":"X"}})"}) {
        // Copied because reply needs a writable string.
        std::string text = szText;
        EXPECT_EQ(0, data()->parseHandleRandomUserNameJsonData(reply(text))) << szText;
    }
    std::string noInfo = R"({"code":1,"errMsg":""})";
    EXPECT_EQ(1, data()->parseHandleRandomUserNameJsonData(reply(noInfo)));
    EXPECT_EQ(1, data()->parseRegisterPostData(reply(noInfo)));
    // Zed was stored by the rename case in the table; it has outlasted the binding refusals, the
    // damaged replies and the success without info.
    EXPECT_EQ("Zed", data()->getName());
}

// A binding with both texts is remembered, quotes and all; with one missing nothing is saved.
TEST_F(ProfileRequests, ABindingReplyWithBothTextsSavesTheAccount)
{
    // A reference into the shared login data. Name and digest are emptied, so whatever is stored
    // later can only have come from the binding.
    SC_RecAccount& account = CGuiLoginData::shared()->getAccount();
    account.m_strTNUserID = windowkit::kUserId;
    account.m_strUserNetKey = windowkit::kUserKey;
    account.m_strLoginTime = "2026-01-01 08:00:00";
    account.m_strAccountName.clear();
    account.m_strPwdMD5.clear();

    useVariant("profile-binding-half", "userAccountBinding");
    std::string half = exchange(data()->getRegisterPostData("O'Neil", "se'cret"));
    // The half reply still counts as a success; what it lacks shows only in the account table,
    // which gets no row.
    EXPECT_EQ(1, data()->parseRegisterPostData(reply(half))) << half;
    EXPECT_EQ(0u, storedAccounts().count(windowkit::kUserId));

    d.serverFixture("userAccountBinding", R"({"code": 1, "info": {}, "errMsg": ""})");
    std::string whole = exchange(data()->getRegisterPostData("O'Neil", "se'cret"));
    EXPECT_EQ(R"({"TNUserID":"10001","UserAccount":"O'Neil","Password":"se'cret"})", lastParam("userAccountBinding"));
    EXPECT_EQ(1, data()->parseRegisterPostData(reply(whole))) << whole;
    const std::map<std::string, SC_RecAccount> accounts = storedAccounts();
    ASSERT_EQ(1u, accounts.count(windowkit::kUserId));
    // An apostrophe ends a plain SQL string, so reading the name back whole shows it was written
    // correctly.
    EXPECT_EQ("O'Neil", accounts.at(windowkit::kUserId).m_strAccountName);
    EXPECT_EQ("D413D8ED1D65731E0921B1920023D52E", accounts.at(windowkit::kUserId).m_strPwdMD5);  // the server's digest
    // The account set above lives in shared objects, which would otherwise carry it into later
    // tests in the same process.
    CGuiLoginData::purgeShared();
    CLocalAccount::purgeShared();
}
