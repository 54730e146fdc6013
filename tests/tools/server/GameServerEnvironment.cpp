/*
 * Finds or starts one game server for the test program and wraps each test in a session of it.
 * Static initialisation registers the environment and the listener with gtest; from then on SetUp
 * calls start, and the listener calls beginSession and endSession around each test. m_port is
 * where sessions are opened, while m_sessionPort is where the current test's requests and controls
 * go, whether to its session or to a kept server. log reads the file at m_logPath and picks out
 * the lines of the current session.
 */
#include "GameServerEnvironment.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Config/TarnelsConfig.h"
#include "testkit/CCLocalHttpServer.h"
#include "testkit/CCTempDir.h"

namespace gameserver {

namespace {

// A session for every test, opened before it starts and closed after it.
class SessionListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        // When the server did not start there is no port to ask for a session.
        if (GameServer::shared().running())
            GameServer::shared().beginSession(std::string(test.test_suite_name()) + "." + test.name());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { GameServer::shared().endSession(); }
};

// gtest takes ownership of both objects, so nothing here deletes them.
bool registerAll()
{
    ::testing::AddGlobalTestEnvironment(new GameServerEnvironment());
    ::testing::UnitTest::GetInstance()->listeners().Append(new SessionListener());
    return true;
}

// The initialiser runs before main, so both are registered by the time the tests start.
const bool s_registered = registerAll();

// libcurl may hand over a reply in several pieces, hence the append. Returning any other number
// than the bytes given would abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A synchronous POST for the control paths; the HTTP status, or 0 when nothing answered.
long post(const std::string& url, const std::string& body, std::string* reply)
{
    CURL* curl = curl_easy_init();
    if (!curl) return 0;
    std::string data;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // libcurl keeps only the pointer, so body has to live until the transfer is done. The explicit
    // size below lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, (long)body.size());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &data);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    long status = 0;
    // status stays 0 if the transfer fails, even when part of a reply has already arrived in data.
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (reply) *reply = data;
    return status;
}

// The text as a JSON string with its quotes and escapes, ready to be put into a hand-built body:
// a"b becomes "a\"b".
std::string jsonText(const std::string& text)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), (rapidjson::SizeType)text.size());
    return buffer.GetString();
}

// A missing member and one that is not a string both give "". v must be an object, which the
// callers check first.
std::string member(const rapidjson::Value& v, const char* name)
{
    rapidjson::Value::ConstMemberIterator it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                       : std::string();
}

std::string compact(const rapidjson::Value& v)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
}

// Returns false, with e untouched, for a line that is not a JSON object or belongs to another
// session. Members that are missing or of the wrong type leave the defaults of LogEntry in place,
// such as -1 for signOk.
bool readEntry(const std::string& line, const std::string& session, LogEntry& e)
{
    rapidjson::Document d;
    d.Parse(line.c_str());
    if (d.HasParseError() || !d.IsObject() || member(d, "session") != session) return false;
    e.line = line;
    e.seq = d.HasMember("seq") && d["seq"].IsInt() ? d["seq"].GetInt() : 0;
    e.path = member(d, "path");
    e.methodName = member(d, "methodName");
    e.method = member(d, "method");
    e.paramText = member(d, "param_text");
    if (d.HasMember("param") && (d["param"].IsObject() || d["param"].IsArray())) e.param = compact(d["param"]);
    if (d.HasMember("batch") && d["batch"].IsArray()) {
        for (const rapidjson::Value& item : d["batch"].GetArray()) {
            // Items that are not objects are skipped, so e.batch can be shorter than the batch in
            // the log.
            if (item.IsObject()) e.batch.emplace_back(member(item, "method"), member(item, "param_text"));
        }
    }
    e.userId = member(d, "userId");
    e.deviceId = member(d, "deviceID");
    e.version = member(d, "version");
    if (d.HasMember("sign_ok") && d["sign_ok"].IsBool()) e.signOk = d["sign_ok"].GetBool() ? 1 : 0;
    if (d.HasMember("code") && d["code"].IsInt()) e.code = d["code"].GetInt();
    e.errMsg = member(d, "errMsg");
    e.misbehaviour = member(d, "switch");
    e.body = member(d, "body");
    return true;
}

}  // namespace

// A server of this program's own, with its log in a temporary folder.
struct GameServer::OwnServer
{
    // Declared ahead of server because the server's arguments need its path. Members are destroyed
    // in reverse order, so the folder also outlasts the process that writes its log there.
    cocos2d::testkit::TempDir dir;
    cocos2d::testkit::LocalHttpServer server;
    OwnServer()
        : server(TARNELS_PYTHON3, TARNELS_GAME_SERVER,
                 {"--stdin-lifetime", "--log", dir.file("requests.jsonl")})
    {
    }
};

// A server of one test's own keeping its players in a folder, its log beside it.
struct GameServer::KeptServer
{
    // Ahead of server for the same reason as in OwnServer; the players' folder belongs to the
    // caller and outlives this object.
    cocos2d::testkit::TempDir dir;
    cocos2d::testkit::LocalHttpServer server;
    explicit KeptServer(const std::string& playersFolder)
        : server(TARNELS_PYTHON3, TARNELS_GAME_SERVER,
                 {"--stdin-lifetime", "--players", playersFolder, "--log", dir.file("requests.jsonl")})
    {
    }
};

GameServer& GameServer::shared()
{
    static GameServer server;
    return server;
}

GameServer::GameServer() : m_curl(false), m_port(0), m_sessionCount(0), m_sessionPort(0) {}

GameServer::~GameServer() { stop(); }

bool GameServer::start()
{
    if (running()) return true;
    if (!m_curl) m_curl = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    const char* info = getenv("TARNELS_GAME_SERVER_INFO");
    // With the variable set, the server is already running and the file it names gives the port
    // and the log. An unusable file is a failure and not a reason to start another server.
    if (info && info[0]) {
        std::ifstream in(info);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document d;
        d.Parse(text.str().c_str());
        if (!d.HasParseError() && d.IsObject() && d.HasMember("port") && d["port"].IsInt()) {
            m_port = d["port"].GetInt();
            m_logPath = member(d, "log");
            return true;
        }
        ADD_FAILURE() << "TARNELS_GAME_SERVER_INFO names no running server: " << info;
        return false;
    }
    m_own.reset(new OwnServer());
    if (!m_own->server.start()) {
        // Dropping the failed server leaves the object as it was, so running() stays false.
        m_own.reset();
        return false;
    }
    m_port = m_own->server.port();
    m_logPath = m_own->dir.file("requests.jsonl");
    return true;
}

// The session must end first, as closing it posts to the server through libcurl. A server found
// through the environment variable is only forgotten, since m_own is empty then.
void GameServer::stop()
{
    endSession();
    m_own.reset();
    m_port = 0;
    if (m_curl) curl_global_cleanup();
    m_curl = false;
}

// Opens a session on the main port and points the client at the port in the reply. The name gains
// the process id and a counter, as in "Suite.Test.4242.3".
bool GameServer::beginSession(const std::string& testName)
{
    endSession();
    // Unique across the parallel test processes that share one server.
    std::string name = testName + "." + std::to_string(getpid()) + "." + std::to_string(++m_sessionCount);
    std::string reply;
    long status = post("http://127.0.0.1:" + std::to_string(m_port) + "/control/session",
                       "{\"name\":" + jsonText(name) + "}", &reply);
    rapidjson::Document d;
    d.Parse(reply.c_str());
    // An empty or broken reply leaves d a non-object, and that check has to come before HasMember,
    // which needs an object.
    if (status != 200 || !d.IsObject() || !d.HasMember("port") || !d["port"].IsInt()) {
        ADD_FAILURE() << "the stand-in game server opened no session: " << status << " " << reply;
        return false;
    }
    // Set only after a good reply, so a failed start leaves endSession nothing to close.
    m_session = name;
    m_sessionPort = d["port"].GetInt();
    // The hand-over: the client posts wherever its configuration says.
    return CTarnelsConfig::setServerAddress("127.0.0.1:" + std::to_string(m_sessionPort));
}

bool GameServer::startKeptServer(const std::string& playersFolder)
{
    // A kept server still running must go first, or its port and log would be saved below as those
    // of the session.
    stopKeptServer();
    // Held in a local until it runs, so a failed start leaves the session's port and log as they
    // were.
    std::unique_ptr<KeptServer> pKept(new KeptServer(playersFolder));
    if (!pKept->server.start()) {
        ADD_FAILURE() << "the stand-in game server on " << playersFolder << " did not start";
        return false;
    }
    m_nSessionPortBeforeKept = m_sessionPort;
    m_logPathBeforeKept = m_logPath;
    m_sessionPort = pKept->server.port();
    m_logPath = pKept->dir.file("requests.jsonl");
    m_kept = std::move(pKept);
    return CTarnelsConfig::setServerAddress("127.0.0.1:" + std::to_string(m_sessionPort));
}

void GameServer::stopKeptServer()
{
    // Without a kept server the saved values are stale and must not overwrite the session's.
    if (!m_kept) return;
    m_kept.reset();
    m_sessionPort = m_nSessionPortBeforeKept;
    m_logPath = m_logPathBeforeKept;
    if (m_sessionPort > 0) CTarnelsConfig::setServerAddress("127.0.0.1:" + std::to_string(m_sessionPort));
}

void GameServer::endSession()
{
    // This puts the session's own port back, so that the close below reaches the session and not
    // the kept server.
    stopKeptServer();
    if (m_sessionPort > 0) post("http://127.0.0.1:" + std::to_string(m_sessionPort) + "/control/close", "{}", NULL);
    m_sessionPort = 0;
    m_session.clear();
}

std::string GameServer::endpointUrl() { return CTarnelsConfig::getCentralServerUrl(); }

// Anything but status 200 fails the test and empties *pReply, so users() gives "" and never an
// error text.
bool GameServer::control(const std::string& command, const std::string& jsonBody, std::string* pReply)
{
    std::string reply;
    long status = post("http://127.0.0.1:" + std::to_string(m_sessionPort) + "/control/" + command, jsonBody, &reply);
    if (status != 200) ADD_FAILURE() << "control " << command << " answered " << status << ": " << reply;
    if (pReply) *pReply = status == 200 ? reply : std::string();
    return status == 200;
}

std::string GameServer::users()
{
    std::string reply;
    control("users", "{}", &reply);
    return reply;
}

bool GameServer::setSwitch(const std::string& method, const std::string& mode, int count, int ms)
{
    // Strings go through jsonText and numbers are written bare, as in
    // {"method":"*","mode":"delay","count":1,"ms":50}.
    return control("switch", "{\"method\":" + jsonText(method) + ",\"mode\":" + jsonText(mode) +
                                 ",\"count\":" + std::to_string(count) + ",\"ms\":" + std::to_string(ms) + "}");
}

bool GameServer::clearSwitches() { return control("clear", "{}"); }

bool GameServer::useFixtureFolder(const std::string& folder)
{
    return control("data", "{\"dir\":" + jsonText(folder) + "}");
}

std::vector<LogEntry> GameServer::log()
{
    std::vector<LogEntry> entries;
    std::ifstream in(m_logPath);
    std::string line;
    while (std::getline(in, line)) {
        // A new entry for each line, so that no field carries over from the line before.
        LogEntry e;
        // A kept server's requests are its main session's ("").
        if ((m_kept || !m_session.empty()) && readEntry(line, m_kept ? std::string() : m_session, e))
            entries.push_back(e);
    }
    return entries;
}

void GameServerEnvironment::SetUp()
{
    // A fatal failure here makes gtest skip the tests, which could not reach a server anyway.
    ASSERT_TRUE(GameServer::shared().start()) << "the stand-in game server did not start";
}

void GameServerEnvironment::TearDown() { GameServer::shared().stop(); }

}  // namespace gameserver
