#ifndef __LOCAL_ACCOUNT_STRUCTURE_H__
#define __LOCAL_ACCOUNT_STRUCTURE_H__

#include <string>

// One remembered account, members in column order of "TBL_Account". Also the login data record
// the login windows fill.
struct SC_RecAccount
{
    SC_RecAccount();
    // Empties the texts and shows the account again.
    void clear();

    std::string m_strTNUserID;
    std::string m_strUserNetKey;
    std::string m_strAccountName;  // empty for device-id and channel-store logins
    std::string m_strPwdMD5;
    int m_nDisplay;                // 1 on construction; every save writes 1
    std::string m_strLoginTime;    // "YYYY-MM-DD hh:mm:ss", local time
};

#endif
