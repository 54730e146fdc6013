// The definition store against the stand-in game server: the first and later starts of the login
// loader's definition stage, the update replies, the envelope and damaged local copies.

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "definition_store_test.h"
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileAccess.h"
#include "local/KVFileCommit.h"
#include "modules/json/KVJsonEngine.h"

using namespace KelvoDB;
using namespace defstoretest;
using gameserver::GameServer;
using gameserver::LogEntry;

namespace {

// The table that most cases change, empty or leave out. Loops also compare a table number with it:
// in a download that lacks it, the numbers below it are saved and it and the numbers above are
// not.
const E_TblDefinitionData kGUTips = TblDefinitionData_GUTips;

// Gives the request names in the order the server logged them, so one comparison covers the number
// of requests as well as their order.
std::vector<std::string> methodsLogged()
{
    std::vector<std::string> methods;
    for (const LogEntry& e : GameServer::shared().log()) methods.push_back(e.method);
    return methods;
}

// Adds nothing to the base fixture; TEST_F takes the suite name from the class it is given.
class DefinitionStoreFlow : public DefinitionStoreTest
{
};

}  // namespace

TEST_F(DefinitionStoreFlow, FirstStartDownloadsAndSavesEveryTable)
{
    // With no local files the load must fail; this failure is what makes the loader choose the
    // full download.
    EXPECT_FALSE(store()->loadLocalJsonData());
    // Each of the 42 empty tables adds the digit 0, so the joined text must be 42 zeros. A table
    // that held records would put another digit in its place, and the failure text would show
    // roughly where.
    EXPECT_EQ(std::string(42, '0'), [&] {
        std::string sizes;
        for (int t = 0; t < 42; ++t) sizes += std::to_string(tableSize(*store(), (E_TblDefinitionData)t));
        return sizes;
    }());

    firstStart();
    std::vector<LogEntry> log = GameServer::shared().log();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("getDefinitionDataInfo", log[0].method);
    // The full download takes no parameters, unlike the update request, which carries a version.
    EXPECT_EQ("", log[0].paramText);
    EXPECT_EQ(1, log[0].signOk);

    for (int t = 0; t < 42; ++t) {
        E_TblDefinitionData eTbl = (E_TblDefinitionData)t;
        SCOPED_TRACE(tableName(eTbl));
        std::string expected = sampleText(eTbl);
        ASSERT_FALSE(expected.empty());
        // Compares the file's content with the sample text in the store's own compact form, so
        // spacing in the sample does not matter.
        EXPECT_EQ(expected, localText(eTbl));
        EXPECT_GT(tableSize(*store(), eTbl), 0u);
    }
    // A full download stores no version.
    int version = -1;
    // The lookup fails and leaves its output alone, so the -1 set beforehand must survive.
    EXPECT_FALSE(cachedVersion(&version));
    EXPECT_EQ(-1, version);
}

TEST_F(DefinitionStoreFlow, LaterStartsAskOnlyForTheChanges)
{
    firstStart();
    // Taken from the downloaded tables, to be compared with the same tables read back from the
    // files after the restart.
    const std::string firstTables = storeDump(*store());

    // Second start: the local copies, then the changes since version 0, which are all tables.
    restart();
    // The local load succeeds here, so the loader sends the update request. No version is cached
    // yet, which makes the request ask from version 0.
    LoaderRun second = runLoader();
    ASSERT_TRUE(second.bLocal);
    EXPECT_EQ(firstTables, storeDump(*store()));
    ASSERT_TRUE(second.bHandled) << second.strReply;
    int version = -1;
    // Only now does a version exist: the handled update stores it, where the full download before
    // it did not.
    ASSERT_TRUE(cachedVersion(&version));
    EXPECT_EQ(4, version) << "the sample tables' version";

    // Third start: only the tips changed since version 4.
    ASSERT_TRUE(writeFixture("definitionVersions.json", R"({"DefinitionTableVersion": 5, "Tables": {"GUTips": 5}})"));
    // The message holds escaped quotes, so the new record also checks that escaping survives the
    // way from the reply through memory to the file.
    ASSERT_TRUE(writeFixture("definitions/GUTips.json",
                             R"({"GUTips": [{"GUTipsID": 9, "UserLevel": 2, "Message": "New tip, with \"quotes\"."}]})"));
    ASSERT_TRUE(useFixtures());
    // Both are recorded after the second start, whose update covered all tables, so that what
    // differs later comes from the third start alone.
    std::vector<std::string> bytesBefore;
    std::vector<unsigned long> inodesBefore;
    for (int t = 0; t < 42; ++t) {
        bytesBefore.push_back(localBytes((E_TblDefinitionData)t));
        inodesBefore.push_back(localInode((E_TblDefinitionData)t));
    }
    restart();
    LoaderRun third = runLoader();
    ASSERT_TRUE(third.bLocal);
    ASSERT_TRUE(third.bHandled) << third.strReply;

    EXPECT_EQ((std::vector<std::string>{"getDefinitionDataInfo", "getDefinitionTableUpdateInfo",
                                        "getDefinitionTableUpdateInfo"}),
              methodsLogged());
    std::vector<LogEntry> log = GameServer::shared().log();
    // Entry 0 is the first start's full download. The second start had no cached version and sent
    // 0; the third sends the 4 that the second stored.
    EXPECT_EQ("{\"Version\":0}", log[1].paramText);
    EXPECT_EQ("{\"Version\":4}", log[2].paramText);

    // The dump shows the quotes unescaped, as the record holds them in memory, while the file
    // compared next must have them escaped again as JSON.
    EXPECT_EQ("{GUTipsID=9;UserLevel=2;Message=\"New tip, with \"quotes\".\";}", tableDump(*store(), kGUTips));
    EXPECT_EQ(R"({"GUTips":[{"GUTipsID":9,"UserLevel":2,"Message":"New tip, with \"quotes\"."}]})", localText(kGUTips));
    for (int t = 0; t < 42; ++t) {
        if (t == kGUTips) continue;
        SCOPED_TRACE(tableName((E_TblDefinitionData)t));
        EXPECT_EQ(bytesBefore[t], localBytes((E_TblDefinitionData)t));
        // Equal bytes could also come from rewriting the same content. An unchanged inode shows
        // that the file was not replaced by a new one.
        EXPECT_EQ(inodesBefore[t], localInode((E_TblDefinitionData)t));
    }
    // The changed table's file is a new one put in the old one's place, not the old file written
    // over.
    EXPECT_NE(inodesBefore[kGUTips], localInode(kGUTips));
    ASSERT_TRUE(cachedVersion(&version));
    EXPECT_EQ(5, version);
}

TEST_F(DefinitionStoreFlow, UpdateReplies)
{
    // One update reply and the state it must leave in the cache, in memory and in the instance
    // folder.
    struct Case {
        const char* name;
        const char* versions;   // definitionVersions.json
        const char* tmpl;       // getDefinitionTableUpdateInfo.json
        bool result;
        int version;            // cached afterwards (the start holds 1)
        const char* emptied;    // tables empty in memory afterwards
        bool instanceFolderCleared;
    };
    // The cached version starts at 1 and moves only when the handler succeeds: 7 without any
    // table, but still 1 when one table is null. For the folder, a flag of 1 or the text "false"
    // counts as set, while JSON false in both flags leaves it alone.
    const Case cases[] = {
        {"no DefinitionData", R"({"DefinitionTableVersion": 7})",
         R"({"code": 1, "info": {}, "omit": ["DefinitionData"]})", true, 7, "", false},
        {"an empty table", R"({"DefinitionTableVersion": 3})",
         R"({"code": 1, "info": {"DefinitionData": {"GUTips": []}}})", true, 3, "GUTips", false},
        {"the third changed table null",
         R"({"DefinitionTableVersion": 3, "Tables": {"TNWorldMap": 3, "TNInstanceScene": 3, "SkillDefinition": 3}})",
         R"({"code": 1, "info": {"DefinitionData": {"SkillDefinition": null}}})", false, 1, "", false},
        {"InstanceFlag false, ActInstanceFlag 1", R"({"DefinitionTableVersion": 2})",
         R"({"code": 1, "info": {"InstanceFlag": false, "ActInstanceFlag": 1}})", true, 2, "", true},
        {"InstanceFlag as the text false", R"({"DefinitionTableVersion": 2})",
         R"({"code": 1, "info": {"InstanceFlag": "false"}})", true, 2, "", true},
        {"both flags false", R"({"DefinitionTableVersion": 2})",
         R"({"code": 1, "info": {"InstanceFlag": false, "ActInstanceFlag": false}})", true, 2, "", false},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A sub-folder for each case, such as case3/, keeps one case's fixtures from reaching the
        // next.
        const std::string sub = "case" + std::to_string(++nCase) + "/";
        // Every case starts from complete local copies at version 1, with new content on the
        // server for the first two tables.
        CDefinitionData::purgeShared();
        CCacheData::purgeShared();
        // The previous case left the server on its own fixtures, but firstStart needs the whole
        // sample set, so the folder is switched before it runs.
        ASSERT_TRUE(GameServer::shared().useFixtureFolder(""));
        // Local files left by the previous case could let the local load succeed, and the loader
        // would then send the update request instead of the full download that firstStart expects.
        ASSERT_TRUE(CKVDBConfig::clrDBPath(LDBT_DefinitionData, false));
        firstStart();
        // The full download stores no version, so it is set by hand. The value 1 lies below the
        // versions the cases announce (2, 3 and 7), so a stored update is told apart from a kept
        // version.
        ASSERT_TRUE(CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, 1));
        const std::string before = storeDump(*store());
        std::vector<std::string> textsBefore;
        for (int t = 0; t < 42; ++t) textsBefore.push_back(localText((E_TblDefinitionData)t));
        const std::string instanceFolder = CKVDBConfig::getDBPath(LDBT_InstanceData);
        // The temporary folder's write takes a path below its root, hence the root's length is cut
        // off the front. The planted file shows later whether the instance folder was cleared.
        ASSERT_TRUE(m_dir.write(instanceFolder.substr(m_dir.path().size()) + "TBL_InstanceData_101", "planted"));

        ASSERT_TRUE(writeFixture(sub + "definitionVersions.json", c.versions));
        ASSERT_TRUE(writeFixture(sub + "getDefinitionTableUpdateInfo.json", c.tmpl));
        // New content for table 0: exactly one record, so a replaced table can be told from the
        // sample by its size and its dump.
        ASSERT_TRUE(writeFixture(sub + "definitions/TNWorldMap.json",
                                 R"({"TNWorldMap": [{"TNWorldMapID": 77, "SceneIcon": "i", "SceneName": "n",)"
                                 R"( "LocationX": 1, "LocationY": 2}]})"));
        // Table 1 becomes empty, which is a valid change and not an error; the null table after it
        // must still be reached.
        ASSERT_TRUE(writeFixture(sub + "definitions/TNInstanceScene.json", R"({"TNInstanceScene": []})"));
        ASSERT_TRUE(useFixtures(sub));

        restart();
        LoaderRun run = runLoader();
        ASSERT_TRUE(run.bLocal);
        // The code is 1 even in the case that must fail, so the handler does run and its refusal
        // comes from the table data, not from the envelope.
        ASSERT_EQ(1, run.nCode) << run.strReply;
        EXPECT_EQ(c.result, run.bHandled) << run.strReply;
        int version = -1;
        ASSERT_TRUE(cachedVersion(&version));
        EXPECT_EQ(c.version, version);

        // The case is recognised by its name. Renaming it in the list without changing this text
        // would make the loop below expect the first two tables unchanged.
        const bool replacedFirstTwo = std::string(c.name) == "the third changed table null";
        for (int t = 0; t < 42; ++t) {
            E_TblDefinitionData eTbl = (E_TblDefinitionData)t;
            SCOPED_TRACE(tableName(eTbl));
            bool emptied = std::string(c.emptied) == tableName(eTbl);
            // Tables are applied in order and nothing is rolled back: when the third fails, tables
            // 0 and 1 keep their new content in memory and on disk, with 1 and 0 records.
            if (replacedFirstTwo && t < 2) {
                EXPECT_NE(textsBefore[t], localText(eTbl));
                EXPECT_EQ(t == 0 ? 1u : 0u, tableSize(*store(), eTbl));
            } else if (emptied) {
                EXPECT_EQ(0u, tableSize(*store(), eTbl));
            } else {
                EXPECT_EQ(textsBefore[t], localText(eTbl));
            }
        }
        if (std::string(c.emptied) == "GUTips") {
            // An empty table is still written as a file with an empty array; a missing file would
            // make the next local load fail.
            EXPECT_EQ("{\"GUTips\":[]}", localText(kGUTips));
        }
        if (replacedFirstTwo) {
            // The table that is no array is not read at all; the tables after it were not touched.
            EXPECT_NE(std::string::npos, before.find("SkillDefinition:" + tableDump(*store(), TblDefinitionData_SkillDefinition) + "\n"));
            EXPECT_EQ("{TNWorldMapID=77;SceneIcon=\"i\";SceneName=\"n\";LocationX=1;LocationY=2;}",
                      tableDump(*store(), TblDefinitionData_TNWorldMap));
        }
        // Cases that neither empty nor replace a table must leave the whole store as it was, not
        // just the files compared above.
        if (!c.emptied[0] && !replacedFirstTwo) {
            EXPECT_EQ(before, storeDump(*store()));
        }
        // The planted file must be gone exactly when the case clears the folder; the folder itself
        // must remain in both situations.
        EXPECT_EQ(c.instanceFolderCleared, !exists(instanceFolder + "TBL_InstanceData_101"));
        EXPECT_TRUE(exists(instanceFolder));

        // Whatever was written reads back on the next start.
        if (c.result) {
            restart();
            EXPECT_TRUE(store()->loadLocalJsonData());
        }
    }
}

TEST_F(DefinitionStoreFlow, EnvelopeOfBothReplies)
{
    // A reply both handlers must refuse, and what they log about it.
    struct Case {
        const char* reply;  // null for a null text
        const char* line;   // the log line after the method name; "" for none
    };
    // The code must be an integer: the text "1" and 1.0 are refused without a log line. Integer
    // codes other than 1 are logged: 0 gets just "!!!", others add the message in brackets, so -1
    // with the number 7 as message gives "!!!()". Code 1 with an info that is missing or no object
    // is refused silently.
    const Case cases[] = {
        {nullptr, ""},
        {"", ""},
        {"{\"code\":1,", ""},
        {R"({"code":"1","info":{}})", ""},
        {R"({"code":1.0,"info":{}})", ""},
        {R"({"code":0,"errMsg":"x"})", "!!!"},
        {R"({"code":5,"errMsg":"x"})", "!!!(x)"},
        {R"({"code":-1,"errMsg":7})", "!!!()"},
        {R"({"code":1,"info":[]})", ""},
        {R"({"code":1,"info":"x"})", ""},
        {R"({"code":1})", ""},
        {R"([1])", ""},
    };
    firstStart();
    // Full tables and a known version are in place first, so that a refused reply that still
    // changed something would show.
    ASSERT_TRUE(CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, 3));
    const std::string before = storeDump(*store());
    // Pass 0 checks the full download's handler and pass 1 the update's; both must treat the
    // envelope alike and differ only in the names they log.
    for (int update = 0; update < 2; ++update) {
        const std::string request = update ? "getDefinitionTableUpdateInfo" : "getDefinitionDataInfo";
        const std::string method = update ? "parseJsonData_UpdateInfo" : "parseJsonData";
        for (const Case& c : cases) {
            SCOPED_TRACE(request + " " + (c.reply ? c.reply : "null"));
            // Cleared for every reply, since the counts below cover the whole captured log.
            cocos2d::CCConsoleCapture::clear();
            // The handlers take a plain void pointer. The texts are string literals, so a handler
            // may read them but must not write into them.
            void* reply = const_cast<char*>(c.reply);
            EXPECT_FALSE(update ? store()->parseJsonData_UpdateInfo(reply) : store()->parseJsonData(reply));
            const std::string line = "CDefinitionData::" + method + ": Error " + request + c.line;
            if (c.line[0]) {
                ASSERT_EQ(1, logLinesWith("Error " + request));
                EXPECT_TRUE(logged(line));
                const std::string& last = cocos2d::CCConsoleCapture::logLines().back();
                // Compares only the end of the line, so a prefix put before it by the console does
                // not matter. The std::min keeps the subtraction from wrapping below zero when the
                // logged line is shorter than expected; the comparison then simply fails.
                EXPECT_EQ(line, last.substr(last.size() - std::min(last.size(), line.size())));
            } else {
                EXPECT_EQ(0, logLinesWith("Error " + request));
            }
            int version = -1;
            ASSERT_TRUE(cachedVersion(&version));
            EXPECT_EQ(3, version);
            EXPECT_EQ(before, storeDump(*store()));
        }
    }
}

TEST_F(DefinitionStoreFlow, ServerRefusalsReachNoHandler)
{
    // The fixture is a list of replies given out in turn: the first request gets code 5, the
    // second code 0.
    ASSERT_TRUE(writeFixture("getDefinitionDataInfo.json", R"([{"code": 5, "errMsg": "busy"}, {"code": 0}])"));
    ASSERT_TRUE(useFixtures());
    for (int i = 0; i < 2; ++i) {
        LoaderRun run = runLoader();
        // Nothing was saved by the first refusal, so the second round again fails to load locally
        // and asks for the full download.
        EXPECT_FALSE(run.bLocal);
        EXPECT_EQ(i ? 0 : 5, run.nCode);
        // False here because the loader did not call the handler at all; the direct call below
        // shows that the handler would refuse the reply as well.
        EXPECT_FALSE(run.bHandled);
        // The handler itself, as a caller that skipped the code check would reach it.
        cocos2d::CCConsoleCapture::clear();
        EXPECT_FALSE(store()->parseJsonData(const_cast<char*>(run.strReply.c_str())));
        EXPECT_TRUE(logged(i ? "Error getDefinitionDataInfo!!!" : "Error getDefinitionDataInfo!!!(busy)"));
    }
    EXPECT_FALSE(exists(localPath(TblDefinitionData_TNWorldMap)));
}

TEST_F(DefinitionStoreFlow, FullDownloadLackingATableStopsThere)
{
    // Planted so that the check at the end can show that a download which stops half way leaves
    // the cached version alone.
    ASSERT_TRUE(CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, 2));
    ASSERT_TRUE(writeFixture("getDefinitionDataInfo.json", R"({"code": 1, "info": {}, "omit": ["GUTips"]})"));
    ASSERT_TRUE(useFixtures());
    LoaderRun run = runLoader();
    // The envelope is good; the missing table is found only while the handler walks through the
    // tables.
    ASSERT_EQ(1, run.nCode);
    EXPECT_FALSE(run.bHandled);
    for (int t = 0; t < 42; ++t) {
        E_TblDefinitionData eTbl = (E_TblDefinitionData)t;
        SCOPED_TRACE(tableName(eTbl));
        // Each table is read and saved before the next one is looked at, so those ahead of the gap
        // are complete in memory and on disk. From the gap on, nothing is read or written, even
        // though the reply holds the later tables.
        if (t < kGUTips) {
            EXPECT_EQ(sampleText(eTbl), localText(eTbl));
            EXPECT_GT(tableSize(*store(), eTbl), 0u);
        } else {
            EXPECT_FALSE(exists(localPath(eTbl)));
            EXPECT_EQ(0u, tableSize(*store(), eTbl));
        }
    }
    int version = -1;
    ASSERT_TRUE(cachedVersion(&version));
    EXPECT_EQ(2, version);
}

TEST_F(DefinitionStoreFlow, DamagedLocalCopies)
{
    firstStart();
    const std::string complete = storeDump(*store());
    const E_TblDefinitionData kBead = TblDefinitionData_BeadDefinition;

    // A missing file: the tables before it are read again, the later ones keep what they held.
    ASSERT_EQ(0, unlink(localPath(kBead).c_str()));
    // One table before the missing file and one after it are emptied in memory. After the load,
    // the first must be filled again and the second still empty, which shows where reading
    // stopped.
    store()->clear_multimap(store()->m_mmTNWorldMap);
    store()->clear_multimap(store()->m_mmGUTips);
    EXPECT_FALSE(store()->loadLocalJsonData());
    EXPECT_GT(tableSize(*store(), TblDefinitionData_TNWorldMap), 0u);
    EXPECT_EQ(0u, tableSize(*store(), kGUTips));
    // This table was not emptied by hand, so its records show that a failed load does not clear
    // the store.
    EXPECT_GT(tableSize(*store(), TblDefinitionData_SubGoodsDefinition), 0u);
    // The loader then asks for the whole set, which repairs the copy.
    LoaderRun run = runLoader();
    EXPECT_FALSE(run.bLocal);
    EXPECT_EQ("getDefinitionDataInfo", run.strMethod);
    EXPECT_TRUE(run.bHandled);
    EXPECT_EQ(complete, storeDump(*store()));

    // Flipped bytes in a copy, at its start, middle and end.
    const std::string good = localBytes(TblDefinitionData_HeroDefinition);
    // Keeps the three positions below apart: with 9 bytes they would be 0, 4 and 8.
    ASSERT_GT(good.size(), 8u);
    for (size_t at : {(size_t)0, good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(at);
        std::string bad = good;
        // XOR with a value other than zero changes the byte whatever it was. Each round starts
        // from the good copy, so exactly one byte is wrong.
        bad[at] = (char)(bad[at] ^ 0x5A);
        ASSERT_TRUE(m_dir.write(localPath(TblDefinitionData_HeroDefinition).substr(m_dir.path().size()), bad));
        EXPECT_FALSE(store()->loadLocalJsonData());
    }
    // A copy that deciphers but is not a table.
    std::string notATable = "[1,2]";
    // Written through the data-file layer, so it reads back correctly and the failure has to come
    // from the table reader. The layer is handed a pointer to writable characters, hence the named
    // string.
    ASSERT_TRUE(KelvoDB::CKVFileAccess::writeFile(LDBT_DefinitionData, "TBL_HeroDefinition", &notATable[0],
                                                  (long)notATable.size()));
    EXPECT_FALSE(store()->loadLocalJsonData());
    // Neither the records held before nor anything from the bad text remains in this table.
    EXPECT_EQ(0u, tableSize(*store(), TblDefinitionData_HeroDefinition));
}

TEST_F(DefinitionStoreFlow, FailedWriteKeepsTheVersionAndTheNewTableInMemory)
{
    firstStart();
    // Version 1 is older than the server's 5, so the update request brings the changed table.
    ASSERT_TRUE(CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, 1));
    ASSERT_TRUE(writeFixture("definitionVersions.json", R"({"DefinitionTableVersion": 5, "Tables": {"GUTips": 5}})"));
    ASSERT_TRUE(writeFixture("definitions/GUTips.json", R"({"GUTips": [{"GUTipsID": 4, "UserLevel": 1, "Message": "m"}]})"));
    ASSERT_TRUE(useFixtures());
    restart();
    // The loader's steps are done by hand here instead of through runLoader, because the file must
    // be blocked after the local load has read it and before the reply is handled.
    ASSERT_TRUE(store()->loadLocalJsonData());

    // A folder where the file goes: no rename replaces it, whoever runs the tests.
    ASSERT_EQ(0, unlink(localPath(kGUTips).c_str()));
    ASSERT_TRUE(m_dir.write(localPath(kGUTips).substr(m_dir.path().size()) + "/keep", "x"));
    std::string reply = post(store()->getPostData_UpdateInfo());
    EXPECT_FALSE(store()->parseJsonData_UpdateInfo(const_cast<char*>(reply.c_str())));

    // The table is replaced in memory before its file is written, so the new record is there
    // although the handler reports failure.
    EXPECT_EQ("{GUTipsID=4;UserLevel=1;Message=\"m\";}", tableDump(*store(), kGUTips));
    int version = -1;
    ASSERT_TRUE(cachedVersion(&version));
    // Keeping the old version makes the next update request ask from 1 again, so the table that
    // was not saved is offered once more.
    EXPECT_EQ(1, version);
    EXPECT_TRUE(exists(localPath(kGUTips) + "/keep"));
}

TEST_F(DefinitionStoreFlow, TableSwitchAndSingleton)
{
    firstStart();
    const std::string before = storeDump(*store());
    // Valid table numbers run from 0 to 41; 42 is one past the end and -1 lies before the start.
    // Both must be refused without touching a table, as must a null or empty text for a valid
    // number.
    EXPECT_FALSE(store()->parseJson_DefinitionDataByType((E_TblDefinitionData)42, "{\"GUTips\":[]}"));
    EXPECT_FALSE(store()->parseJson_DefinitionDataByType((E_TblDefinitionData)-1, "{\"GUTips\":[]}"));
    EXPECT_FALSE(store()->parseJson_DefinitionDataByType(kGUTips, nullptr));
    EXPECT_FALSE(store()->parseJson_DefinitionDataByType(kGUTips, ""));
    EXPECT_EQ(before, storeDump(*store()));
    // Each number reaches its own table's reader.
    for (int t = 0; t < 42; ++t) {
        E_TblDefinitionData eTbl = (E_TblDefinitionData)t;
        SCOPED_TRACE(tableName(eTbl));
        // An empty array is a valid table that empties its own multimap, for example the text
        // {"GUTips":[]} for that table's number.
        EXPECT_TRUE(store()->parseJson_DefinitionDataByType(eTbl, (std::string("{\"") + tableName(eTbl) + "\":[]}").c_str()));
        EXPECT_EQ(0u, tableSize(*store(), eTbl));
        // Going upwards, the next table has not been emptied yet, so its records show that the
        // reader for t did not reach into t + 1. The last table has no neighbour to check.
        if (t + 1 < 42) {
            EXPECT_GT(tableSize(*store(), (E_TblDefinitionData)(t + 1)), 0u);
        }
    }

    EXPECT_EQ(CDefinitionData::shared(), CDefinitionData::shared());
    EXPECT_EQ(CDefinitionData::s_CDefinitionData, CDefinitionData::shared());
    // Full tables go with the store (LeakSanitizer checks each record at exit).
    ASSERT_TRUE(store()->loadLocalJsonData());
    CDefinitionData::purgeShared();
    EXPECT_EQ(nullptr, CDefinitionData::s_CDefinitionData);
    // A second purge finds no store and must leave the pointer null.
    CDefinitionData::purgeShared();
    EXPECT_EQ(nullptr, CDefinitionData::s_CDefinitionData);
}

TEST_F(DefinitionStoreFlow, UpdateRequestSendsTheCachedVersion)
{
    ASSERT_TRUE(writeFixture("definitionVersions.json", R"({"DefinitionTableVersion": 9, "Tables": {"GUTips": 9}})"));
    ASSERT_TRUE(useFixtures());
    for (int version : {0, 8}) {
        // The round with 0 caches nothing: it checks that a missing version is sent as 0. The
        // second round stores 8.
        if (version) {
            ASSERT_TRUE(CCacheData::shared()->setCached(eCacheKey_DefinitionData_Version, version));
        }
        std::string reply = post(store()->getPostData_UpdateInfo());
        EXPECT_EQ("{\"Version\":" + std::to_string(version) + "}", GameServer::shared().log().back().paramText);
        EXPECT_EQ(1, GameServer::shared().log().back().signOk);
        // From version 0 the reply includes the first table. From version 8 the only newer table
        // is the one at 9, so it must come first inside DefinitionData.
        EXPECT_NE(std::string::npos, reply.find(version ? "\"DefinitionData\":{\"GUTips\"" : "\"TNWorldMap\""));
    }
}

namespace {

// What one way of taking a full download left: its answer, the store, the files and the lines
// logged by the store and the file layer.
struct DownloadOutcome
{
    bool bResult = false;
    std::string strStore;
    std::vector<std::string> files;
    std::vector<std::string> lines;
};

// Takes the reader as a function pointer because the fixture's localBytes is protected: a free
// function cannot name it, but a test body can pass its address.
std::vector<std::string> allLocalBytes(std::string (*bytesOf)(E_TblDefinitionData))
{
    std::vector<std::string> files;
    for (int t = 0; t < 42; ++t) files.push_back(bytesOf((E_TblDefinitionData)t));
    return files;
}

// Keeps only lines of the store, the file commit and the JSON parser, so that other output cannot
// make the two ways look different.
std::vector<std::string> storeLines()
{
    std::vector<std::string> lines;
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
        if (line.find("CDefinitionData") != std::string::npos || line.find("CKVFileCommit") != std::string::npos ||
            line.find("GetParseError") != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

}  // namespace

// The full download read off the main thread (the halves the login loader runs on the HTTP
// worker) must leave the store, the files and the log as the direct read does, for good and
// damaged replies and for a file that cannot be written.
TEST_F(DefinitionStoreFlow, DownloadReadOffTheMainThreadEndsAsTheDirectRead)
{
    firstStart();
    const std::string good = post(store()->getPostData());
    ASSERT_NE(std::string::npos, good.find("\"GUTips\""));
    std::string noArray = good;
    // The name with its quotes and the colon take 9 characters, so this replaces the opening
    // bracket itself. Together with the next step it turns "GUTips":[...] into
    // "GUTips":{"x":[...]}, which is still valid JSON but no longer an array. The first closing
    // bracket after the name must be the table's own, so no tip text may contain one.
    noArray.replace(noArray.find("\"GUTips\":[") + 9, 1, "{\"x\":[");
    noArray.replace(noArray.find("]", noArray.find("\"GUTips\":{")), 1, "]}");
    const struct
    {
        const char* name;
        std::string reply;
        KelvoDB::CKVFileCommit::E_Stage eFailAt;
    } cases[] = {
        {"whole reply", good, KelvoDB::CKVFileCommit::Stage_None},
        {"a table no array", noArray, KelvoDB::CKVFileCommit::Stage_None},
        {"files not flushed", good, KelvoDB::CKVFileCommit::Stage_Flush},
        {"code 0", R"({"code":0,"errMsg":"x"})", KelvoDB::CKVFileCommit::Stage_None},
        {"code 5", R"({"code":5,"errMsg":"busy"})", KelvoDB::CKVFileCommit::Stage_None},
        {"info missing", R"({"code":1,"errMsg":""})", KelvoDB::CKVFileCommit::Stage_None},
        {"info empty", R"({"code":1,"errMsg":"","info":{}})", KelvoDB::CKVFileCommit::Stage_None},
        {"root array", R"([{"code":1}])", KelvoDB::CKVFileCommit::Stage_None},
    };
    // The raw file bytes of the complete first download, which every run below starts from.
    const std::vector<std::string> before = allLocalBytes(&DefinitionStoreTest::localBytes);
    // Puts the raw bytes back without the data-file layer, then reloads the store and clears the
    // log, so both ways start from the same files, memory and log. Each stream closes at the end
    // of its round, before the files are read.
    auto restoreFiles = [&]() {
        for (int t = 0; t < 42; ++t) {
            std::ofstream out(localPath((E_TblDefinitionData)t), std::ios::binary | std::ios::trunc);
            out << before[t];
        }
        restart();
        ASSERT_TRUE(store()->loadLocalJsonData());
        cocos2d::CCConsoleCapture::clear();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadOutcome direct, halves;
        restoreFiles();
        // Set after the restore and switched off right after the read, so the failure hits only
        // the writes being compared.
        KelvoDB::CKVFileCommit::injectFailure(c.eFailAt);
        direct.bResult = store()->parseJsonData(const_cast<char*>(c.reply.c_str()));
        KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
        direct.strStore = storeDump(*store());
        direct.files = allLocalBytes(&DefinitionStoreTest::localBytes);
        direct.lines = storeLines();

        restoreFiles();
        // Prepared before the failure is switched on, as the object that carries everything from
        // the first half to the second.
        std::shared_ptr<CDefinitionData::CDownload> download = CDefinitionData::prepareDownload();
        KelvoDB::CKVFileCommit::injectFailure(c.eFailAt);
        rapidjson::Document reply;
        ASSERT_TRUE(KelvoHelper::KVJsonEngine::parseInto(c.reply.c_str(), reply, nullptr));
        // The envelope as the engine's result check reads it.
        const rapidjson::Value& code = KelvoHelper::KVJsonEngine::getSubDictionary_json(reply, "code");
        // The result counts as readable only with an integer code and a text message. Code 5 with
        // "busy" gives true and 5; a reply without info still passes, since info plays no part
        // here.
        const bool bExpectedResult =
            code.IsInt() && KelvoHelper::KVJsonEngine::getSubDictionary_json(reply, "errMsg").IsString();
        const int nExpectedCode = code.IsInt() ? code.GetInt() : -1;
        // This half gets the download object and the parsed reply but no store. The test runs both
        // halves one after the other on its own thread.
        CDefinitionData::readDownload(*download, reply);
        KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
        // The first half must log nothing itself; its lines are kept in the download and appear
        // once applyDownload runs, which the comparison of lines below checks.
        EXPECT_TRUE(cocos2d::CCConsoleCapture::logLines().empty());
        // The injected failure is already off, so only writes made by readDownload could have met
        // it.
        halves.bResult = store()->applyDownload(*download);
        halves.strStore = storeDump(*store());
        halves.files = allLocalBytes(&DefinitionStoreTest::localBytes);
        halves.lines = storeLines();

        EXPECT_EQ(direct.bResult, halves.bResult);
        EXPECT_EQ(direct.strStore, halves.strStore);
        EXPECT_TRUE(direct.files == halves.files);
        EXPECT_EQ(direct.lines, halves.lines);
        int nCode = -1;
        std::string strErrMsg;
        EXPECT_EQ(bExpectedResult, CDefinitionData::getDownloadResult(*download, nCode, strErrMsg));
        // The code is compared only for a readable result; otherwise just the refusal itself is
        // checked.
        if (bExpectedResult) {
            EXPECT_EQ(nExpectedCode, nCode);
        }
    }
    // The cases do what they are named for.
    restoreFiles();
    // Two equal results could both be wrong, so the direct read is checked once more against the
    // known answers for the good and the altered reply.
    EXPECT_TRUE(store()->parseJsonData(const_cast<char*>(good.c_str())));
    EXPECT_FALSE(store()->parseJsonData(const_cast<char*>(noArray.c_str())));
}
