// The session's catch-up under faults: what a held control says after a try that met each kind
// of fault (a server that answers badly is there; only a request no answer came back for may not
// have reached it), nothing sent or applied while a battle is played, and reads the device
// cannot save kept neither in memory nor on disk. The device falls behind the same way in each:
// a gold purchase the server charged whose player file could not be written.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>

#include "CatchUp.h"
#include "Players.h"
#include "ReplySaves.h"
#include "Config/TarnelsConfig.h"
#include "Network/HttpEngine.h"
#include "Network/ReplyCatchUp.h"
#include "Table/TablePool.h"
#include "UIWindow/Login/SessionCatchUp.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindow.h"
#include "base_inc/KVDBDefine.h"
#include "local/KVFileCommit.h"
#include "network/HttpClient.h"

using namespace windowkit;
using namespace playertrips;

namespace {

// The game state the delegate's timer sees for the rest of a scope: 2 the town, 3 a battle.
class GameState
{
public:
    explicit GameState(int nState) { set(nState); }
    ~GameState() { CTarnelsDelegate::setGameStateHook(nullptr); }
    void set(int nState)
    {
        s_nState = nState;
        CTarnelsDelegate::setGameStateHook([] { return s_nState; });
    }

private:
    static int s_nState;
};
int GameState::s_nState = 0;

const int kTown = 2;
const int kBattle = 3;

std::string heldText(const char* szKeyword)
{
    return CTablePool::shared()->getStrByKeyword(szKeyword);
}

// The wealthy player on the gold window, behind the server: the purchase was charged there and
// its player file could not be written here.
void behindAfterAGoldPurchase(WindowDriver& d)
{
    wealthyPlayer(d);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    d.push(E_UIWND_BuyGold);
    d.step(2);
    makeWritesFail(WriteFault::PlayerFile, kNoRows);
    tapIfOpen(d, E_UIWND_BuyGold, "Button_Use");
    EXPECT_TRUE(d.pump());
    d.step(2);
    makeWritesFail(WriteFault::None, kNoRows);
    ASSERT_EQ(1, requestsOf(d, "buyGameCurrency"));
    ASSERT_TRUE(CReplyCatchUp::isBehind());
    ASSERT_NE(serverPurse(d), devicePurse()) << "the server charged, the device kept nothing";
}

// Town frames, each after the background work, until the next try of the catch-up has ended
// (a failure's wait begun, or caught up).
bool oneTry(WindowDriver& d)
{
    GameState town(kTown);
    const int nTries = CSessionCatchUp::shared()->getTries();
    return d.stepUntil(
        [&]() {
            return CSessionCatchUp::shared()->getTries() > nTries &&
                   (CSessionCatchUp::shared()->getWait() > 0.0f || !CReplyCatchUp::isBehind());
        },
        "the catch-up's try");
}

// What a tap on the gold window's held purchase says.
std::string heldTapSays(WindowDriver& d)
{
    tapIfOpen(d, E_UIWND_CommonWordTip, "Button_Wnd_Close");
    d.step(1);
    tapIfOpen(d, E_UIWND_BuyGold, "Button_Use");
    return d.promptTexts();
}

// A loopback port nothing listens on.
int closedPort()
{
    const int nSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLength = sizeof(address);
    int nPort = 0;
    if (nSocket >= 0 && bind(nSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(nSocket, reinterpret_cast<sockaddr*>(&address), &nLength) == 0)
        nPort = ntohs(address.sin_port);
    if (nSocket >= 0) close(nSocket);
    return nPort;
}

// Memory holds what the disk holds. Memory is read first: reading the disk loads the player record.
void expectMemoryOnDisk()
{
    const std::string strMemory = memoryText();
    const std::string strDisk = diskText();
    EXPECT_TRUE(strMemory == strDisk) << lineDiff(strMemory, strDisk);
}

struct FaultCase
{
    const char* szName;
    std::function<void(WindowDriver&)> set;
    std::function<void(WindowDriver&)> clear;
    CSessionCatchUp::E_State eState;
    const char* szKeyword;
};

std::function<void(WindowDriver&)> serverSwitch(const char* szMethod, const char* szMode)
{
    return [szMethod, szMode](WindowDriver&) {
        ASSERT_TRUE(gameserver::GameServer::shared().setSwitch(szMethod, szMode));
    };
}

void clearServerSwitches(WindowDriver&)
{
    ASSERT_TRUE(gameserver::GameServer::shared().clearSwitches());
}

}  // namespace

// A try that met each kind of fault: the state it leaves, the text a held control says, and the
// catch-up by itself once the fault is gone.
TEST(CatchUpUnderFaults, AServerThatAnswersBadlyIsBeingCheckedOnlyNoAnswerIsOffline)
{
    static int s_nTimeout = 0;
    const FaultCase cases[] = {
        {"the user data answered with status 500", serverSwitch("getUserDataInfo", "http500"), clearServerSwitches,
         CSessionCatchUp::eState_Checking, "PaidRequestHeld"},
        {"the profile answered with status 500", serverSwitch("getUserInfo", "http500"), clearServerSwitches,
         CSessionCatchUp::eState_Checking, "PaidRequestHeld"},
        {"an empty body", serverSwitch("getUserDataInfo", "empty"), clearServerSwitches, CSessionCatchUp::eState_Checking,
         "PaidRequestHeld"},
        {"a body that is no JSON", serverSwitch("getUserDataInfo", "garbage"), clearServerSwitches,
         CSessionCatchUp::eState_Checking, "PaidRequestHeld"},
        {"a reply without a status", serverSwitch("getUserInfo", "blank"), clearServerSwitches,
         CSessionCatchUp::eState_Checking, "PaidRequestHeld"},
        {"the connection closed unanswered", serverSwitch("getUserDataInfo", "drop"), clearServerSwitches,
         CSessionCatchUp::eState_Unreachable, "PaidRequestHeldOffline"},
        {"no answer within the bound",
         [](WindowDriver& d) {
             s_nTimeout = CTarnelsConfig::getHttpTimeout();
             CTarnelsConfig::setHttpTimeout(1);
             serverSwitch("getUserDataInfo", "hang")(d);
         },
         [](WindowDriver& d) {
             CTarnelsConfig::setHttpTimeout(s_nTimeout);
             clearServerSwitches(d);
         },
         CSessionCatchUp::eState_Unreachable, "PaidRequestHeldOffline"},
        {"no connection",
         [](WindowDriver&) {
             const int nPort = closedPort();
             ASSERT_GT(nPort, 0);
             ASSERT_TRUE(CTarnelsConfig::setServerAddress("127.0.0.1:" + std::to_string(nPort)));
         },
         [](WindowDriver&) {
             ASSERT_TRUE(CTarnelsConfig::setServerAddress("127.0.0.1:" +
                                                          std::to_string(gameserver::GameServer::shared().port())));
         },
         CSessionCatchUp::eState_Unreachable, "PaidRequestHeldOffline"},
        {"no network", [](WindowDriver& d) { d.setNetwork(0); }, [](WindowDriver& d) { d.setNetwork(1); },
         CSessionCatchUp::eState_Unreachable, "PaidRequestHeldOffline"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.szName);
        WindowDriver d;
        behindAfterAGoldPurchase(d);
        if (::testing::Test::HasFatalFailure()) return;
        const std::pair<int, int> kept = devicePurse();
        const int nTries = CSessionCatchUp::shared()->getTries();
        c.set(d);
        ASSERT_TRUE(oneTry(d));
        c.clear(d);
        EXPECT_EQ(nTries + 1, CSessionCatchUp::shared()->getTries());
        EXPECT_TRUE(CReplyCatchUp::isBehind());
        EXPECT_EQ(c.eState, CSessionCatchUp::shared()->getState());
        EXPECT_EQ(heldText(c.szKeyword), CUIWindow::paidHoldText());
        const std::string strSaid = heldTapSays(d);
        EXPECT_NE(std::string::npos, strSaid.find(heldText(c.szKeyword))) << "said: " << strSaid;
        EXPECT_EQ(kept, devicePurse()) << "nothing of the failed try was kept";
        EXPECT_EQ(1, requestsOf(d, "buyGameCurrency"));
        // The fault is gone: caught up by itself after its wait.
        ASSERT_TRUE(catchUpInSession(d)) << d.promptTexts();
        EXPECT_EQ(serverPurse(d), devicePurse());
        EXPECT_EQ(CSessionCatchUp::eState_UpToDate, CSessionCatchUp::shared()->getState());
    }
}

// A battle begins while a read of the catch-up is on its way (the user data, then the profile
// read that follows it): its reply is not applied during the battle and nothing more is sent; the
// player's data stays as the battle began with it. After the battle the same try reads again and
// catches up, with nothing charged.
TEST(CatchUpUnderFaults, NothingIsSentOrAppliedWhileABattleIsPlayed)
{
    for (const char* szRead : {"getUserDataInfo", "getUserInfo"}) {
        SCOPED_TRACE(szRead);
        WindowDriver d;
        behindAfterAGoldPurchase(d);
        if (::testing::Test::HasFatalFailure()) return;
        const std::pair<int, int> kept = devicePurse();
        const int nTries = CSessionCatchUp::shared()->getTries();
        // The read is answered four seconds after the server took it: the battle starts first,
        // however slow the frames.
        ASSERT_TRUE(gameserver::GameServer::shared().setSwitch(szRead, "delay", 1, 4000));
        const int nThisRead = requestsOf(d, szRead);
        const int nUserData = requestsOf(d, "getUserDataInfo");
        std::string strMemory;
        {
            GameState state(kTown);
            // Town frames, without waiting for the reply, until the server has the read; then the
            // battle starts, before any later frame could deliver it.
            ASSERT_TRUE(d.harness().stepUntil([&]() { return requestsOf(d, szRead) > nThisRead; }, []() {},
                                              cocos2d::testkit::Harness::kWaitSeconds))
                << "the read was not sent";
            KelvoDB::CKVFileCommit::awaitQueued();
            strMemory = memoryText();
            const int nReads = requestsOf(d, "getUserDataInfo") + requestsOf(d, "getUserInfo");
            state.set(kBattle);
            ASSERT_TRUE(d.stepUntil([]() { return CHttpEngine::getRequestsInFlight() == 0; }, "the delayed reply"));
            // However long the battle, nothing is applied or sent.
            for (int i = 0; i < 600; ++i) d.step(1);
            EXPECT_EQ(nReads, requestsOf(d, "getUserDataInfo") + requestsOf(d, "getUserInfo"))
                << "a read sent during a battle";
            EXPECT_EQ(kept, devicePurse());
            KelvoDB::CKVFileCommit::awaitQueued();
            EXPECT_TRUE(strMemory == memoryText()) << lineDiff(strMemory, memoryText());
            EXPECT_TRUE(CReplyCatchUp::isBehind());
            EXPECT_EQ(nTries + 1, CSessionCatchUp::shared()->getTries());
        }
        // The battle is over: the same try reads again and catches up.
        ASSERT_TRUE(catchUpInSession(d)) << d.promptTexts();
        EXPECT_EQ(nTries + 1, CSessionCatchUp::shared()->getTries()) << "the try was lost";
        EXPECT_EQ(nThisRead + 2, requestsOf(d, szRead)) << "the read set aside is made once more";
        EXPECT_EQ(nUserData + (std::string(szRead) == "getUserDataInfo" ? 2 : 1), requestsOf(d, "getUserDataInfo"));
        EXPECT_EQ(serverPurse(d), devicePurse());
        EXPECT_EQ(1, requestsOf(d, "buyGameCurrency")) << "charged once";
        expectMemoryOnDisk();
    }
}

// Reads the device cannot save: the user data's rows refused (a write, the whole transaction, the
// COMMIT) or the player file refusing the profile. Memory keeps what the disk keeps, the player
// reads that the device cannot save, and the catch-up succeeds by itself once writes are taken.
TEST(CatchUpUnderFaults, ReadsTheDeviceCannotSaveAreKeptNeitherInMemoryNorOnDisk)
{
    // The purchase's record of the day's gold purchases is the user data the server changed.
    const struct
    {
        WriteFault eFault;
        KelvoDB::E_TblUserData eTable;
    } cases[] = {
        {WriteFault::Abort, KelvoDB::TblUserData_TNUserOperationRec},
        {WriteFault::Rollback, KelvoDB::TblUserData_TNUserOperationRec},
        {WriteFault::Commit, KelvoDB::TblUserData_TNUserOperationRec},
        {WriteFault::PlayerFile, kNoRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(faultName(c.eFault));
        WindowDriver d;
        behindAfterAGoldPurchase(d);
        if (::testing::Test::HasFatalFailure()) return;
        const std::pair<int, int> kept = devicePurse();
        KelvoDB::CKVFileCommit::awaitQueued();
        const std::string strMemory = memoryText();
        makeWritesFail(c.eFault, c.eTable);
        ASSERT_TRUE(oneTry(d));
        EXPECT_EQ(CSessionCatchUp::eState_CannotSave, CSessionCatchUp::shared()->getState());
        EXPECT_EQ(heldText("PaidRequestHeldNoSave"), CUIWindow::paidHoldText());
        const std::string strSaid = heldTapSays(d);
        EXPECT_NE(std::string::npos, strSaid.find(heldText("PaidRequestHeldNoSave"))) << "said: " << strSaid;
        EXPECT_EQ(kept, devicePurse());
        KelvoDB::CKVFileCommit::awaitQueued();
        makeWritesFail(WriteFault::None, kNoRows);
        // The user data, read before the profile, is kept when only the profile was refused.
        if (c.eFault != WriteFault::PlayerFile) {
            EXPECT_TRUE(strMemory == memoryText()) << lineDiff(strMemory, memoryText());
        }
        expectMemoryOnDisk();
        // Writes are taken again: caught up by itself.
        ASSERT_TRUE(catchUpInSession(d)) << d.promptTexts();
        EXPECT_EQ(serverPurse(d), devicePurse());
        expectMemoryOnDisk();
        EXPECT_EQ(1, requestsOf(d, "buyGameCurrency"));
    }
}
