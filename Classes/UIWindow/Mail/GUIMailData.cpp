/*
 * Builds the request bodies for claiming a mail's attachments and for asking about a deposit, and
 * stores what a claim reply brings. The parser rejects failed replies first, then saves the goods
 * and the purse through one write object whose finish() decides the result. Only a failed finish()
 * leaves an error text, so a caller can tell goods that were not kept from a claim the server
 * refused.
 */
#include "UIWindow/Mail/GUIMailData.h"

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {
CGUIMailData* s_pMailData = nullptr;
}

CGUIMailData* CGUIMailData::shared()
{
    if (!s_pMailData) {
        s_pMailData = new CGUIMailData();
        ns_PurgeRegistry::registerPurge("CGUIMailData", &CGUIMailData::purgeShared);
    }
    return s_pMailData;
}

void CGUIMailData::purgeShared()
{
    // Does nothing without an instance. After a purge the next shared() builds a new object with
    // an empty error text and registers the purge again.
    if (!s_pMailData) return;
    s_pMailData->release();
    s_pMailData = nullptr;
}

CGUIMailData::~CGUIMailData() = default;

std::string CGUIMailData::getMailAttachPostData(const std::string& strTNUserEmailID)
{
    // The player ID is read at each call, so the body follows whoever is the current player.
    return ns_UIRequest::getPostData("userGetEmailReward", {{"TNUserID", CUserInfo::shared()->m_strTNUserID},
                                                            {"TNUserEmailID", strTNUserEmailID}});
}

std::string CGUIMailData::getDepositDataPostData()
{
    return ns_UIRequest::getPostData("getEmailDepositDataInfo", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}});
}

int CGUIMailData::parseServerReturnGetMailAttachData(void* pReply)
{
    using namespace ns_RewardRecords;
    // Cleared first, so the text of an earlier claim cannot be taken for this one's.
    m_strErrorMsg.clear();
    // Declared before the reply, so it is destroyed after it.
    CNetLocalPool pool;
    CUIReply reply(pReply);
    if (!reply.hasCode()) return 0;
    if (reply.getCode() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    // Code 0 and other failure codes return 0 with the error text left empty; the server's message
    // goes only to the log.
    if (reply.getCode() != 1) {
        cocos2d::CCLog("Error UIWindow!!!(%s)", reply.getErrMsg());
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    // Claimed without saying what it gave: nothing to keep, the catch-up brings the goods.
    if (!info.IsObject()) return 1;

    KVJsonEngine* pEngine = reply.getEngine();
    // The seven tables are named before any row is saved, and the savers below all write through
    // this one object.
    CUserDataReplyWrite write({TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards,
                               TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment, TblUserData_TNUserSymbol,
                               TblUserData_TNAchievementRec},
                              "CGUIMailData::parseServerReturnGetMailAttachData");
    saveStorage(write, info);
    saveCardsAndEquipment(write, pEngine, info);
    saveSkillCards(write, info, "TNUserSkillCardsID", "SkillDefinitionID");
    saveArray<SC_TNUserSymbol>(write, info, "TNUserSymbol", [](const rapidjson::Value& v, SC_TNUserSymbol* p) {
        p->TNUserSymbolID = KVJsonEngine::getStringValue_json(v, "TNUserSymbolID");
        p->SymbolDefinitionID = KVJsonEngine::getIntValue_json(v, "SymbolDefinitionID");
        p->Amount = KVJsonEngine::getIntValue_json(v, "Amount");
        return true;
    });
    saveAchievementRec(write, info);
    // The purse goes in before finish(), so it is kept or lost together with the goods.
    applyCurrencies(write, KVJsonEngine::getSubDictionary_json(info, "TNUser"));
    if (write.finish()) return 1;
    m_strErrorMsg = ns_ReplyFailure::text();
    return 0;
}
