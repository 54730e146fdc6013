// The town hub (window 17) while the session's catch-up reads the player's user data and profile
// from the server again and keeps them: the frames from the device falling behind until it has
// caught up, against the hub's plain-SDL floor. The replies are the stand-in server's sample player
// (user 10001 of tools/server/data/users.json), answered at once by a transport of the benchmark's
// own, so the frames hold the catch-up's own work and no network wait.
#include "window_frames.h"

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "Network/HttpEngine.h"
#include "Network/NetMethod.h"
#include "Network/ReplyCatchUp.h"
#include "UIWindow/TarnelsDelegate.h"
#include "modules/gzip/KVGZip.h"
#include "modules/json/KVJsonEngine.h"
#include "network/HttpClient.h"
#include "network/HttpTransport.h"
#include "platform/CCFileUtils.h"

namespace {

std::string readText(const std::string& path)
{
    unsigned long size = 0;
    unsigned char* bytes = cocos2d::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    std::string text(bytes ? reinterpret_cast<const char*>(bytes) : "", bytes ? size : 0);
    delete[] bytes;
    return text;
}

// The sample player's records and profile as the server's two replies.
struct Replies
{
    std::string userData;
    std::string profile;
};

Replies sampleReplies()
{
    Replies out;
    rapidjson::Document users;
    users.Parse(readText(std::string(TARNELS_SERVER_DATA) + "users.json").c_str());
    rapidjson::Document fixture;
    fixture.Parse(readText(std::string(TARNELS_SERVER_DATA) + "getUserInfo.json").c_str());
    if (!users.IsArray() || !fixture.IsObject() || !fixture.HasMember("info")) return out;
    for (rapidjson::Value& user : users.GetArray()) {
        if (!user.HasMember("TNUserID") || !user["TNUserID"].IsString() ||
            std::string(user["TNUserID"].GetString()) != "10001")
            continue;
        rapidjson::Value& info = fixture["info"];
        for (auto& member : user["UserInfo"].GetObject()) {
            rapidjson::Value value(member.value, fixture.GetAllocator());
            if (info.HasMember(member.name)) {
                info[member.name] = value;
            } else {
                info.AddMember(rapidjson::Value(member.name, fixture.GetAllocator()), value, fixture.GetAllocator());
            }
        }
        out.profile = "{\"code\":1,\"errMsg\":\"\",\"info\":" + KelvoHelper::KVJsonEngine::compactText(info) + "}";
        out.userData =
            "{\"code\":1,\"errMsg\":\"\",\"info\":" + KelvoHelper::KVJsonEngine::compactText(user["UserData"]) + "}";
    }
    return out;
}

// Answers the catch-up's two reads with the sample player's data, anything else with an empty
// success, at once and compressed as the server does.
class CatchUpTransport : public cocos2d::extension::CCHttpTransport
{
public:
    explicit CatchUpTransport(Replies replies) : m_replies(std::move(replies)) {}
    void perform(cocos2d::extension::CCHttpTransfer& transfer, const std::atomic<bool>&) override
    {
        const std::vector<std::string> methods =
            CNetMethod::getBodyMethods(std::string(transfer.body.begin(), transfer.body.end()));
        std::string reply = "{\"code\":1,\"errMsg\":\"\",\"info\":{}}";
        if (!methods.empty() && methods[0] == "getUserDataInfo") reply = m_replies.userData;
        if (!methods.empty() && methods[0] == "getUserInfo") reply = m_replies.profile;
        std::string body;
        KelvoHelper::CKVGZip::gzcompress((unsigned char*)&reply[0], reply.size(), body);
        transfer.completed = true;
        transfer.responseCode = 200;
        transfer.responseData.assign(body.begin(), body.end());
    }
    void interrupt() override {}

private:
    Replies m_replies;
};

// The device was behind the server before the frame: the frame may hold the catch-up's work.
bool s_bBehindBeforeFrame = false;
const int kFallsBehindAt = 30;

void BM_HubCatchUp(benchmark::State& state)
{
    const Replies replies = sampleReplies();
    if (replies.userData.empty() || replies.profile.empty()) {
        state.SkipWithError("users.json has no sample player 10001");
        return;
    }
    benchutil::windowFramesWith(
        state, 17, 240,
        [&replies](wndtest::WindowEnv&, int frame) {
            if (frame == 0) {
                cocos2d::extension::CCHttpClient::getInstance()->setTransport(
                    std::unique_ptr<cocos2d::extension::CCHttpTransport>(new CatchUpTransport(replies)));
                CTarnelsDelegate::setGameStateHook([] { return 2; });
                // A hub of a session has sent requests long before: the client's first request
                // (its worker and its transfer's first set-up) is no part of the catch-up. And its
                // device holds the records as the login's full sync wrote them, every table made.
                CHttpEngine::onRequest(E_Url_GameServer, CNetMethod::getUserIdPostData("getServerTime"), nullptr, nullptr,
                                       nullptr, false);
                std::string strRecords = replies.userData;
                CUserData::shared()->parseJsonData(&strRecords[0]);
            }
            if (frame == kFallsBehindAt) CReplyCatchUp::replyNotKept("BM_HubCatchUp: the device falls behind");
            // The reads are answered between frames, as a fast server would.
            cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(1000);
            s_bBehindBeforeFrame = CReplyCatchUp::isBehind();
            if (frame == 239) CTarnelsDelegate::setGameStateHook(nullptr);
        },
        [](int frame) { return frame >= kFallsBehindAt && s_bBehindBeforeFrame; });
}

}  // namespace

BENCHMARK(BM_HubCatchUp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
