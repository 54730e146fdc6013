#include "UIWindow/TeamInstance/GuiUserEquipmentData.h"

#include <memory>
#include <vector>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteTransaction.h"

using KelvoHelper::KVJsonEngine;

namespace {
const std::size_t kNameBytes = 127;

// The text cut to at most nBytes bytes, at the start of a UTF-8 character.
std::string cutAtCharacter(const std::string& strText, std::size_t nBytes)
{
    if (strText.size() <= nBytes) return strText;
    std::size_t n = nBytes;
    while (n > 0 && (static_cast<unsigned char>(strText[n]) & 0xC0) == 0x80) --n;
    return strText.substr(0, n);
}
}  // namespace

CGuiUserEquipmentData* CGuiUserEquipmentData::s_pShared = nullptr;

CGuiUserEquipmentData* CGuiUserEquipmentData::shared()
{
    if (!s_pShared) s_pShared = new CGuiUserEquipmentData();
    return s_pShared;
}

CGuiUserEquipmentData::~CGuiUserEquipmentData() {}

std::string CGuiUserEquipmentData::getTeamEquipmentReplaceDataPostData(const std::string& strTeamEquipmentID)
{
    // The message lives as long as the process: a new request must not show an old refusal's.
    m_strErrMsg.clear();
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
        if (errMsg.IsString()) m_strErrMsg.assign(errMsg.GetString(), errMsg.GetStringLength());
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrMsg.c_str());
        return false;
    }
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    if (!info.IsObject()) return true;

    // Read first, then write everything read in one transaction.
    bool bAllRead = true;
    std::vector<SC_TNUserEquipment> equipment;
    std::vector<SC_TNCardTeam> teams;
    const rapidjson::Value& equipList = KVJsonEngine::getSubDictionary_json(info, "TNUserEquipment");
    for (rapidjson::SizeType i = 0; equipList.IsArray() && i < equipList.Size() && bAllRead; ++i) {
        m_stEquipment = SC_TNUserEquipment();
        bAllRead = CUserDataTbl::parseJsonValue(pEngine, equipList[i], &m_stEquipment);
        if (bAllRead) equipment.push_back(m_stEquipment);
    }
    const rapidjson::Value& teamList = KVJsonEngine::getSubDictionary_json(info, "SelfTeam");
    for (rapidjson::SizeType i = 0; bAllRead && teamList.IsArray() && i < teamList.Size(); ++i) {
        SC_TNCardTeam team;
        bAllRead = CUserDataTbl::parseJsonValue(pEngine, teamList[i], &team);
        if (bAllRead) teams.push_back(team);
    }
    if (!bAllRead) cocos2d::CCLog("CGuiUserEquipmentData::parseTeamEquipmentReplaceData: an element does not read");
    if (equipment.empty() && teams.empty()) return bAllRead;

    CUserData* pStore = CUserData::shared();
    // What memory held before, to put back when the transaction is given up (null: not stored).
    std::vector<std::unique_ptr<SC_TNUserEquipment>> equipBefore;
    for (const SC_TNUserEquipment& e : equipment) {
        const SC_TNUserEquipment* p = pStore->getSCTNUserEquipment(e.TNUserEquipmentID.c_str());
        equipBefore.emplace_back(p ? new SC_TNUserEquipment(*p) : nullptr);
    }
    std::vector<std::unique_ptr<SC_TNCardTeam>> teamsBefore;
    for (const SC_TNCardTeam& t : teams) {
        const SC_TNCardTeam* p = pStore->getSCUserCardTeam(t.TNCardTeamID.c_str());
        teamsBefore.emplace_back(p ? new SC_TNCardTeam(*p) : nullptr);
    }
    for (KelvoDB::E_TblUserData eTbl :
         {KelvoDB::TblUserData_TNUserEquipment, KelvoDB::TblUserData_TNCardTeam, KelvoDB::TblUserData_TNCardTeamMember})
        CUserDataSql::createTblIfNotExist(eTbl);
    bool bStored = false;
    {
        KelvoDB::CKVSqliteTransaction transaction(KelvoDB::LDBT_UserData);
        bStored = transaction.isOpen();
        for (SC_TNUserEquipment& e : equipment) bStored = bStored && pStore->updateRecTNUserEquipment(&e) == 1;
        for (SC_TNCardTeam& t : teams) bStored = bStored && pStore->updateRecUserCardTeam(&t) == 1;
        bStored = bStored && transaction.commit();
        if (!bStored) transaction.rollback();
    }
    if (!bStored) {
        for (std::size_t i = 0; i < equipment.size(); ++i) {
            const char* szKey = equipment[i].TNUserEquipmentID.c_str();
            if (equipBefore[i]) {
                if (SC_TNUserEquipment* pNow = pStore->getSCTNUserEquipment(szKey)) *pNow = *equipBefore[i];
            } else {
                auto it = pStore->m_mapTNUserEquipment.find(szKey);
                if (it != pStore->m_mapTNUserEquipment.end()) {
                    delete it->second;
                    pStore->m_mapTNUserEquipment.erase(it);
                }
            }
        }
        for (std::size_t i = 0; i < teams.size(); ++i) {
            const char* szKey = teams[i].TNCardTeamID.c_str();
            if (teamsBefore[i]) {
                if (SC_TNCardTeam* pNow = pStore->getSCUserCardTeam(szKey)) pStore->assignSCTNCardTeam(pNow, teamsBefore[i].get());
            } else {
                auto it = pStore->m_mapUserCardTeam.find(szKey);
                if (it != pStore->m_mapUserCardTeam.end()) {
                    delete it->second;
                    pStore->m_mapUserCardTeam.erase(it);
                }
            }
        }
        cocos2d::CCLog("CGuiUserEquipmentData::parseTeamEquipmentReplaceData: the reply was not stored, nothing of it changed");
        return false;
    }
    return bAllRead;
}

bool CGuiUserEquipmentData::getTeamEquipment_Name(std::string& strOut, const char* szName, int nLevel)
{
    if (nLevel > 21) return false;
    const std::string strName = szName ? szName : "";
    if (nLevel == 21 || nLevel % 3 == 0) {
        strOut = cutAtCharacter(strName, kNameBytes);
        return true;
    }
    strOut = cutAtCharacter(strName + " +" + std::to_string(nLevel), kNameBytes);
    return true;
}

cocos2d::ccColor3B CGuiUserEquipmentData::getTeamEquipmentNameColorByEquipLevel(int nLevel)
{
    static const cocos2d::ccColor3B kBands[] = {{255, 255, 255}, {76, 247, 0},   {12, 203, 251}, {232, 88, 249},
                                                {255, 228, 0},   {255, 135, 46}, {255, 255, 181}};
    if (nLevel < 0 || nLevel > 21) return kBands[0];
    return kBands[nLevel >= 18 ? 6 : nLevel / 3];
}
