#ifndef __MAIL_DATA_STRUCTURE_H__
#define __MAIL_DATA_STRUCTURE_H__

#include <string>
#include <vector>

// One attachment of a mail, members in column order of "TBL_TNEmailReward".
struct SC_TNEmailReward
{
    std::string TNEmailRewardID;  // the key
    std::string TNUserEmailID;    // always the enclosing mail's id
    int GoodsType = -1;
    int GoodsID = -1;
    int Amount = -1;
    int GoodsStar = -1;
    int GoodsLevel = -1;
};

// One mail, members in column order of "TBL_TNUserEmail"; its attachments are not a column but
// rows of the reward table.
struct SC_TNUserEmail
{
    std::string TNUserEmailID;  // the key
    std::string SenderId;
    std::string SenderName;
    std::string Date;  // compared only as text
    std::string Title;
    int EmailType = -1;  // 3: a deposit notice
    std::string Message;
    int ReadFlag = -1;    // 0 unread, 1 read
    int RewardFlag = -1;
    int DeleteFlag = -1;  // 0 live, 1 deleted on the phone, waiting for the server's delete
    std::string DepositDefinitionID;
    std::vector<SC_TNEmailReward> vecTNEmailReward;  // in the order received
};

#endif
