/*
 * Turns mail JSON into mail records, and records into SQL literals, around one fixed column list
 * per mail table. Array text goes through parseJson_VecTNUserEmail, which hands each element to
 * parseJsonValue_SCTNUserEmail, which reads the attachments through readRewards and readReward. A
 * refusal at the bottom travels up as false, and a mail is handed out only once all of it has been
 * read. In the other direction getValuesSql lists a record's fields by position, so its order has
 * to agree with the column arrays. The field lists built from those arrays are the only state kept
 * between calls.
 */
#include "DataPool/MailData/MailDataTbl.h"

#include <rapidjson/document.h>

#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetLocalPool.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using namespace KelvoDB;
using KelvoHelper::KVJsonEngine;

namespace ns_MailDataTbl {
// The order is the one in which getValuesSql emits a reward's literals. A column added, dropped or
// moved has to change there too, as well as in the array size and in the count 7 set by
// getVecSCFieldNT. The row marked true is the column that getKeyInDB names.
const SC_FieldNTConfig ArrSC_FieldNTConfig_TNEmailReward[7] = {
    {true, "TNEmailRewardID", FieldType_Text}, {false, "TNUserEmailID", FieldType_Text},
    {false, "GoodsType", FieldType_Integer},   {false, "GoodsID", FieldType_Integer},
    {false, "Amount", FieldType_Integer},      {false, "GoodsStar", FieldType_Integer},
    {false, "GoodsLevel", FieldType_Integer},
};
// Matched by position with the mail branch of getValuesSql: DeleteFlag is tenth in both and
// DepositDefinitionID last. Swapping two columns on one side only would still leave eleven
// literals, so the count would not reveal it.
const SC_FieldNTConfig ArrSC_FieldNTConfig_TNUserEmail[11] = {
    {true, "TNUserEmailID", FieldType_Text},     {false, "SenderId", FieldType_Text},
    {false, "SenderName", FieldType_Text},       {false, "Date", FieldType_Text},
    {false, "Title", FieldType_Text},            {false, "EmailType", FieldType_Integer},
    {false, "Message", FieldType_Text},          {false, "ReadFlag", FieldType_Integer},
    {false, "RewardFlag", FieldType_Integer},    {false, "DeleteFlag", FieldType_Integer},
    {false, "DepositDefinitionID", FieldType_Text},
};
}  // namespace ns_MailDataTbl

const char* CMailDataTbl::getKeyInDB(E_TblMailData eTbl)
{
    switch (eTbl) {
        case TblMailData_TNEmailReward: return "TNEmailRewardID";
        case TblMailData_TNUserEmail: return "TNUserEmailID";
    }
    return "";
}

std::vector<SC_FieldNT>* CMailDataTbl::getVecSCFieldNT(E_TblMailData eTbl)
{
    // One static list per table, so the returned pointer stays the same from call to call. Callers
    // share that list, and a change made through the pointer is seen by every later caller.
    static std::vector<SC_FieldNT> s_vecReward;
    static std::vector<SC_FieldNT> s_vecMail;
    std::vector<SC_FieldNT>* pFields = nullptr;
    const SC_FieldNTConfig* pConfig = nullptr;
    unsigned long nCount = 0;
    switch (eTbl) {
        case TblMailData_TNEmailReward:
            pFields = &s_vecReward;
            pConfig = ns_MailDataTbl::ArrSC_FieldNTConfig_TNEmailReward;
            nCount = 7;
            break;
        case TblMailData_TNUserEmail:
            pFields = &s_vecMail;
            pConfig = ns_MailDataTbl::ArrSC_FieldNTConfig_TNUserEmail;
            nCount = 11;
            break;
        default: return nullptr;
    }
    // A list that failed to build stays empty and is tried again on the next call.
    if (pFields->empty()) LoadSCFieldNTConfig(*pFields, pConfig, nCount);
    // The result of the load is not looked at; an empty list is the sign of failure and is
    // answered with null.
    return pFields->empty() ? nullptr : pFields;
}

namespace {

// False for an attachment whose amount, stars or level is no count (it would read "x-2147483648").
bool readReward(const rapidjson::Value& element, const std::string& strMailID, std::vector<SC_TNEmailReward>& vec)
{
    // A stray number or text among the attachments carries no attachment: skipped.
    if (!element.IsObject()) return true;
    SC_TNEmailReward reward;
    reward.TNEmailRewardID = KVJsonEngine::getStringValue_json(element, "TNEmailRewardID", "");
    // Filed under the enclosing mail whatever the element names.
    reward.TNUserEmailID = strMailID;
    reward.GoodsType = KVJsonEngine::getIntValue_json(element, "GoodsType", 0);
    reward.GoodsID = KVJsonEngine::getIntValue_json(element, "GoodsID", 0);
    reward.Amount = KVJsonEngine::getIntValue_json(element, "Amount", 0);
    reward.GoodsStar = KVJsonEngine::getIntValue_json(element, "GoodsStar", 0);
    reward.GoodsLevel = KVJsonEngine::getIntValue_json(element, "GoodsLevel", 0);
    // Tested before the push, so a refused attachment never enters the list. GoodsType and GoodsID
    // are not part of the test and take any integer.
    if (!ns_UserInfo::isCount(reward.Amount) || !ns_UserInfo::isCount(reward.GoodsStar) ||
        !ns_UserInfo::isCount(reward.GoodsLevel))
        return false;
    vec.push_back(reward);
    return true;
}

// Stops at the first refused attachment. If the second of three is refused, the first is already
// in vec and the third is never read, so the caller has to discard vec on false. An empty array is
// a success.
bool readRewards(const rapidjson::Value& rewards, const std::string& strMailID, std::vector<SC_TNEmailReward>& vec)
{
    for (rapidjson::SizeType i = 0; i < rewards.Size(); ++i)
        if (!readReward(rewards[i], strMailID, vec)) return false;
    return true;
}

}  // namespace

bool CMailDataTbl::parseJsonValue_SCTNUserEmail(KVJsonEngine* pEngine, const rapidjson::Value& value,
                                                SC_TNUserEmail* pMail)
{
    if (!pEngine || !pMail || !value.IsObject()) return false;
    // Filled as a local, so that a refusal further down leaves *pMail as it was and takes the
    // attachments gathered so far with it.
    SC_TNUserEmail mail;
    // The id has to be read before the attachments, because readRewards files each of them under
    // it.
    mail.TNUserEmailID = KVJsonEngine::getStringValue_json(value, "TNUserEmailID", "");
    mail.SenderId = KVJsonEngine::getStringValue_json(value, "SenderId", "");
    mail.SenderName = KVJsonEngine::getStringValue_json(value, "SenderName", "");
    mail.Date = KVJsonEngine::getStringValue_json(value, "Date", "");
    mail.Title = KVJsonEngine::getStringValue_json(value, "Title", "");
    mail.EmailType = KVJsonEngine::getIntValue_json(value, "EmailType", 0);
    mail.Message = KVJsonEngine::getStringValue_json(value, "Message", "");
    mail.ReadFlag = KVJsonEngine::getIntValue_json(value, "ReadFlag", 0);
    mail.RewardFlag = KVJsonEngine::getIntValue_json(value, "RewardFlag", 0);
    mail.DepositDefinitionID = KVJsonEngine::getStringValue_json(value, "DepositDefinitionID", "");
    mail.DeleteFlag = KVJsonEngine::getIntValue_json(value, "DeleteFlag", 0);

    // A reply carries the array itself, a table row the array's text.
    const rapidjson::Value& rewards = KVJsonEngine::getSubDictionary_json(value, "TNEmailReward");
    // Stays true when there are no attachments to read: a missing member, an empty text, or a text
    // that is not a JSON array all give a mail with an empty attachment list, not a refusal.
    bool bRewardsHold = true;
    if (rewards.IsArray()) {
        bRewardsHold = readRewards(rewards, mail.TNUserEmailID, mail.vecTNEmailReward);
    } else {
        std::string text = KVJsonEngine::getStringValue_json(value, "TNEmailReward", "");
        if (!text.empty()) {
            // The attachments are copied into string and integer members, so the mail does not
            // need this second engine once the block ends.
            CNetLocalPool pool;
            KVJsonEngine* pRewards = KVJsonEngine::create(text.c_str());
            if (pRewards && pRewards->getRootJson().IsArray())
                bRewardsHold = readRewards(pRewards->getRootJson(), mail.TNUserEmailID, mail.vecTNEmailReward);
        }
    }
    // One refused attachment costs the whole mail, whereas an element that is not an object was
    // merely passed over.
    if (!bRewardsHold) {
        cocos2d::CCLog("CMailDataTbl::parseJsonValue_SCTNUserEmail: mail \"%s\" has an attachment whose amount, stars "
                       "or level is no count; the mail is refused",
                       mail.TNUserEmailID.c_str());
        return false;
    }
    *pMail = std::move(mail);
    return true;
}

// The output is cleared first, so it is empty on false and a reused vector cannot mix two records.
// The casts below rely on eTbl alone to tell the record's type; a record of the other type would
// not be noticed.
bool CMailDataTbl::getValuesSql(E_TblMailData eTbl, const void* pRecord, std::vector<std::string>& literals)
{
    literals.clear();
    if (!pRecord) return false;
    if (eTbl == TblMailData_TNEmailReward) {
        const SC_TNEmailReward* r = static_cast<const SC_TNEmailReward*>(pRecord);
        literals = {
            FieldValueStrWithSingleQuote(r->TNEmailRewardID.c_str()),
            FieldValueStrWithSingleQuote(r->TNUserEmailID.c_str()),
            FieldValueStrWithSingleQuote(r->GoodsType),
            FieldValueStrWithSingleQuote(r->GoodsID),
            FieldValueStrWithSingleQuote(r->Amount),
            FieldValueStrWithSingleQuote(r->GoodsStar),
            FieldValueStrWithSingleQuote(r->GoodsLevel),
        };
        return true;
    }
    if (eTbl == TblMailData_TNUserEmail) {
        const SC_TNUserEmail* m = static_cast<const SC_TNUserEmail*>(pRecord);
        literals = {
            FieldValueStrWithSingleQuote(m->TNUserEmailID.c_str()), FieldValueStrWithSingleQuote(m->SenderId.c_str()),
            FieldValueStrWithSingleQuote(m->SenderName.c_str()),    FieldValueStrWithSingleQuote(m->Date.c_str()),
            FieldValueStrWithSingleQuote(m->Title.c_str()),         FieldValueStrWithSingleQuote(m->EmailType),
            FieldValueStrWithSingleQuote(m->Message.c_str()),       FieldValueStrWithSingleQuote(m->ReadFlag),
            FieldValueStrWithSingleQuote(m->RewardFlag),            FieldValueStrWithSingleQuote(m->DeleteFlag),
            FieldValueStrWithSingleQuote(m->DepositDefinitionID.c_str()),
        };
        return true;
    }
    return false;
}

std::string CMailDataTbl::getValuesSql(E_TblMailData eTbl, const void* pRecord)
{
    std::vector<std::string> literals;
    if (!getValuesSql(eTbl, pRecord, literals)) return std::string();
    std::string values;
    // The comma is added only once something stands before it, so the literals a, b and c give
    // a,b,c with no comma at either end.
    for (const std::string& literal : literals) {
        if (!values.empty()) values += ",";
        values += literal;
    }
    return values;
}

bool CMailDataTbl::parseJson_VecTNUserEmail(const char* szJson, VecTNUserEmail& vecMails)
{
    if (!szJson || !szJson[0]) return false;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szJson);
    if (!pEngine || !pEngine->getRootJson().IsArray()) {
        cocos2d::CCLog("CMailDataTbl::parseJson_VecTNUserEmail: the mail rows are not a JSON array");
        return false;
    }
    const rapidjson::Value& root = pEngine->getRootJson();
    for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
        // Owned here until it is moved into vecMails, so the early return below frees a mail that
        // was only begun.
        std::unique_ptr<SC_TNUserEmail> pMail(new SC_TNUserEmail());
        // Fails for a mail refused over an attachment as well as for a value that is not an
        // object. With rows 0 and 1 good and row 2 refused, vecMails has gained two mails and
        // later rows are not read.
        if (!parseJsonValue_SCTNUserEmail(pEngine, root[i], pMail.get())) {
            cocos2d::CCLog("CMailDataTbl::parseJson_VecTNUserEmail: mail row %u is not a mail", (unsigned)i);
            return false;
        }
        vecMails.push_back(std::move(pMail));
    }
    return true;
}
