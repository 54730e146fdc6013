// The full first login against the loopback stand-in server with a definition reply of about
// 2 MB: the frames from event 0 to the run state and the longest of them as a multiple of the
// 16.7 ms budget. Each frame is timed alone, after the HTTP worker has finished what it was
// doing (the transfer and whatever it reads off the main thread), as a player would feel it.
// Measured in the same loop: the same four requests (init user, definitions, user data, player
// record) posted as bare round trips with libcurl, and rapidjson's own parse of the definition
// reply's text, the floor of a frame that would read that reply itself.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Config/TarnelsConfig.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameServerEnvironment.h"
#include "GameState/GameStateManager.h"
#include "GameState/GameState_Login.h"
#include "Network/NetDefine.h"
#include "Network/NetMethod.h"
#include "UIWindow/UIWindowManager.h"
#include "frame_budget.h"
#include "launch_env.h"
#include "network/HttpClient.h"
#include "sdk/DesktopChannelStore.h"
#include "testkit/CCTempDir.h"

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

namespace {

// Rows per table, so that the 42 tables come to about 2 MB.
const int kRowsPerTable = 200;

std::string scaledTable(const std::string& name)
{
    std::ifstream in(std::string(TARNELS_DEFINITION_SAMPLES) + name + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document sample;
    sample.Parse(text.str().c_str());
    if (!sample.IsObject() || !sample.HasMember(name.c_str()) || !sample[name.c_str()].IsArray()) return text.str();
    const rapidjson::Value& rows = sample[name.c_str()];
    rapidjson::Document out;
    out.SetObject();
    rapidjson::Value array(rapidjson::kArrayType);
    for (int i = 0; rows.Size() && i < kRowsPerTable; ++i) {
        rapidjson::Value row(rows[(rapidjson::SizeType)(i % rows.Size())], out.GetAllocator());
        rapidjson::Value& key = row.MemberBegin()->value;
        if (key.IsString()) {
            std::string id = std::to_string(i + 1);
            key.SetString(id.c_str(), (rapidjson::SizeType)id.size(), out.GetAllocator());
        } else {
            key.SetInt(i + 1);
        }
        array.PushBack(row, out.GetAllocator());
    }
    out.AddMember(rapidjson::Value(name.c_str(), out.GetAllocator()), array, out.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    out.Accept(writer);
    return buffer.GetString();
}

size_t collect(char* p, size_t s, size_t n, void* out)
{
    static_cast<std::string*>(out)->append(p, s * n);
    return s * n;
}

size_t plainCurlPost(const std::string& url, const std::string& body)
{
    std::string reply;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, (long)body.size());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
    curl_easy_perform(c);
    curl_easy_cleanup(c);
    return reply.size();
}

// The definition reply's text as the stand-in server sends it: the 42 scaled tables in "info".
std::string s_definitionReply;

// One frame, timed without the wait for the worker before it.
double step(launchtest::LaunchEnv& env)
{
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(30000);
    return timeMs([&]() { env.step(1); });
}

void BM_FirstLoginToRunState(benchmark::State& state)
{
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.running()) {
        state.SkipWithError("the stand-in game server did not start");
        return;
    }
    std::vector<double> longest, baseline, plainParse;
    int frames = 0;
    for (auto _ : state) {
        launchtest::LaunchEnv env(false);
        CDesktopChannelStore::shared()->setLoginOutcome(CDesktopChannelStore::eLogin_NoToken);
        CTarnelsConfig::setHttpTimeout(30);
        CTarnelsConfig::setServerAddress(("127.0.0.1:" + std::to_string(server.port())).c_str());
        env.launch();
        CGameState_Login::shared()->setCheckLogin(false);
        env.stepUntilState(eGameState_Login);
        CGameState_Login::shared()->setCheckLogin(false);
        env.step(1);
        CUserInfo::shared()->m_eLoginMethod = eLoginMethod_Own;
        CUIWindowManager::shared()->postEvent(E_UIWND_Login, 0);
        double worst = 0;
        frames = 0;
        while (env.state() != eGameState_Run && frames < 2000) {
            worst = std::max(worst, step(env));
            ++frames;
        }
        longest.push_back(worst);
        // The same four requests as bare round trips, signed as the client signs them.
        const std::string strUser = CUserInfo::shared()->m_strTNUserID;
        const std::string strKey = CUserInfo::shared()->m_strUserNetKey;
        const std::string strUrl = server.endpointUrl();
        const std::string strParam = "{\"TNUserID\":\"" + strUser + "\"}";
        const std::string bodies[] = {
            CNetMethod::getHttpPostData(SC_HttpPostDataStructure("initializeUserByDeviceID", "{\"DeviceID\":\"x\"}",
                                                                 "doService")),
            CNetMethod::getHttpPostData(SC_HttpPostDataStructure("getDefinitionDataInfo", strParam, "doService")),
            CNetMethod::getHttpPostData(
                SC_HttpPostDataStructure("getUserDataInfo", "{\"TNUserID\":\"" + strUser + "\",\"ItemType\":0}",
                                         "doService")),
            CNetMethod::getHttpPostData(SC_HttpPostDataStructure("getUserInfo", strParam, "doService")),
        };
        baseline.push_back(timeMs([&]() {
            for (const std::string& body : bodies) benchmark::DoNotOptimize(plainCurlPost(strUrl, body));
        }));
        (void)strKey;
        plainParse.push_back(timeMs([&]() {
            rapidjson::Document document;
            document.Parse(s_definitionReply.c_str());
            benchmark::DoNotOptimize(document.IsObject());
        }));
    }
    state.counters["frames_event0_to_run"] = frames;
    state.counters["longest_frame_ms"] = medianMs(longest);
    state.counters["longest_frame_x_budget"] = medianMs(longest) / kBudgetMs;
    state.counters["bare_round_trips_ms"] = medianMs(baseline);
    state.counters["plain_parse_of_definitions_ms"] = medianMs(plainParse);
    state.counters["longest_frame_vs_plain_parse"] = medianMs(longest) / medianMs(plainParse);
}
BENCHMARK(BM_FirstLoginToRunState)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    cocos2d::testkit::TempDir fixtures;
    for (int t = 0; t < 42; ++t) {
        const std::string name = ns_DefinitionData::sDefinitionDataFileDB[t].szTblName;
        const std::string table = scaledTable(name);
        fixtures.write("definitions/" + name + ".json", table);
        s_definitionReply += (t ? "," : "") + table.substr(1, table.size() - 2);
    }
    s_definitionReply = "{\"code\":1,\"errMsg\":\"\",\"info\":{" + s_definitionReply + "}}";
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (server.start() && server.beginSession("login_bench")) server.useFixtureFolder(fixtures.path());
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
