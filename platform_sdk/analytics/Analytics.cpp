/*
 * Checks the arguments of each analytics call, turns the call into one line of text and hands it
 * to a single shared service object, which logs and stores it. The service's own methods are here
 * too: shared makes the object on first use and reset deletes it, which also ends the life of
 * account pointers taken from it. setAccountId creates the record of an id, and setLevel works
 * only on a record that exists.
 */
#include "analytics/Analytics.h"

#include <cstdio>
#include <string>
#include "analytics/AnalyticsService.h"
#include "base/CCConsole.h"

namespace {
CAnalyticsService* s_pService = nullptr;

// The facade's refusal of an absent argument; the service is not called.
bool refuse(const char* szFile, int nLine, const char* szFunc)
{
    printf("ERROR!!! FILE:(%s) LINE:(%i) FUNC:(%s)\n", szFile, nLine, szFunc);
    fflush(stdout);
    return false;
}
}  // namespace

// A macro, so that file, line and function are those of the refusing call and not of refuse
// itself.
#define ANALYTICS_REFUSE() refuse(__FILE__, __LINE__, __FUNCTION__)

CAnalyticsService* CAnalyticsService::shared()
{
    if (!s_pService) s_pService = new CAnalyticsService();
    return s_pService;
}

void CAnalyticsService::reset()
{
    delete s_pService;
    // The cleared pointer makes the next shared() build a fresh, empty service.
    s_pService = nullptr;
}

void CAnalyticsService::call(const std::string& strCall)
{
    cocos2d::CCLog("Analytics: %s", strCall.c_str());
    m_vecCalls.push_back(strCall);
}

CAnalyticsService::SC_Account* CAnalyticsService::account(const std::string& strId)
{
    // The index operator adds a record with level 0 for a new id and finds the old one, level
    // kept, for a known id. Map entries do not move, so the returned pointer survives the adding
    // of other accounts.
    SC_Account& account = m_mapAccounts[strId];
    account.strId = strId;
    return &account;
}

CAnalyticsService::SC_Account* CAnalyticsService::findAccount(const std::string& strId)
{
    // find, unlike the index operator, adds nothing; setLevel relies on this to tell an unknown
    // id.
    auto it = m_mapAccounts.find(strId);
    return it == m_mapAccounts.end() ? nullptr : &it->second;
}

namespace Analytics {

namespace Attribution {
bool init(const char* appId, const char* channel)
{
    // The test must come before the text is joined, since appending a null pointer to a
    // std::string is undefined.
    if (!appId || !channel) return ANALYTICS_REFUSE();
    CAnalyticsService::shared()->call(std::string("Attribution::init ") + appId + " " + channel);
    return true;
}

bool onRegister(const char* accountId)
{
    if (!accountId) return ANALYTICS_REFUSE();
    CAnalyticsService::shared()->call(std::string("Attribution::onRegister ") + accountId);
    return true;
}

bool onLogin(const char* accountId)
{
    if (!accountId) return ANALYTICS_REFUSE();
    CAnalyticsService::shared()->call(std::string("Attribution::onLogin ") + accountId);
    return true;
}
}  // namespace Attribution

namespace Game {
bool onStart(const char* appId, const char* channel)
{
    if (!appId || !channel) return ANALYTICS_REFUSE();
    CAnalyticsService::shared()->call(std::string("Game::onStart ") + appId + " " + channel);
    return true;
}
}  // namespace Game

namespace Account {
bool setAccountId(const char* accountId)
{
    if (!accountId) return ANALYTICS_REFUSE();
    CAnalyticsService* pService = CAnalyticsService::shared();
    pService->call(std::string("Account::setAccountId ") + accountId);
    CAnalyticsService::SC_Account* pAccount = pService->account(accountId);
    if (!pAccount) return false;
    pService->setCurrentAccount(accountId);
    return true;
}

bool setLevel(const char* accountId, int level)
{
    if (!accountId) return ANALYTICS_REFUSE();
    CAnalyticsService* pService = CAnalyticsService::shared();
    CAnalyticsService::SC_Account* pAccount = pService->findAccount(accountId);
    if (!pAccount) return false;
    // Recorded only after the lookup succeeded, so a level for an unknown id leaves no entry in
    // calls().
    pService->call(std::string("Account::setLevel ") + accountId + " " + std::to_string(level));
    pAccount->nLevel = level;
    return true;
}
}  // namespace Account

namespace Mission {
bool onBegin(const char* mission)
{
    if (!mission) return ANALYTICS_REFUSE();
    CAnalyticsService::shared()->call(std::string("Mission::onBegin ") + mission);
    return true;
}

bool onCompleted(const char* mission)
{
    if (!mission) return ANALYTICS_REFUSE();
    CAnalyticsService::shared()->call(std::string("Mission::onCompleted ") + mission);
    return true;
}

bool onFailed(const char* mission, const char* cause)
{
    // An empty cause passes; the recorded line then ends with a space.
    if (!mission || !cause) return ANALYTICS_REFUSE();
    CAnalyticsService::shared()->call(std::string("Mission::onFailed ") + mission + " " + cause);
    return true;
}
}  // namespace Mission

}  // namespace Analytics
