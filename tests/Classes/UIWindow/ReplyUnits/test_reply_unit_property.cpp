// One property over every reply the windows' handlers take: the replies fuzz target's scenarios
// (tests/fuzz/reply_scenarios.h) over the stand-in server's captured replies
// (tests/fuzz/corpus/replies), each run plainly, with each kind of failing write, with the reply's
// numbers sent as their texts, and with its "info" left out.
//
// - Plain: memory equals disk, and a reply of code 1 leaves no catch-up mark.
// - A failing write (a refused row, SQLite's own rollback, a failed COMMIT, on every table of the
//   user, mail and account stores; an unwritable player file) that reaches what the plain run's
//   replies stored: memory equals disk equals the stores as the reply found them, the player sees
//   a failure, nothing the plain run showed or posted is shown or posted, no request but a read
//   follows the reply, and the catch-up mark is set where the server made the change (code 1).
//   One that reaches nothing changes nothing. A device so marked holds its paid requests: the
//   player's next try of a scenario that spends currency sends nothing, changes nothing and says
//   why, until the next login has caught up.
// - Numbers as text: what is stored equals the plain run's.
// - "info" left out of a reply of code 1 (the server made the change and did not say what it is):
//   memory equals disk, the player's records and profile are as the reply found them (but for
//   what the success itself names: the name a rename sent, a relief refresh naming no friend
//   card), the catch-up mark is set where the request changes the player, and nothing is shown
//   with figures the reply did not give. The reader goes on as its success and shows no failure,
//   but for the few whose success is what only "info" carries: they show the failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Network/NetMethod.h"
#include "Network/ReplyCatchUp.h"
#include "Table/TablePool.h"
#include "ReplySaves.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCArray.h"
#include "base/CCConsole.h"
#include "label_nodes/CCLabelTTF.h"
#include "modules/UIWidget/UINode.h"
#include "reply_scenarios.h"
#include "window_test_env.h"

namespace {

using windowkit::WriteFault;
using windowkit::lineDiff;

const int kStores = windowkit::kMails | windowkit::kAccounts;

// The scenarios whose request the window sends as a paid one (the server takes currency or a draw),
// with the button the scenario presses on the screen, if it does: held, that button is disabled;
// a confirm the scenario calls itself tells the player why instead.
struct PaidScenario
{
    E_UIWindowId eWindow;
    const char* szButton;
};
const std::map<std::string, PaidScenario> kPaidScenarios = {
    {"store-buy", {E_UIWND_StoreBuy, nullptr}},
    {"store-refresh", {E_UIWND_StoreRefreshSure, nullptr}},
    {"buy-gold", {E_UIWND_BuyGold, nullptr}},
    {"buy-stamina", {E_UIWND_BuyPower, nullptr}},
    {"buy-team-slot", {E_UIWND_TeamInstanceBuyTeam, nullptr}},
    {"study-school", {E_UIWND_StudySchool, "Button_StudyIteamI"}},
    {"lottery-draw", {E_UIWND_Lottery, nullptr}},
    {"storage-compose", {E_UIWND_StorageCompose, nullptr}},
    {"storage-compose-goods", {E_UIWND_StorageCompose, "Button_Compose"}},
    // The gene's merge from the equipment detail and its skill list: their buttons serve free
    // actions too, so a held tap says why instead.
    {"equipment-gene-compose", {E_UIWND_TeamEquipmentDetail, nullptr}},
    {"equipment-skill-compose", {E_UIWND_TeamEquipSkillReplace, nullptr}},
    {"hero-level", {E_UIWND_HeroUpgrade, "Button_Start_Upgrade"}},
    {"hero-skill-level", {E_UIWND_HeroSelected, "Button_SkillUp"}},
    {"hero-evolution", {E_UIWND_HeroSelected, "Button_Evolution"}},
    {"storage-skill-reset", {E_UIWND_StorageResetHeroSkillConfirm, "Button_ChangeSkill"}},
    {"equipment-level", {E_UIWND_TeamEquipmentDetail, "Button_EquipUpgrade"}},
    {"equipment-points-reset", {E_UIWND_TeamEquipmentReset, "Button_Reset"}},
};

// The requests the player does not wait for: the guide's step progress, sent in the background,
// and the line-up the stage's team window sends as the battle starts. No window waits for their
// replies, so one not kept shows nothing; the rest of the property holds for them.
const std::set<std::string> kUnwatchedScenarios = {"guide-step", "team-line-up"};

// The prompt that tells the common failure.
std::string commonFailure()
{
    return "prompt " + CTablePool::shared()->getStrByKeyword("OperateFailed");
}

// The failure a scenario's reader shows for a reply without "info"; empty for the readers that go
// on as their success. Those that cannot are the ones whose success is what only "info" carries:
// the team saved (a member changed, an equipment taken off), the new slot's team, the draw's
// goods, the borrowed heroes, and the deposits booked for the player, which the mail window reads
// as it opens.
std::string failureWithoutInfo(const std::string& scenario)
{
    static const std::set<std::string> kCommon = {"team-members", "team-equipment-unload", "buy-team-slot",
                                                  "relief-borrow-heroes", "mail-read", "mail-deposits"};
    if (scenario == "lottery-draw") return "prompt key info is not object";  // the model's own words
    if (!kCommon.count(scenario)) return std::string();
    // A paid request the server made is not called a failure: the player reads it is being checked.
    if (kPaidScenarios.count(scenario)) return "prompt " + CTablePool::shared()->getStrByKeyword("PaidRequestHeld");
    return commonFailure();
}

// What a success without "info" still writes, from the stores as the reply found them.
std::string writtenWithoutInfo(const std::string& scenario, const std::string& strSent)
{
    if (scenario == "player-name") return windowkit::withPlayerName(strSent, "Fuzzed");
    if (scenario == "relief-refresh") return windowkit::withoutRecords(strSent, "TNFriendCard");
    return strSent;
}

struct Input
{
    std::string strFile;
    std::string strScenario;
    std::string strReply;
};

// Every captured reply; TARNELS_REPLY_UNIT_ONLY=<file name> keeps one, to look at it alone.
std::vector<Input> corpus()
{
    const char* szOnly = getenv("TARNELS_REPLY_UNIT_ONLY");
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(REPLY_CORPUS))
        if (entry.is_regular_file() && (!szOnly || entry.path().filename() == szOnly)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<Input> inputs;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string strText = text.str();
        const size_t nBreak = strText.find('\n');
        if (nBreak == std::string::npos) continue;
        inputs.push_back({path.filename().string(), strText.substr(0, nBreak), strText.substr(nBreak + 1)});
    }
    return inputs;
}

std::string compact(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

void integersAsText(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator)
{
    if (value.IsObject()) {
        for (auto& member : value.GetObject()) integersAsText(member.value, allocator);
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray()) integersAsText(element, allocator);
    } else if (value.IsInt64()) {
        value.SetString(std::to_string(value.GetInt64()).c_str(), allocator);
    } else if (value.IsUint64()) {
        value.SetString(std::to_string(value.GetUint64()).c_str(), allocator);
    }
}

// The reply with every whole number given as its decimal text, as a game server may send them;
// the status alone stays a number.
std::string numbersAsText(const std::string& strReply)
{
    rapidjson::Document reply;
    reply.Parse(strReply.c_str());
    if (!reply.IsObject()) return strReply;
    for (auto& member : reply.GetObject())
        if (std::string(member.name.GetString()) != "code") integersAsText(member.value, reply.GetAllocator());
    return compact(reply);
}

// A reply of code 1 whose "info" is an object with members, without it; empty for any other.
std::string withoutInfo(const std::string& strReply)
{
    rapidjson::Document reply;
    reply.Parse(strReply.c_str());
    if (!reply.IsObject() || !reply.HasMember("code") || !reply["code"].IsInt() || reply["code"].GetInt() != 1 ||
        !reply.HasMember("info") || !reply["info"].IsObject() || reply["info"].MemberCount() == 0)
        return std::string();
    reply.RemoveMember("info");
    return compact(reply);
}

bool codeOne(const std::string& strReply)
{
    rapidjson::Document reply;
    reply.Parse(strReply.c_str());
    return reply.IsObject() && reply.HasMember("code") && reply["code"].IsInt() && reply["code"].GetInt() == 1;
}

// The stores' text without the player record's line, and that line alone.
std::string rowsOf(const std::string& strText)
{
    const size_t nPlayer = strText.rfind("player:");
    return nPlayer == std::string::npos ? strText : strText.substr(0, nPlayer);
}
std::string playerOf(const std::string& strText)
{
    const size_t nPlayer = strText.rfind("player:");
    return nPlayer == std::string::npos ? std::string() : strText.substr(nPlayer);
}

// The user store and the player record alone: what the server's replies carry and a catch-up
// reads again (the mails' flags and the remembered accounts are the device's own).
std::string userPart(const std::string& strText)
{
    const size_t nExtra = strText.find("[mails]\n") != std::string::npos ? strText.find("[mails]\n") : strText.find("[accounts]\n");
    if (nExtra == std::string::npos) return strText;
    return strText.substr(0, nExtra) + playerOf(strText);
}

std::string paramsText(const cc_params* pParams)
{
    std::string text;
    if (!pParams) return text;
    cc_params copy = *pParams;
    for (std::size_t i = 1; i <= copy.size(); ++i) {
        const cc_objval* pValue = copy.get_param(i);
        text += " ";
        if (pValue->getType() == cc_objval::E_OBJ_STRING) text += pValue->getString() ? pValue->getString() : "";
        else if (pValue->getType() == cc_objval::E_OBJ_INT) text += std::to_string(pValue->getInt());
    }
    return text;
}

// The prompts now on the root layer.
std::vector<std::string> promptTexts()
{
    std::vector<std::string> out;
    cocos2d::CCNode* pLayer = CUIWindowManager::shared()->getUIRootLayer();
    if (!pLayer || !pLayer->getChildren()) return out;
    cocos2d::CCObject* pObject = nullptr;
    CCARRAY_FOREACH(pLayer->getChildren(), pObject)
    {
        auto* pLabel = dynamic_cast<cocos2d::CCLabelTTF*>(pObject);
        if (pLabel && pLabel->getZOrder() == ns_GuiAction::kPromptZOrder) out.push_back(std::string("prompt ") + pLabel->getString());
    }
    return out;
}

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : " | ") + item;
    return text;
}

// What one run of a scenario left.
struct Outcome
{
    // The stores in memory when the first reply arrives (a tap may have written before it: a mail
    // marked read).
    std::string strSent;
    std::string strMemory;  // and after it
    std::string strDisk;    // as the databases and files hold them after it
    // What the player was shown from the first reply on: prompts, and the windows opened with
    // their texts (the waiting window left out).
    std::vector<std::string> shown;
    std::vector<std::string> posted;  // "window/event" of every event posted from the first reply on
    int nSentBeforeReply = 0;         // requests the scenario made before any reply
    std::vector<std::string> methods;
    bool bSettled = false;
    bool bTargetGone = false;  // a reply found its window closed
    bool bBehind = false;
    // A paid scenario tried again while the device is behind: the requests it made, what memory
    // held after it, what was shown.
    bool bRetried = false;
    std::vector<std::string> retryMethods;
    std::string strRetryMemory;
    std::vector<std::string> retryShown;
    bool bRetryButtonEnabled = false;
};

Outcome runScenario(const replyscenarios::Scenario& scenario, const std::string& strReply, WriteFault eFault)
{
    replyscenarios::Device& d = replyscenarios::device();
    d.answer(strReply);
    cocos2d::CCConsoleCapture::clear();
    Outcome out;
    // What the player holds for the scenario is stored before any write is made to fail.
    d.hold(scenario.szName);
    windowkit::makeEveryWriteFail(eFault);
    scenario.send();
    out.nSentBeforeReply = d.posts();
    out.strSent = windowkit::memoryText(kStores);
    CUIWindowManager::setOpenObserver([&out](E_UIWindowId eId, const cc_params* pParams) {
        if (eId != E_UIWND_Networking) out.shown.push_back("window " + std::to_string(eId) + paramsText(pParams));
    });
    CUIWindowManager::setPostObserver([&out](E_UIWindowId eId, int nEvent) {
        out.posted.push_back(std::to_string(eId) + "/" + std::to_string(nEvent));
    });
    out.bSettled = d.pump();
    CUIWindowManager::setOpenObserver(nullptr);
    CUIWindowManager::setPostObserver(nullptr);
    for (const std::string& prompt : promptTexts()) out.shown.push_back(prompt);
    out.methods = d.methods();
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines())
        out.bTargetGone = out.bTargetGone || line.find("the reply's target is gone") != std::string::npos;
    windowkit::makeEveryWriteFail(WriteFault::None);
    out.bBehind = CReplyCatchUp::isBehind();
    out.strMemory = windowkit::memoryText(kStores);
    // The windows are done with the records they fetched before memory is read back from disk.
    CUIWindowManager::shared()->clearAllUIWnd();
    d.env().step(1);
    out.strDisk = windowkit::diskText(kStores);
    if (out.bBehind && kPaidScenarios.count(scenario.szName)) {
        // The player, having read the failure, tries again before any login.
        out.bRetried = true;
        d.answer(strReply);
        scenario.send();
        d.pump();
        out.retryMethods = d.methods();
        out.strRetryMemory = windowkit::memoryText(kStores);
        out.retryShown = promptTexts();
        const PaidScenario& paid = kPaidScenarios.at(scenario.szName);
        CUIWindow* pWindow = CUIWindowManager::shared()->FetchUIWnd(paid.eWindow, true);
        KelvoUI::CUINode* pButton = pWindow && paid.szButton ? wndtest::widget(pWindow, paid.szButton) : nullptr;
        out.bRetryButtonEnabled = pButton && pButton->isEnable();
        CUIWindowManager::shared()->clearAllUIWnd();
        d.env().step(1);
    }
    d.restore();
    // Looking at one reply alone, its runs' log lines are wanted too.
    if (getenv("TARNELS_REPLY_UNIT_ONLY")) {
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) fprintf(stderr, "  | %s\n", line.c_str());
        fprintf(stderr, "  ---- %s: shown %s; posted %s; sent %s\n", windowkit::faultName(eFault), joined(out.shown).c_str(),
                joined(out.posted).c_str(), joined(out.methods).c_str());
    }
    cocos2d::CCConsoleCapture::clear();
    return out;
}

// Whether the requests may have changed the player on the server: a scenario whose requests only
// read (lists, info) or wait to be sent again (the battle syncs) never leaves the device behind.
bool changesThePlayer(const std::vector<std::string>& methods)
{
    for (const std::string& strMethod : methods) {
        const std::string strBody = CNetMethod::getUserIdPostData(strMethod.c_str());
        if (CReplyCatchUp::stakeOf(strBody) == CReplyCatchUp::eStake_Change) return true;
    }
    return false;
}

// Items of the second list that the first has too.
std::vector<std::string> common(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::vector<std::string> out;
    for (const std::string& item : b)
        if (std::find(a.begin(), a.end(), item) != a.end()) out.push_back(item);
    return out;
}

// A run that failed as a whole: memory equals disk equals before, a failure shown (where a window
// waits for the reply), nothing of the plain run's success shown or posted, no request but a read
// made in answer to the reply, and the catch-up mark where the server had committed.
void expectFailedWhole(const Outcome& plain, const Outcome& run, bool bCommitted, bool bWatched)
{
    EXPECT_TRUE(run.strMemory == run.strSent) << "memory (-) changed (+):\n" << lineDiff(run.strSent, run.strMemory);
    EXPECT_TRUE(run.strDisk == run.strSent) << "disk (+) is not as before (-):\n" << lineDiff(run.strSent, run.strDisk);
    if (bWatched) {
        EXPECT_FALSE(run.shown.empty()) << "no failure shown";
    }
    const std::vector<std::string> successShown = common(plain.shown, run.shown);
    EXPECT_TRUE(successShown.empty()) << "the plain run's success shown: " << joined(successShown);
    const std::vector<std::string> successPosted = common(plain.posted, run.posted);
    EXPECT_TRUE(successPosted.empty()) << "the plain run's events posted: " << joined(successPosted);
    // A list may be read again (the server's read methods are "get..."); nothing is confirmed or
    // changed in answer to a reply the device did not keep.
    std::vector<std::string> after;
    for (std::size_t i = run.nSentBeforeReply; i < run.methods.size(); ++i)
        if (run.methods[i].compare(0, 3, "get") != 0) after.push_back(run.methods[i]);
    EXPECT_TRUE(after.empty()) << "requests in answer to the reply: " << joined(after);
    // The server made the change only when a request that changes the player was sent.
    EXPECT_EQ(bCommitted && changesThePlayer(run.methods), run.bBehind) << "the catch-up mark";
}

// A text with its digits taken out: the same text showing other figures.
std::string withoutDigits(const std::string& strText)
{
    std::string out;
    for (char c : strText)
        if (c < '0' || c > '9') out += c;
    return out;
}

// What the run showed that the plain run showed too, with other figures: a success showing
// numbers the reply did not give.
std::vector<std::string> otherFigures(const Outcome& plain, const Outcome& run)
{
    std::vector<std::string> out;
    for (const std::string& item : run.shown) {
        if (std::find(plain.shown.begin(), plain.shown.end(), item) != plain.shown.end()) continue;
        for (const std::string& success : plain.shown)
            if (withoutDigits(success) == withoutDigits(item)) out.push_back(item + " (the plain run: " + success + ")");
    }
    return out;
}

// A device left behind by a paid scenario's reply: the player's next try sends no paid request,
// changes nothing, and the screen shows why (the button disabled, or the held text).
void expectPaidHeld(const std::string& scenario, const Outcome& run, std::set<std::string>& retried)
{
    if (!run.bRetried) return;
    retried.insert(scenario);
    // The windows reopened may read their lists again; nothing else goes.
    std::vector<std::string> paid;
    for (const std::string& strMethod : run.retryMethods)
        if (strMethod.compare(0, 3, "get") != 0) paid.push_back(strMethod);
    EXPECT_TRUE(paid.empty()) << "a paid request sent again while behind: " << joined(paid);
    EXPECT_TRUE(run.strRetryMemory == run.strMemory) << "the try while behind changed memory:\n"
                                                     << lineDiff(run.strMemory, run.strRetryMemory);
    EXPECT_FALSE(run.bRetryButtonEnabled) << "the paid button is offered while behind";
    const std::string strHeld = "prompt " + CTablePool::shared()->getStrByKeyword("PaidRequestHeld");
    const bool bExplained =
        std::find(run.retryShown.begin(), run.retryShown.end(), strHeld) != run.retryShown.end();
    EXPECT_TRUE(bExplained || kPaidScenarios.at(scenario).szButton) << "the held request not explained; shown: "
                                                                      << joined(run.retryShown);
}

class ReplyUnitProperty : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { cocos2d::CCConsoleCapture::setQuiet(true); }
    void TearDown() override { cocos2d::CCConsoleCapture::clear(); }
};

TEST_F(ReplyUnitProperty, EveryReplyIsKeptWholeOrNotAtAll)
{
    const std::vector<Input> inputs = corpus();
    ASSERT_FALSE(inputs.empty());
    std::set<std::string> reached;
    std::set<std::string> retried;
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.strFile);
        const replyscenarios::Scenario& scenario = replyscenarios::pick(input.strScenario);
        ASSERT_EQ(input.strScenario, scenario.szName) << "a corpus file names no scenario";
        reached.insert(scenario.szName);
        const bool bCommitted = codeOne(input.strReply);
        const bool bWatched = kUnwatchedScenarios.count(scenario.szName) == 0;

        const Outcome plain = runScenario(scenario, input.strReply, WriteFault::None);
        ASSERT_TRUE(plain.bSettled) << "the scenario never settled";
        EXPECT_GT(plain.methods.size(), 0u) << "the scenario sent nothing";
        EXPECT_FALSE(plain.bTargetGone) << "a reply never reached its handler";
        EXPECT_TRUE(plain.strMemory == plain.strDisk) << "plain: memory (-) and disk (+) differ:\n"
                                                      << lineDiff(plain.strMemory, plain.strDisk);
        if (bCommitted) {
            EXPECT_FALSE(plain.bBehind) << "plain: a reply of code 1 not kept";
        }
        // What the replies changed (a tap's own write before them is no part of it).
        const bool bRows = rowsOf(plain.strMemory) != rowsOf(plain.strSent);
        const bool bPlayer = playerOf(plain.strMemory) != playerOf(plain.strSent);

        for (WriteFault eFault : {WriteFault::Abort, WriteFault::Rollback, WriteFault::Commit, WriteFault::PlayerFile}) {
            SCOPED_TRACE(windowkit::faultName(eFault));
            const Outcome run = runScenario(scenario, input.strReply, eFault);
            EXPECT_TRUE(run.strMemory == run.strDisk) << "memory (-) and disk (+) differ:\n"
                                                      << lineDiff(run.strMemory, run.strDisk);
            // A fault where the plain run changed nothing may still meet a write of a value as it
            // was: then too the reply fails whole, or it changes nothing.
            const bool bReached = eFault == WriteFault::PlayerFile ? bPlayer : bRows;
            if (bReached || run.strMemory != plain.strMemory) expectFailedWhole(plain, run, bCommitted, bWatched);
            expectPaidHeld(scenario.szName, run, retried);
        }

        {
            SCOPED_TRACE("numbers as text");
            const Outcome run = runScenario(scenario, numbersAsText(input.strReply), WriteFault::None);
            EXPECT_TRUE(run.strMemory == plain.strMemory) << "the plain run (-) and this (+) differ:\n"
                                                          << lineDiff(plain.strMemory, run.strMemory);
            EXPECT_TRUE(run.strDisk == plain.strDisk) << "on disk, the plain run (-) and this (+) differ:\n"
                                                      << lineDiff(plain.strDisk, run.strDisk);
            EXPECT_EQ(plain.bBehind, run.bBehind) << "the catch-up mark";
        }

        const std::string strBare = withoutInfo(input.strReply);
        if (!strBare.empty()) {
            SCOPED_TRACE("\"info\" left out");
            const Outcome run = runScenario(scenario, strBare, WriteFault::None);
            EXPECT_TRUE(run.strMemory == run.strDisk) << "memory (-) and disk (+) differ:\n"
                                                      << lineDiff(run.strMemory, run.strDisk);
            const std::string strWritten = writtenWithoutInfo(scenario.szName, userPart(run.strSent));
            EXPECT_TRUE(userPart(run.strMemory) == strWritten)
                << "the player's records or profile (+) not as expected (-) after a reply without its info:\n"
                << lineDiff(strWritten, userPart(run.strMemory));
            EXPECT_EQ(changesThePlayer(run.methods), run.bBehind) << "the catch-up mark";
            auto showed = [&run](const std::string& strItem) {
                return std::find(run.shown.begin(), run.shown.end(), strItem) != run.shown.end();
            };
            const std::string strFailure = failureWithoutInfo(scenario.szName);
            if (strFailure.empty()) {
                EXPECT_FALSE(showed(commonFailure())) << "a failure shown for the server's success: " << joined(run.shown);
            } else {
                EXPECT_TRUE(showed(strFailure)) << "no failure shown; shown: " << joined(run.shown);
            }
            const std::vector<std::string> madeUp = otherFigures(plain, run);
            EXPECT_TRUE(madeUp.empty()) << "shown with figures the reply did not give: " << joined(madeUp);
            expectPaidHeld(scenario.szName, run, retried);
        }
    }
    // Every scenario has a reply of its own in the corpus.
    if (getenv("TARNELS_REPLY_UNIT_ONLY")) return;
    for (const replyscenarios::Scenario& scenario : replyscenarios::scenarios())
        EXPECT_TRUE(reached.count(scenario.szName)) << scenario.szName << " has no captured reply";
    for (const auto& paid : kPaidScenarios)
        EXPECT_TRUE(retried.count(paid.first)) << paid.first << " was never tried again while behind";
}

}  // namespace
