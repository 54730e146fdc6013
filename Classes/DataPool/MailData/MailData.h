#ifndef __MAIL_DATA_H__
#define __MAIL_DATA_H__

#include <string>

#include "DataPool/MailData/MailDataTbl.h"
#include "Liveness/Liveness.h"
#include "base/CCObject.h"

// The player's mails as the mail windows show them: the live list (DeleteFlag 0, unread first,
// newest first after each sort) and the mails deleted on the phone whose deletion the server
// has not confirmed yet, both written through to the mail tables. Ids are mail ids; an empty or
// null id is refused by every operation taking one (0).
class CMailData : public cocos2d::CCObject
{
public:
    static CMailData* shared();
    // Drops the pool and every mail in it; the tables stay. Replies still on their way are not
    // delivered to it.
    static void purgeShared();
    ~CMailData() override;

    // Remembers the kind of request for the reply: "syncGetAllEmailInfo" for all mails,
    // "getEmailInfo" for new ones.
    std::string getPostData(bool bAll);
    // The mail reply: 0 for no reply, no JSON or a "code" that is not an int; code 1 merges
    // (and raises the session's mail badge when notify is set and the merge succeeded); any
    // other code answers 1 and changes nothing (logged unless it is 2).
    int parseJsonData(const char* szReply, bool bNotify);
    // Merges the reply's "info.TNUserEmail": mails already live or flagged are ignored, new ones
    // appended and saved with their rewards. A full sync first drops the live list from memory,
    // but only once the reply has read as a mail list. 0 when the reply does not read or a save
    // fails (the mails appended so far stay, unsorted).
    int parseJson_MailData(const char* szReply, bool bFullSync);
    // Fills both lists from the tables; 0, changing nothing, while the tables do not exist yet.
    // Without force a loaded pool answers 1 at once.
    int loadDBData(bool bForce);
    // Unread before read, then the later Date first; equal mails keep their order.
    void sortVecSCTNUserEmail();

    SC_TNUserEmail* getSCTNUserEmail(const char* szID);
    // Saves an unread live mail read, then marks it so in memory; 0 when the save fails (the
    // mail stays unread in memory as on disk), 1 without writing when the mail is unknown or
    // read already. Does not sort.
    int setSCTNUserEmailReaded(const char* szID);
    // Saves DeleteFlag 1, then flags the mail and moves it to the flagged list; 0 for an unknown
    // id or a failed save (the mail then stays live and unflagged, in memory as on disk).
    int deleteSCTNUserEmail_AddFlag(const char* szID);
    // Deletes the mail's rows from both tables and then the mail; the server is not told. 1 for
    // an id no live mail has; 0, keeping the mail, when a delete fails.
    int deleteSCTNUserEmail_Immediately(const char* szID);

    // Asks the server to delete the flagged mails (nothing when there are none).
    void syncDeletedSCTNUserEmails();
    std::string getPostData_delete();
    // The delete reply: code 1 deletes the rows and then the mails of everything flagged now;
    // another code logs and keeps them (0). 0 also for no reply, no JSON or no integer code.
    int parseJsonData_delete(void* pReply);
    // Memory only.
    void clear_all_vectors();

    bool isLoaded() const { return m_bLoaded; }
    bool isFullSync() const { return m_bFullSync; }
    const std::string& getLastViewEmailTime() const { return m_strLastViewEmailTime; }

    VecTNUserEmail m_vecTNUserEmail;         // live, owned
    VecTNUserEmail m_vecDeletedTNUserEmail;  // flagged, owned

    static CMailData* s_CMailData;

private:
    CMailData();
    // The delete request's callback.
    void onResponse_delete(void* pReply);
    void clearLive();
    void clearFlagged();

    bool m_bFullSync;
    std::string m_strLastViewEmailTime;
    bool m_bLoaded;
    CLiveToken m_liveToken;
};

#endif
