#ifndef __GUI_PLAYER_ALL_DATA_H__
#define __GUI_PLAYER_ALL_DATA_H__

#include <string>

// The player windows' data. So far only the account binding that the register window sends;
// the player windows' own issue completes this class.
class CGuiPlayerAllData
{
public:
    static CGuiPlayerAllData* shared();
    static void purgeShared();

    // The signed "userAccountBinding" body: the player record's user id, the name and the
    // password as typed.
    std::string getRegisterPostData(const std::string& strName, const std::string& strPassword);
    // 1 when the reply has code 1 and an "info" object: a non-empty returned account and
    // password go into the login data's account and are saved as a remembered account.
    // Otherwise 0, keeping the reply's "errMsg" as the error text.
    int parseRegisterPostData(void* pReply);
    const std::string& getErrMsg() const { return m_strErrMsg; }

private:
    CGuiPlayerAllData() = default;

    std::string m_strErrMsg;
};

#endif
