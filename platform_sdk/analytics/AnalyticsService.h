#ifndef __TARNELS_ANALYTICS_SERVICE_H__
#define __TARNELS_ANALYTICS_SERVICE_H__

#include <map>
#include <string>
#include <vector>

// STAND-IN: the analytics service on the desktop. It logs each call, keeps the calls in order and
// keeps the accounts it was given; a phone port replaces it with the service's own library.
class CAnalyticsService
{
public:
    struct SC_Account
    {
        std::string strId;
        int nLevel = 0;
    };

    static CAnalyticsService* shared();
    // Forgets every call and account (tests).
    static void reset();

    void call(const std::string& strCall);
    // The service's account object for the id, made on first use.
    SC_Account* account(const std::string& strId);
    // The account object for the id, or null when the service was never given it.
    SC_Account* findAccount(const std::string& strId);

    const std::vector<std::string>& calls() const { return m_vecCalls; }
    const std::string& currentAccount() const { return m_strCurrent; }
    void setCurrentAccount(const std::string& strId) { m_strCurrent = strId; }

private:
    std::vector<std::string> m_vecCalls;
    std::map<std::string, SC_Account> m_mapAccounts;
    std::string m_strCurrent;
};

#endif
