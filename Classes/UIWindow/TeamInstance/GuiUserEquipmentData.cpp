/*
 * Builds the request that puts a piece of equipment on the current card team, stores what the
 * reply brings, and works out an equipment's shown name and colour from its level. The request and
 * its reply share one error text: building a request empties it, and a reply refused with a
 * message fills it. Records from a reply are collected in local lists first and go to the store in
 * one write after the whole reply has been read. The name and colour methods touch no shared
 * state.
 */
#include "UIWindow/TeamInstance/GuiUserEquipmentData.h"

#include <memory>
#include <vector>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {
const std::size_t kNameBytes = 127;

// The text cut to at most nBytes bytes, at the start of a UTF-8 character.
std::string cutAtCharacter(const std::string& strText, std::size_t nBytes)
{
    // A text of exactly nBytes bytes is returned whole, so strText[n] below is inside the text.
    if (strText.size() <= nBytes) return strText;
    // n is the index of the first byte left out. While that byte is a UTF-8 continuation byte
    // (10xxxxxx), cutting there would split a character, so n moves back to the lead byte and the
    // whole character is dropped. With a limit of 127 and a three-byte character at bytes 126 to
    // 128, n goes from 127 to 126 and bytes 0 to 125 remain.
    std::size_t n = nBytes;
    while (n > 0 && (static_cast<unsigned char>(strText[n]) & 0xC0) == 0x80) --n;
    return strText.substr(0, n);
}
}  // namespace

CGuiUserEquipmentData* CGuiUserEquipmentData::s_pShared = nullptr;

CGuiUserEquipmentData* CGuiUserEquipmentData::shared()
{
    // Created at the first call; later calls get the same object and with it the error text left
    // by the last reply.
    if (!s_pShared) s_pShared = new CGuiUserEquipmentData();
    return s_pShared;
}

CGuiUserEquipmentData::~CGuiUserEquipmentData() {}

std::string CGuiUserEquipmentData::getTeamEquipmentReplaceDataPostData(const std::string& strTeamEquipmentID)
{
    // The message lives as long as the process: a new request must not show an old refusal's.
    m_strErrMsg.clear();
    // The team is read when the request is built, so the team to be changed must already be the
    // current one.
    const SC_TNCardTeam* pTeam = CGuiTeamModel::shared()->getCurCardTeam();
    if (!pTeam) {
        cocos2d::CCLog("CGuiUserEquipmentData::getTeamEquipmentReplaceDataPostData: no current card team");
        return std::string();
    }
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    pEngine->addMember("TNCardTeamID", pTeam->TNCardTeamID.c_str(), *param);
    pEngine->addMember("TeamEquipmentID", strTeamEquipmentID.c_str(), *param);
    SC_HttpPostDataStructure data("replaceCardTeamEquipment", pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

// Code 1 is success, and both other outcomes return false: code 0 leaves the error text as it was,
// any other integer takes the server's message. A caller can therefore meet false with an empty
// getErrMsg().
bool CGuiUserEquipmentData::parseTeamEquipmentReplaceData(const char* szReply)
{
    if (!szReply || !szReply[0]) return false;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return false;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return false;
    if (code.GetInt() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return false;
    }
    if (code.GetInt() != 1) {
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        // Without a text errMsg the member keeps its earlier value, which is empty if a request
        // was built since the last refusal.
        if (errMsg.IsString()) m_strErrMsg.assign(errMsg.GetString(), errMsg.GetStringLength());
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrMsg.c_str());
        return false;
    }
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    // Replaced without saying what: nothing to keep, the catch-up brings the team and equipment.
    if (!info.IsObject()) return true;

    // Every element is read before anything is written: a reply with one element that does not
    // read is malformed as a whole, and none of it is kept.
    std::vector<SC_TNUserEquipment> equipment;
    std::vector<SC_TNCardTeam> teams;
    const rapidjson::Value& equipList = KVJsonEngine::getSubDictionary_json(info, "TNUserEquipment");
    // The IsArray test in the loop condition makes a missing or wrongly typed section count as one
    // with no elements, not as a malformed reply.
    for (rapidjson::SizeType i = 0; equipList.IsArray() && i < equipList.Size(); ++i) {
        // Each element starts from a fresh record, so no field of the element before it can carry
        // over.
        m_stEquipment = SC_TNUserEquipment();
        if (!CUserDataTbl::parseJsonValue(pEngine, equipList[i], &m_stEquipment)) return refuseElement("TNUserEquipment", i);
        equipment.push_back(m_stEquipment);
    }
    const rapidjson::Value& teamList = KVJsonEngine::getSubDictionary_json(info, "SelfTeam");
    for (rapidjson::SizeType i = 0; teamList.IsArray() && i < teamList.Size(); ++i) {
        SC_TNCardTeam team;
        if (!CUserDataTbl::parseJsonValue(pEngine, teamList[i], &team)) return refuseElement("SelfTeam", i);
        teams.push_back(team);
    }
    // An "info" without records is still a success, and no write is opened for it.
    if (equipment.empty() && teams.empty()) return true;
    // The member table is named beside the team table because a card team carries its member rows
    // with it.
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNUserEquipment, KelvoDB::TblUserData_TNCardTeam,
                               KelvoDB::TblUserData_TNCardTeamMember},
                              "CGuiUserEquipmentData::parseTeamEquipmentReplaceData");
    for (SC_TNUserEquipment& e : equipment) ns_RewardRecords::saveRecord(write, e);
    for (SC_TNCardTeam& t : teams) ns_RewardRecords::saveRecord(write, t);
    // False here means the store failed although the server accepted the change; the error text is
    // not set for it.
    return write.finish();
}

// Returns false so that the parser can log and leave in one statement. It must be called before
// the write is opened, or its line about keeping nothing would not hold.
bool CGuiUserEquipmentData::refuseElement(const char* szSection, unsigned int nIndex)
{
    cocos2d::CCLog("CGuiUserEquipmentData::parseTeamEquipmentReplaceData: element %u of \"%s\" does not read, nothing "
                   "of the reply is kept",
                   nIndex, szSection);
    return false;
}

bool CGuiUserEquipmentData::getTeamEquipment_Name(std::string& strOut, const char* szName, int nLevel)
{
    if (nLevel > 21) return false;
    const std::string strName = szName ? szName : "";
    // Levels 6 and 21 give the bare name, level 7 gives "Name +7".
    if (nLevel == 21 || nLevel % 3 == 0) {
        strOut = cutAtCharacter(strName, kNameBytes);
        return true;
    }
    // The suffix counts towards the limit: a name of 120 bytes with " +10" makes 124 and stays
    // whole.
    strOut = cutAtCharacter(strName + " +" + std::to_string(nLevel), kNameBytes);
    return true;
}

// Three levels share a colour: 0 to 2 take the first entry, 3 to 5 the second, and so on up to 15
// to 17 with the sixth. A level outside 0 to 21 gets the first.
cocos2d::ccColor3B CGuiUserEquipmentData::getTeamEquipmentNameColorByEquipLevel(int nLevel)
{
    static const cocos2d::ccColor3B kBands[] = {{255, 255, 255}, {76, 247, 0},   {12, 203, 251}, {232, 88, 249},
                                                {255, 228, 0},   {255, 135, 46}, {255, 255, 181}};
    if (nLevel < 0 || nLevel > 21) return kBands[0];
    // Levels 18 to 21 share the last entry. The cap is needed because 21 / 3 is 7, one past the
    // end of the seven entries.
    return kBands[nLevel >= 18 ? 6 : nLevel / 3];
}
