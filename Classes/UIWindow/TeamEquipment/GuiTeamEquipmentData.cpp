/*
 * Turns the four equipment operations into request bodies and their replies into changes of the
 * player's records, and holds the display rules for equipment levels. A request method clears the
 * kept error message and hands its members to body(), which adds the user's ID and wraps the
 * result. The matching parse method runs through readReply(), which checks the envelope, takes the
 * currencies where the reply has them, lets a lambda write the rows through one CReplyWrite and
 * then finishes that unit. A refusal's text stays in m_strErrorMsg, so a caller must read it
 * before building the next request.
 */
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

CGuiTeamEquipmentData* CGuiTeamEquipmentData::s_pShared = nullptr;

CGuiTeamEquipmentData* CGuiTeamEquipmentData::shared()
{
    // The purge is registered at the moment of creation, so an object made again after
    // purgeShared() is registered again, and it starts with no selected equipment.
    if (!s_pShared) {
        s_pShared = new CGuiTeamEquipmentData();
        ns_PurgeRegistry::registerPurge("CGuiTeamEquipmentData", &CGuiTeamEquipmentData::purgeShared);
    }
    return s_pShared;
}

void CGuiTeamEquipmentData::purgeShared()
{
    if (!s_pShared) return;
    // Gives up the reference that new left with the creator. Clearing the pointer afterwards makes
    // the next shared() build a new object instead of handing out the released one.
    s_pShared->release();
    s_pShared = nullptr;
}

CGuiTeamEquipmentData::~CGuiTeamEquipmentData() = default;

// ---- display rules

int CGuiTeamEquipmentData::getTeamEquipment_Name(std::string& strOut, const char* szName, int nLevel)
{
    if (nLevel > 21) return 0;
    // A null name counts as an empty one, because a std::string must not be built from a null
    // pointer.
    const std::string strName = szName ? szName : "";
    // Level 21 is the fourth level of the last colour step.
    const int nSuffix = nLevel == 21 ? 3 : nLevel % 3;
    // Level 6 gives 6 % 3 = 0 and the plain name, level 7 gives "+1" and level 20 gives "+2".
    // Level 21 would also divide evenly and lose its suffix, hence its own case with "+3".
    strOut = nSuffix == 0 ? strName : strName + " +" + std::to_string(nSuffix);
    return 1;
}

int CGuiTeamEquipmentData::getTeamEquipmentColorStep(int nLevel)
{
    // Three levels make one step: 0 to 2 are step 1, 3 to 5 step 2, and 18 to 20 step 7. Level 21
    // would come out as 21 / 3 + 1 = 8, so everything above 20 is held at 7. The detail window
    // also uses the step as the key of the equipment property definitions, so a change here moves
    // limits and icons as well as colours.
    return nLevel > 20 ? 7 : nLevel / 3 + 1;
}

cocos2d::ccColor3B CGuiTeamEquipmentData::getTeamEquipmentNameColorByEquipLevel(int nLevel)
{
    // Step 1 has no case of its own and takes the white of the default. Level 10, for example, is
    // step 10 / 3 + 1 = 4.
    switch (getTeamEquipmentColorStep(nLevel)) {
    case 2: return cocos2d::ccc3(76, 247, 0);
    case 3: return cocos2d::ccc3(12, 203, 251);
    case 4: return cocos2d::ccc3(232, 88, 249);
    case 5: return cocos2d::ccc3(255, 228, 0);
    case 6: return cocos2d::ccc3(255, 135, 46);
    case 7: return cocos2d::ccc3(255, 255, 181);
    default: return cocos2d::ccc3(255, 255, 255);
    }
}

// ---- bodies

namespace {

// One request member. The text is borrowed, not copied, so the string must live until body()
// returns; the callers below point at their own by-value parameters, which do.
struct SC_BodyMember
{
    const char* szName;
    const std::string* pText;  // a text member, or
    int nValue;                // an int member when pText is null
};

std::string body(const char* szMethod, std::initializer_list<SC_BodyMember> members)
{
    // Declared first so that it is destroyed last, after the engine pointer and the values made
    // below have gone out of use.
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    // Without an engine the result is an empty string, which the request methods hand on as it is.
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    for (const SC_BodyMember& member : members) {
        // The pointer alone decides the kind, so the 0 in the text entries is mere filler.
        // {"Point", nullptr, 1} goes out as the number 1.
        if (member.pText)
            pEngine->addMember(member.szName, member.pText->c_str(), *param);
        else
            pEngine->addMember(member.szName, member.nValue, *param);
    }
    SC_HttpPostDataStructure data(szMethod, pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

}  // namespace

std::string CGuiTeamEquipmentData::getTeamEquipmentUpgradeDataPostData(std::string strTNUserEquipmentID)
{
    m_strErrorMsg.clear();
    return body("upgradeEquip", {{"TNUserEquipmentID", &strTNUserEquipmentID, 0}});
}

std::string CGuiTeamEquipmentData::getPostDataByEquipPointOperateType(std::string strTNUserEquipmentID, int nPointType,
                                                                      int nPoint)
{
    m_strErrorMsg.clear();
    // Type and amount go out as numbers without a range check here. The detail window passes types
    // 1 to 5 and an amount of 1.
    return body("distributionResetEquipPoint", {{"TNUserEquipmentID", &strTNUserEquipmentID, 0},
                                                {"PointType", nullptr, nPointType},
                                                {"Point", nullptr, nPoint}});
}

std::string CGuiTeamEquipmentData::getPostDataPieceCompound(std::string strTNStorageID)
{
    m_strErrorMsg.clear();
    return body("pieceMergeGoods", {{"TNStorageID", &strTNStorageID, 0}});
}

std::string CGuiTeamEquipmentData::getPostDataReplaceMagicSkill(std::string strTNUserEquipmentID, std::string strTNStorageID)
{
    m_strErrorMsg.clear();
    // Both IDs are plain strings, so swapped arguments would still compile: the equipment comes
    // first, the storage stack that supplies the skill second.
    return body("replacementEquipSkill",
                {{"TNUserEquipmentID", &strTNUserEquipmentID, 0}, {"TNStorageID", &strTNStorageID, 0}});
}

// ---- replies

namespace {

// The envelope of every reply: the engine and "info" for code 1; otherwise false, with the
// errMsg of a refusal other than code 0 kept as the error message.
bool readEnvelope(const void* pReply, KVJsonEngine*& pEngine, const rapidjson::Value*& pInfo, std::string& strErrorMsg)
{
    const char* szReply = static_cast<const char*>(pReply);
    // A null or empty reply fails without a message of its own, so the caller sees the one the
    // request method emptied.
    if (!szReply || !szReply[0]) return false;
    pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return false;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return false;
    // Code 0 is only logged and its errMsg is not read, so this refusal also leaves the message
    // empty.
    if (code.GetInt() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return false;
    }
    if (code.GetInt() != 1) {
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        // An errMsg that is not text leaves the message as it was instead of failing on the
        // conversion.
        if (errMsg.IsString()) strErrorMsg.assign(errMsg.GetString(), errMsg.GetStringLength());
        cocos2d::CCLog("Error UIWindow!!!(%s)", strErrorMsg.c_str());
        return false;
    }
    pInfo = &CNetMethod::getJsonValue_info(pEngine);
    return true;
}

// The currencies the object carries; a missing one keeps the player's value, one that is no
// count refuses the reply.
void storeCurrencies(CUserDataReplyWrite& write, const rapidjson::Value& holder, bool bAnts)
{
    write.playerInt(holder, "GameCurrency", &CUserInfo::setGameCurrency);
    if (bAnts) write.playerInt(holder, "AntsCurrency", &CUserInfo::setAntsCurrency);
}

// One reply's rows and purse as one unit; the tables are made first, as a CREATE must not be
// rolled back.
class CReplyWrite
{
public:
    CReplyWrite(KVJsonEngine* pEngine, const char* szWho)
        : m_pEngine(pEngine),
          m_write({TblUserData_TNUserEquipment, TblUserData_TNStorage, TblUserData_TNUserSymbol}, szWho)
    {
    }
    void equipment(const rapidjson::Value& value) { byStore<SC_TNUserEquipment>(value); }
    void storage(const rapidjson::Value& value) { byStore<SC_TNStorage>(value); }
    void symbol(const rapidjson::Value& value) { byStore<SC_TNUserSymbol>(value); }
    // "DeleteGoods": one storage key as text; an empty one, or one the store does not hold,
    // deletes nothing.
    void deleteGoods(const rapidjson::Value& info)
    {
        const rapidjson::Value& key = KVJsonEngine::getSubDictionary_json(info, "DeleteGoods");
        if (key.IsString())
            ns_RewardRecords::deleteHeld(m_write, CUserData::shared()->m_mapTNStorage, key.GetString(),
                                         &CUserData::deleteRecTNStorage);
    }
    void deleteSymbol(const rapidjson::Value& key)
    {
        if (!key.IsString() || !key.GetStringLength()) return;
        CUserData* pUserData = CUserData::shared();
        const std::string strKey = key.GetString();
        // A key the store does not hold is passed over here, so change() is not asked to carry out
        // a delete with nothing to work on.
        if (!pUserData->m_mapTNUserSymbol.count(strKey)) return;
        m_write.change(pUserData->m_mapTNUserSymbol, strKey,
                       [&] { return pUserData->deleteRecTNUserSymbol(strKey.c_str()) ? 1 : 0; });
    }
    CUserDataReplyWrite& unit() { return m_write; }

private:
    template <typename R>
    void byStore(const rapidjson::Value& value)
    {
        R record;
        // A value that is no object, or that does not parse as this record type, is skipped
        // without failing the unit. The other rows of the reply are still written.
        if (!value.IsObject() || !CUserDataTbl::parseJsonValue(m_pEngine, value, &record)) return;
        ns_RewardRecords::saveRecord(m_write, record);
    }

    KVJsonEngine* m_pEngine;
    CUserDataReplyWrite m_write;
};

// Where a reply keeps its currencies: "info" itself or its "TNUser", with or without diamonds.
enum E_Currencies
{
    Currencies_None,
    Currencies_GoldInInfo,
    Currencies_InTNUser,
};

// Every reply reader: the envelope, then for an "info" object the currencies and the reader's
// rows as one unit. 0 for a refusal, and for a unit that was not kept (the common failure text
// then becomes the error message). An accepted reply without "info" is a success that keeps
// nothing: the catch-up brings the server's records.
template <class Fn>
int readReply(void* pReply, std::string& strErrorMsg, const char* szWho, E_Currencies eCurrencies, Fn store)
{
    // Declared before the engine and the write, so it is destroyed after them when the function
    // returns.
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!readEnvelope(pReply, pEngine, pInfo, strErrorMsg)) return 0;
    if (!pInfo->IsObject()) return 1;
    CReplyWrite write(pEngine, (std::string("CGuiTeamEquipmentData::") + szWho).c_str());
    // Currencies_None matches neither test, so such a reply leaves the purse alone.
    if (eCurrencies == Currencies_GoldInInfo) storeCurrencies(write.unit(), *pInfo, false);
    if (eCurrencies == Currencies_InTNUser)
        storeCurrencies(write.unit(), KVJsonEngine::getSubDictionary_json(*pInfo, "TNUser"), true);
    store(*pInfo, write);
    // The rows and the purse count as accepted only once finish() agrees, so a reader must not
    // report success before this point.
    if (write.unit().finish()) return 1;
    strErrorMsg = ns_ReplyFailure::text();
    return 0;
}

// The members of an array, each handed to the write.
template <class Fn>
void eachOf(const rapidjson::Value& holder, const char* szName, Fn write)
{
    // A member that is not an array adds no rows and is not an error.
    const rapidjson::Value& items = KVJsonEngine::getSubDictionary_json(holder, szName);
    if (items.IsArray())
        for (rapidjson::SizeType i = 0; i < items.Size(); ++i) write(items[i]);
}

}  // namespace

int CGuiTeamEquipmentData::parseTeamEquipmentUpgradeData(void* pReply)
{
    return readReply(pReply, m_strErrorMsg, "parseTeamEquipmentUpgradeData", Currencies_GoldInInfo,
                     [](const rapidjson::Value& info, CReplyWrite& write) {
        write.equipment(KVJsonEngine::getSubDictionary_json(info, "TNUserEquipment"));
        // Deletes run before the new rows. If a reply deletes key "a" and also sends a row for
        // "a", the row is what remains; the other order would remove it again.
        eachOf(info, "DeleteTNUserSymbol", [&](const rapidjson::Value& key) { write.deleteSymbol(key); });
        eachOf(info, "TNUserSymbol", [&](const rapidjson::Value& symbol) { write.symbol(symbol); });
    });
}

int CGuiTeamEquipmentData::parseTeamEquipmentPointOperateData(void* pReply)
{
    return readReply(pReply, m_strErrorMsg, "parseTeamEquipmentPointOperateData", Currencies_InTNUser,
                     [](const rapidjson::Value& info, CReplyWrite& write) {
                         write.equipment(KVJsonEngine::getSubDictionary_json(info, "TNUserEquipment"));
                     });
}

int CGuiTeamEquipmentData::parsePieceCompound(void* pReply)
{
    return readReply(pReply, m_strErrorMsg, "parsePieceCompound", Currencies_InTNUser,
                     [](const rapidjson::Value& info, CReplyWrite& write) {
        // The spent stack goes first, so a stack sent under the same key in "Goods" is stored
        // after the delete and survives it.
        write.deleteGoods(info);
        const rapidjson::Value& goods = KVJsonEngine::getSubDictionary_json(info, "Goods");
        // Leaves only the lambda: readReply() still finishes the unit, so the delete and the
        // currencies are kept without new goods.
        if (!goods.IsObject()) return;
        eachOf(goods, "TNUserEquipment", [&](const rapidjson::Value& item) { write.equipment(item); });
        eachOf(goods, "TNStorage", [&](const rapidjson::Value& stack) { write.storage(stack); });
    });
}

int CGuiTeamEquipmentData::parseReplaceMagicSkillData(void* pReply)
{
    return readReply(pReply, m_strErrorMsg, "parseReplaceMagicSkillData", Currencies_None,
                     [](const rapidjson::Value& info, CReplyWrite& write) {
        write.deleteGoods(info);
        // Here the equipment and the stack are single objects directly in "info", not arrays
        // inside "Goods" as in a merge reply.
        write.equipment(KVJsonEngine::getSubDictionary_json(info, "TNUserEquipment"));
        write.storage(KVJsonEngine::getSubDictionary_json(info, "TNStorage"));
    });
}
