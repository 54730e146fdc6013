#ifndef __GUI_LOGIN_DATA_H__
#define __GUI_LOGIN_DATA_H__

#include <string>
#include "DataPool/LocalAccount/LocalAccountStructure.h"

// The login window's companion: the account being logged in, the three login request bodies,
// the init-user reply's reader and the hand-over of that reply's pickup-gift records.
class CGuiLoginData
{
public:
    static CGuiLoginData* shared();
    static void purgeShared();

    // Each is the signed request body, or "" when an argument is empty.
    std::string getPostData_initializeUserByDeviceID(const std::string& strDeviceID);
    // The password digest is sent as it is: 32 upper-case hexadecimal characters.
    std::string getPostData_userLogin(const std::string& strAccount, const std::string& strPwdMD5);
    std::string getPostData_sdkLogin(const std::string& strDeviceID, const std::string& strChannel,
                                     const std::string& strPlatformUserId, const std::string& strSession);

    // False for a missing or empty reply, else the parse's result.
    bool handleResponse_InitUser(const char* szReply);
    // Keeps the text, then takes the user id and key into the account; true only with both
    // non-empty and an account source of 1 or 2.
    bool parseJsonData_InitUser(const char* szText);
    // Hands the kept reply's pickup-gift records to the user data store in array order, then
    // forgets the text whatever it held.
    void dealWithUserPickupGiftRec();

    SC_RecAccount& getAccount() { return m_stAccount; }
    const std::string& getLastInitUserReply() const { return m_strInitUserReply; }

private:
    CGuiLoginData() = default;

    SC_RecAccount m_stAccount;
    std::string m_strInitUserReply;
};

#endif
