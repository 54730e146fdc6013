/*
 * Sets up the player, skills, VIP benefits and prices for the skill replacement and hero resolve
 * tests, and reads back what they leave behind. The constructor drops both shared data objects
 * before loading anything, and the destructor drops them again once network work has settled. In
 * between, a test loads its card stacks, may swap a server reply, and then checks database rows,
 * sent parameters or prompts.
 */
#include "resolve_test_env.h"

#include <fstream>
#include <sstream>

#include "UIWindow/HeroResolve/GuiHeroResolveData.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplaceData.h"
#include "base_inc/KVDBConfig.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace resolvetest {

ResolveTest::ResolveTest()
{
    CGuiHeroSkillReplaceData::purgeShared();
    CGuiHeroResolveData::purgeShared();
    d.player("\"VIPLevel\":2,\"AntsCurrency\":100,\"GameCurrency\":5000");
    // The server knows the same skills: it refuses a replacement into one it lacks.
    const char* const szSkills = R"([
      {"SkillDefinitionID":1,"SkillName":"Ember Lance","SkillCategory":1,"SkillIcon":"skill_1.png","SkillDescription":"Burns a row."},
      {"SkillDefinitionID":2,"SkillName":"Dewfall","SkillCategory":2,"SkillIcon":"skill_2.png","SkillDescription":"Heals."},
      {"SkillDefinitionID":5,"SkillName":"Stone Wall","SkillCategory":1,"SkillIcon":"skill_16.png","SkillDescription":"Shields the team."},
      {"SkillDefinitionID":6,"SkillName":"Gale","SkillCategory":1,"SkillIcon":"skill_17.png","SkillDescription":"Shifts pearls."}])";
    d.definitions("SkillDefinition", szSkills);
    // The device takes the bare array, while the server's fixture wraps the same rows in an object
    // under the table's name.
    d.serverFixture("definitions/SkillDefinition", std::string("{\"SkillDefinition\":") + szSkills + "}");
    d.definitions("VIPBenefitDefinition", R"([
      {"VIPLevel":2,"BenefitType":13,"BenefitAmount":3},{"VIPLevel":2,"BenefitType":21,"BenefitAmount":40}])");
    d.definitions("TNPriceDefinition", R"([
      {"UIType":13,"CurrencyType":1,"UnitPrice":10,"PurchaseTimes":1},
      {"UIType":13,"CurrencyType":2,"UnitPrice":500,"PurchaseTimes":2}])");
}

ResolveTest::~ResolveTest()
{
    // A request may still be running when a test ends. The worker is waited for and two steps are
    // run before the purge, so that a late reply is handled while the shared objects still exist.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    d.step(2);
    CGuiHeroSkillReplaceData::purgeShared();
    CGuiHeroResolveData::purgeShared();
}

void ResolveTest::stacks(const std::string& strStacks, int nUsedToday)
{
    std::string strOps;
    // The clock stands at the first hours of 2026-01-01, whose game day began the day before.
    if (nUsedToday >= 0)
        strOps = R"(,"TNUserOperationRec":[{"TNUserOperationRecID":"op13","OperationType":13,"OperationTime":"2025-12-31 20:00:00","Amount":)" +
                 std::to_string(nUsedToday) + "}]";
    d.userRecords(R"({"TNUserSkillCards":)" + strStacks + strOps + "}");
}

std::string ResolveTest::rows(int nTable)
{
    SC_JsonRecord result;
    std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) + " ORDER BY 1;";
    // A failed query gives "<fail>", which cannot be mistaken for the empty string of an empty
    // table.
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        // The bar also follows the last cell, as in "e1|1|7|". A search for "h1|" therefore does
        // not match the key h10.
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

bool ResolveTest::exec(const std::string& strSql)
{
    return CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, strSql.c_str(), nullptr, nullptr, NULL);
}

std::string ResolveTest::lastParam(const std::string& strMethod)
{
    std::vector<gameserver::LogEntry> log = d.requests();
    // Walks from the newest entry back, so earlier requests of the same method are passed over.
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->method == strMethod) return it->paramText;
    return "<none>";
}

void ResolveTest::useVariant(const std::string& strVariant, const std::string& strMethod)
{
    // Variant "resolve-refused" with "decomposeHero" reads
    // variants/resolve-refused/decomposeHero.json below the data folder. The folder macro must end
    // in a slash, as none is added.
    std::ifstream in(std::string(TARNELS_SERVER_DATA) + (strVariant.empty() ? "" : "variants/" + strVariant + "/") + strMethod + ".json");
    std::stringstream text;
    text << in.rdbuf();
    // An unreadable file gives empty text and is caught here. ASSERT leaves only this helper: the
    // calling test goes on with the previous reply.
    ASSERT_FALSE(text.str().empty()) << strVariant;
    d.serverFixture(strMethod, text.str());
}

std::string ResolveTest::lastPrompt()
{
    std::vector<windowkit::Prompt> prompts = d.prompts();
    return prompts.empty() ? "<none>" : prompts.back().text;
}

}  // namespace resolvetest
