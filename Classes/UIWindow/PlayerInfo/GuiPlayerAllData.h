#ifndef __GUI_PLAYER_ALL_DATA_H__
#define __GUI_PLAYER_ALL_DATA_H__

#include <cstddef>
#include <string>

class CUIReply;

// The player's profile requests: portrait, random name, rename and account binding. Builders
// return the signed body; parsers take the reply text and answer 1 for a good reply, else 0
// with the reply's "errMsg" kept as the error text. Building a body forgets the error text of
// the previous exchange, so a refusal without a message shows nothing rather than an old one.
class CGuiPlayerAllData
{
public:
    static CGuiPlayerAllData* shared();
    static void purgeShared();

    // The name field never holds more than this many bytes.
    static const std::size_t c_nMaxNameBytes = 32;

    // "updateUserPhoto": the player record's user id and the portrait, which is remembered.
    std::string getUpdateUserPhotoPostData(const std::string& strPhoto);
    // "getUserNameInfo" with an empty parameter object.
    std::string getRandomUserNameInfoPostData();
    // "updateUserName": the name field when the name is that field, else a name of at most 32
    // bytes (then remembered); a longer name is left out of the parameter.
    std::string getUpdateUserNamePostData(const std::string& strName);
    // The signed "userAccountBinding" body: the player record's user id, the name and the
    // password as typed.
    std::string getRegisterPostData(const std::string& strName, const std::string& strPassword);

    int parseUpHandleJsonData(void* pReply);
    // Keeps the reply's "UserName" (empty when absent) as the name field.
    int parseHandleRandomUserNameJsonData(void* pReply);
    // Keeps the stored name and the currencies the reply gives (a number or its decimal text); an
    // absent currency stays unset, as both do in a reply without "info". 0 for a currency that is
    // no purse.
    int parseHandleUpdateUserNamePostData(void* pReply);
    // A non-empty returned account and password are saved as a remembered account and then go
    // into the login data's account; a reply without both saves nothing and still counts. 0 with
    // the common failure text when the save fails (the login's account stays as it was).
    int parseRegisterPostData(void* pReply);

    const std::string& getErrMsg() const { return m_strErrMsg; }
    const std::string& getPhoto() const { return m_strPhoto; }
    const std::string& getName() const { return m_strName; }
    const std::string& getServerName() const { return m_strServerName; }
    int getAntsCurrency() const { return m_nAntsCurrency; }
    int getGameCurrency() const { return m_nGameCurrency; }
    // Whether the last rename reply carried that currency.
    bool hasAntsCurrency() const { return m_bHasAntsCurrency; }
    bool hasGameCurrency() const { return m_bHasGameCurrency; }
    int getRenameCost() const { return m_nRenameCost; }
    void setRenameCost(int nCost) { m_nRenameCost = nCost; }

private:
    CGuiPlayerAllData() = default;

    // The common reading: 1 with code 1 (info handed to the caller's reader), 0 otherwise with
    // the error text and its log line.
    template <class Reader>
    int parseReply(void* pReply, Reader readInfo);
    void keepError(const CUIReply& reply);

    std::string m_strPhoto;
    std::string m_strName;
    int m_nAntsCurrency = 0;
    int m_nGameCurrency = 0;
    bool m_bHasAntsCurrency = false;
    bool m_bHasGameCurrency = false;
    std::string m_strServerName;
    std::string m_strErrMsg;
    int m_nRenameCost = 0;
};

#endif
