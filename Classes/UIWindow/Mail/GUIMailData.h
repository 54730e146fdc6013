#ifndef __GUI_MAIL_DATA_H__
#define __GUI_MAIL_DATA_H__

#include <string>

#include "base/CCObject.h"

// The mail windows' own requests: claiming a mail's attachments ("userGetEmailReward", whose
// reply lands in the user data store and the player record) and asking for the deposit behind a
// deposit notice ("getEmailDepositDataInfo", read by the purchase flow). Keeps only the text of
// the last claim whose goods could not be kept.
class CGUIMailData : public cocos2d::CCObject
{
public:
    static CGUIMailData* shared();
    static void purgeShared();
    ~CGUIMailData() override;

    // The signed "userGetEmailReward" body {"TNUserID", "TNUserEmailID"}.
    std::string getMailAttachPostData(const std::string& strTNUserEmailID);
    // The claim reply (a char* text): 1 when its records and purse were kept as one unit (code
    // 1; without "info" nothing is kept), 0 otherwise, logged; a unit that was not kept leaves the common failure text in the
    // error message (empty otherwise).
    int parseServerReturnGetMailAttachData(void* pReply);
    const std::string& getErrorMsg() const { return m_strErrorMsg; }
    // The signed "getEmailDepositDataInfo" body {"TNUserID"}.
    std::string getDepositDataPostData();

private:
    CGUIMailData() = default;
    std::string m_strErrorMsg;
};

#endif
