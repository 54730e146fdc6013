// The guide controller: which guide a trigger chooses, where a guide starts, and the step
// status request against the stand-in server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/TarnelsDelegate.h"
#include "WindowDriver.h"
#include "network/HttpClient.h"

using windowkit::WindowDriver;

namespace {

// A guide row: id, number (Type), trigger type, trigger point, FinishRequired.
std::string guide(int nId, int nType, int nTrigger, int nPoint, int nFinishRequired)
{
    // The id and the Type are separate numbers: a test checks the chosen guide by its id, while
    // steps and progress records are tied to it by Type. A row here needs steps of the same Type
    // to go with it.
    return "{\"UserGuideDefinitionID\":" + std::to_string(nId) + ",\"Type\":" + std::to_string(nType) +
           ",\"TriggerType\":" + std::to_string(nTrigger) + ",\"TriggerPoint\":" + std::to_string(nPoint) +
           ",\"FinishRequired\":" + std::to_string(nFinishRequired) + "}";
}

// A step row of a guide number with its restart link.
std::string step(int nId, int nType, int nRestart = 0)
{
    // Success and failure links are fixed at 0, an id no row uses, so following either link from a
    // step built here finds nothing. Only the restart link varies between tests.
    return "{\"UserGuideStepDefinitionID\":" + std::to_string(nId) + ",\"Type\":" + std::to_string(nType) +
           ",\"TaskType\":1,\"OperationType\":1,\"RestartNextStep\":" + std::to_string(nRestart) +
           ",\"SuccessNextStep\":0,\"FailureNextStep\":0}";
}

// Status 1 stands for a finished guide and 2 for one in progress, as the case names below use
// them. A guide never started has no record at all.
std::string progress(int nType, int nStep, int nStatus)
{
    // The record id is derived from the guide number, so progress(1, 12, 2) is record "p1" and
    // records of different guides do not share an id.
    return "{\"NewUserTaskRecID\":\"p" + std::to_string(nType) + "\",\"Type\":" + std::to_string(nType) +
           ",\"UserGuideStep\":" + std::to_string(nStep) + ",\"Status\":" + std::to_string(nStatus) +
           ",\"FinishTime\":\"\"}";
}

// Builds a JSON array from pieces that are already JSON text. An empty list gives "[]", which is
// still a valid table.
std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    // The comma is put before a piece once something has been written, so none leads or trails:
    // pieces a and b give "[a,b]".
    for (const std::string& part : parts) out += (out.empty() ? "" : ",") + part;
    return "[" + out + "]";
}

// Prepares a player of level 10 and a fresh guide helper for each test. The helper and the user
// data are shared objects outside the fixture, so what a test leaves in them has to be cleared
// explicitly.
class GuideController : public testing::Test
{
protected:
    GuideController()
    {
        CGuideHelper::purgeShared();
        // Level 10 is what the rows for triggers 2 and 4 refer to; their points 1, 9, 10, 11 and
        // 30 lie around it. Changing it means going through those rows.
        d.player("\"Level\":10");
    }
    ~GuideController() override
    {
        // The HTTP worker is waited for first and the driver stepped afterwards, while d still
        // exists: members are destroyed only after this body has run. The helper is purged last.
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
        d.step(2);
        CGuideHelper::purgeShared();
    }
    // Sets the whole starting position of a case. Without records the table is still written, as
    // an empty list, so that a case states "never started" outright instead of leaving the key
    // out.
    void rows(const std::vector<std::string>& guides, const std::vector<std::string>& steps,
              const std::vector<std::string>& records = {})
    {
        d.definitions("UserGuideDefinition", joined(guides));
        d.definitions("UserGuideStepDefinition", joined(steps));
        d.userRecords("{\"TNNewUserTasksRec\":" + joined(records) + "}");
    }
    // The parameter texts of the status requests since the driver started.
    std::vector<std::string> statusRequests()
    {
        // The log covers the driver's whole life and holds other methods too, so this filters by
        // method and keeps the order. A caller who wants only the newest requests has to remember
        // the earlier count.
        std::vector<std::string> out;
        for (const gameserver::LogEntry& entry : d.requests())
            if (entry.method == "updateUserNewTasks") out.push_back(entry.paramText);
        return out;
    }
    // The expected text is compared as a string, so the order of the keys and the absence of
    // blanks matter. For statusParam(7, 2) it ends in "UserGuideStepDefinitionID":7,"Status":2}.
    static std::string statusParam(int nStep, int nStatus)
    {
        return std::string("{\"TNUserID\":\"") + windowkit::kUserId + "\",\"UserGuideStepDefinitionID\":" +
               std::to_string(nStep) + ",\"Status\":" + std::to_string(nStatus) + "}";
    }
    // Fetched anew at each use because tests purge the helper midway; a pointer kept across a
    // purge would be stale.
    CGuideHelper* helper() { return CGuideHelper::shared(); }

    WindowDriver d;
};

}  // namespace

TEST_F(GuideController, TriggersChooseAmongTheMatchingGuides)
{
    // The point is compared differently by trigger. With value and level 10, trigger 2 accepts
    // points 10 and 1 but not 11, while trigger 4 accepts 10 and 30 but not 9. Trigger 3 rejects 7
    // against 8, and trigger 6 goes through the locations, so value 24 matches point 2. In the row
    // with points 12 and 10 the expected guide is the second one listed, so list order does not
    // decide there.
    const struct Case
    {
        const char* name;
        std::vector<std::string> guides, steps, records;
        // These are the two arguments of tryTriggerGuide; the login rows pass -1 as the value.
        int trigger, value;
        int chosen;  // UserGuideDefinitionID, or 0 for none
        // Only what this case itself sends. An empty list is a check too: no status request may go
        // out. In the first row the passed-over guide is reported with step 0, not with its step
        // 10.
        std::vector<std::string> requests;
    } cases[] = {
        {"two login guides never started: the first is passed over and marked done",
         {guide(1, 1, 1, 1, 0), guide(2, 2, 1, 1, 0)}, {step(10, 1), step(20, 2)}, {}, 1, -1, 2,
         {statusParam(0, 1)}},
        {"trigger 4 takes the first never-started guide at once",
         {guide(1, 1, 4, 12, 0), guide(2, 2, 4, 10, 0)}, {step(10, 1), step(20, 2)}, {}, 4, 10, 2, {}},
        {"a FinishRequired guide in progress is offered again",
         {guide(1, 1, 1, 1, 1), guide(2, 2, 1, 1, 0)}, {step(10, 1), step(20, 2)}, {progress(1, 10, 2)}, 1, -1, 1,
         {}},
        {"a finished FinishRequired guide is not", {guide(1, 1, 1, 1, 1)}, {step(10, 1)}, {progress(1, 10, 1)}, 1,
         -1, 0, {}},
        {"a guide in progress without FinishRequired is not", {guide(1, 1, 1, 1, 0)}, {step(10, 1)},
         {progress(1, 10, 2)}, 1, -1, 0, {}},
        {"trigger 2 at level 10 reaches point 10", {guide(1, 1, 2, 10, 0)}, {step(10, 1)}, {}, 2, 10, 1, {}},
        {"trigger 2 at level 10 reaches point 1", {guide(1, 1, 2, 1, 0)}, {step(10, 1)}, {}, 2, 10, 1, {}},
        {"trigger 2 at level 10 does not reach point 11", {guide(1, 1, 2, 11, 0)}, {step(10, 1)}, {}, 2, 10, 0, {}},
        {"trigger 4 at level 10 reaches point 10", {guide(1, 1, 4, 10, 0)}, {step(10, 1)}, {}, 4, 10, 1, {}},
        {"trigger 4 at level 10 reaches point 30", {guide(1, 1, 4, 30, 0)}, {step(10, 1)}, {}, 4, 10, 1, {}},
        {"trigger 4 at level 10 does not reach point 9", {guide(1, 1, 4, 9, 0)}, {step(10, 1)}, {}, 4, 10, 0, {}},
        {"trigger 3 needs the exact reward", {guide(1, 1, 3, 7, 0)}, {step(10, 1)}, {}, 3, 8, 0, {}},
        {"trigger 5 with the exact stage", {guide(1, 1, 5, 90102, 0)}, {step(10, 1)}, {}, 5, 90102, 1, {}},
        {"trigger 6 for the window of location 2", {guide(1, 1, 6, 2, 0)}, {step(10, 1)}, {}, 6, 24, 1, {}},
        {"trigger 6 for a window no location names", {guide(1, 1, 6, 2, 0)}, {step(10, 1)}, {}, 6, 5, 0, {}},
        {"a point outside the locations matches only -1", {guide(1, 1, 6, 40, 0)}, {step(10, 1)}, {}, 6, -1, 1, {}},
        {"trigger type 0 chooses nothing", {guide(1, 1, 0, 1, 0)}, {step(10, 1)}, {}, 0, -1, 0, {}},
        {"trigger type 7 chooses nothing", {guide(1, 1, 7, 1, 0)}, {step(10, 1)}, {}, 7, -1, 0, {}},
        {"a guide with a repeated step id is skipped",
         {guide(1, 1, 1, 1, 1), guide(2, 2, 1, 1, 0)}, {step(10, 1), step(10, 1), step(20, 2)}, {}, 1, -1, 2, {}},
        {"no guide of the trigger", {guide(1, 1, 2, 1, 0)}, {step(10, 1)}, {}, 1, -1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGuideHelper::purgeShared();
        // Earlier cases have left their requests in the log, so the count is taken before this
        // case acts and used below to cut them off.
        std::size_t nBefore = statusRequests().size();
        rows(c.guides, c.steps, c.records);
        // The return value says only whether a guide was chosen, 1 or 0; which one it was is read
        // from getCurGuide.
        EXPECT_EQ(c.chosen ? 1 : 0, helper()->tryTriggerGuide(c.trigger, c.value));
        const SC_UserGuideDefinition* pGuide = helper()->getCurGuide();
        EXPECT_EQ(c.chosen, pGuide ? pGuide->UserGuideDefinitionID : 0);
        if (pGuide) {
            // Has to be an assertion that stops the test, since the next line dereferences the
            // first entry of the map.
            ASSERT_FALSE(helper()->getStepMap().empty());
            EXPECT_EQ(pGuide->Type, helper()->getStepMap().begin()->second->Type);
        }
        // Requests have to be pumped through before the log is read, otherwise a missing or
        // surplus one could go unnoticed.
        ASSERT_TRUE(d.pump());
        // Kept in a variable because statusRequests returns a new vector at each call, and both
        // iterators below must come from the same one.
        std::vector<std::string> sent = statusRequests();
        EXPECT_EQ(c.requests, std::vector<std::string>(sent.begin() + nBefore, sent.end()));
    }
}

// Choosing a guide and finding its start step are separate results: the guide is chosen in all
// these cases, even where no start step is found.
TEST_F(GuideController, ALoginGuideResumesAfterItsRecordedStep)
{
    const struct
    {
        const char* name;
        int trigger;
        std::vector<std::string> records;
        int start;  // step id, 0 for none
    } cases[] = {
        {"never started: the lowest step", 1, {}, 10},
        {"in progress at step 12: its restart step", 1, {progress(1, 12, 2)}, 11},
        {"in progress without a recorded step: the lowest", 1, {progress(1, 0, 2)}, 10},
        {"recorded step not in the guide: none", 1, {progress(1, 99, 2)}, 0},
        {"restart step missing: none", 1, {progress(1, 13, 2)}, 0},
        {"another trigger: the lowest step whatever is recorded", 2, {progress(1, 12, 2)}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGuideHelper::purgeShared();
        // The steps are listed out of order, so "lowest" means the smallest id, 10, and not the
        // first row, 12. A record at step 12 leads through its restart link to 11; one at step 13
        // leads to 50, which does not exist. FinishRequired is 1 because a guide in progress would
        // otherwise not be offered again.
        rows({guide(1, 1, c.trigger, 1, 1)}, {step(12, 1, 11), step(10, 1, 10), step(11, 1, 10), step(13, 1, 50)},
             c.records);
        // The point is 1 for both triggers: the login cases pass -1, and the trigger 2 case passes
        // 10, which reaches point 1.
        ASSERT_EQ(1, helper()->tryTriggerGuide(c.trigger, c.trigger == 1 ? -1 : 10));
        const SC_UserGuideStepDefinition* pStart = helper()->getCurGuideStartStep();
        EXPECT_EQ(c.start, pStart ? pStart->UserGuideStepDefinitionID : 0);
    }
    // The step links read the same map; an id missing from it, or no step, gives none.
    const SC_UserGuideStepDefinition* p12 = helper()->getStepMap().at(12);
    // Step 12 has success link 0 and the map has no entry 0, so the result is null.
    EXPECT_EQ(nullptr, helper()->getCurGuideSuccessNextStep(p12));
    EXPECT_EQ(nullptr, helper()->getCurGuideFailureNextStep(nullptr));
}

TEST_F(GuideController, TheStatusRequestStoresTheReturnedRecord)
{
    // Nothing is recorded for guide 1 yet, so the values found after the pump must come from the
    // reply.
    ASSERT_EQ(0, CUserData::shared()->getNewUserTasksStatus(1));
    // The arguments are step and status. The request carries no guide number; that the result is
    // filed under guide 1 comes from the record the server returns.
    helper()->updateUserNewTasks(7, 2);
    EXPECT_FALSE(d.isOpen(E_UIWND_Networking)) << "sent without the waiting window";
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(std::vector<std::string>{statusParam(7, 2)}, statusRequests());
    EXPECT_EQ(2, CUserData::shared()->getNewUserTasksStatus(1));
    EXPECT_EQ(7, CUserData::shared()->getNewUserTasksCompleteID(1));
    // Written through to the store: a fresh load reads it back.
    CUserData::purgeShared();
    // The user data was just purged, so the getters below can only see what this load brings back.
    // It must succeed for them to mean anything.
    ASSERT_TRUE(CUserData::shared()->loadTable(TypeOfUserData_TNNewUserTasksRec, true));
    EXPECT_EQ(2, CUserData::shared()->getNewUserTasksStatus(1));
    EXPECT_EQ(7, CUserData::shared()->getNewUserTasksCompleteID(1));
}

TEST_F(GuideController, RefusedAndMalformedRepliesChangeNothing)
{
    // The reply is well-formed but its code is not 1, so it has to end as a logged error with the
    // status untouched.
    d.serverFixture("updateUserNewTasks", R"({"code":3,"errMsg":"没有这个引导步骤","info":{}})");
    helper()->updateUserNewTasks(7, 1);
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(1, d.logLines("Error response of updateUserNewTasks interface!!! code=(3), errMsg=(没有这个引导步骤)"));
    EXPECT_EQ(0, CUserData::shared()->getNewUserTasksStatus(1));

    // The texts fail at different depths: no text, no JSON, a code given as text, info as an
    // array, the record as a number, and last an error code without errMsg.
    for (const char* szReply : {"", "not json", "{\"code\":\"1\"}", "{\"code\":1,\"info\":[]}",
                                "{\"code\":1,\"info\":{\"TNNewUserTasksRec\":5}}", "{\"code\":4}"}) {
        SCOPED_TRACE(szReply);
        // Handed straight to the parser, with no request and no pump, so only the parsing is under
        // test here.
        helper()->parseJsonData(szReply);
        EXPECT_EQ(0, CUserData::shared()->getNewUserTasksStatus(1));
    }
    // A missing errMsg is logged as an empty one.
    EXPECT_EQ(1, d.logLines("code=(4), errMsg=()"));
}

// A progress record with a step or status no count can be, in the session's refresh of any reply
// or in the status reply itself, is not stored: the finished guide is not offered again, and no
// step goes to the server over the step it holds.
TEST_F(GuideController, AProgressRecordNoCountCanBeLeavesTheGuideWhereTheServerHasIt)
{
    // The starting position is guide 1 finished at step 11. Both values are checked again after
    // each bad record.
    rows({guide(1, 1, 1, 1, 1)}, {step(10, 1), step(11, 1)}, {progress(1, 11, 1)});
    // The first record has an impossible status, the second an impossible step, so the two fields
    // are tested apart. The lowest int is written as a subtraction because 2147483648 does not fit
    // an int literal.
    for (const std::string& strRecord : {progress(1, 11, -2147483647 - 1), progress(1, 2147483647, 1)}) {
        SCOPED_TRACE(strRecord);
        std::string strRefresh = R"({"code":1,"info":{"UserData":{"TNNewUserTasksRec":[)" + strRecord + "]}}}";
        // The session parser gets a writable pointer into the string, hence the named copy and not
        // a temporary. In this form the records are a list under UserData, while the status reply
        // below carries a single object.
        EXPECT_FALSE(CTarnelsDelegate::shared()->parseJsonData_multiDevice(&strRefresh[0]));
        helper()->parseJsonData((R"({"code":1,"info":{"TNNewUserTasksRec":)" + strRecord + "}}").c_str());
        EXPECT_EQ(1, CUserData::shared()->getNewUserTasksStatus(1));
        EXPECT_EQ(11, CUserData::shared()->getNewUserTasksCompleteID(1));
        // With a new helper the choice is made again from the stored record, not from anything the
        // old one remembered.
        CGuideHelper::purgeShared();
        EXPECT_EQ(0, helper()->tryTriggerGuide(1, -1));
    }
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(statusRequests().empty());
}

TEST_F(GuideController, NothingIsSentWithoutAPlayerRecord)
{
    // Takes back the player the fixture set up. Without one the post data is empty and
    // updateUserNewTasks sends nothing.
    d.noPlayer();
    EXPECT_EQ("", helper()->getPostData(1, 2));
    helper()->updateUserNewTasks(1, 2);
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(statusRequests().empty());
}

TEST_F(GuideController, AReplyAfterLogOutIsDropped)
{
    helper()->updateUserNewTasks(7, 2);
    // The purge comes after the request and before the pump, so the reply arrives when the helper
    // that asked is gone. The server still logs one request, but the status stays 0. Calling
    // helper() before the pump would change what is tested.
    CGuideHelper::purgeShared();
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(1u, statusRequests().size());
    EXPECT_EQ(0, CUserData::shared()->getNewUserTasksStatus(1));
}
