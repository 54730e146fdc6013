#ifndef __GUI_TEAM_EQUIPMENT_DATA_H__
#define __GUI_TEAM_EQUIPMENT_DATA_H__

#include <string>

#include "base/CCObject.h"
#include "base/ccTypes.h"

// The team equipment service: the four equipment requests and their replies, the item the
// equipment windows work on, and the display rules of equipment levels.
class CGuiTeamEquipmentData : public cocos2d::CCObject
{
public:
    static CGuiTeamEquipmentData* shared();
    static void purgeShared();
    ~CGuiTeamEquipmentData() override;

    // Signed bodies; each empties the kept error message first, so a refusal without a
    // message never shows an older one.
    std::string getTeamEquipmentUpgradeDataPostData(std::string strTNUserEquipmentID);
    std::string getPostDataByEquipPointOperateType(std::string strTNUserEquipmentID, int nPointType, int nPoint);
    std::string getPostDataPieceCompound(std::string strTNStorageID);
    std::string getPostDataReplaceMagicSkill(std::string strTNUserEquipmentID, std::string strTNStorageID);

    // 1 for a reply with code 1 (its "info" stored; nothing when it has none), else 0.
    int parseTeamEquipmentUpgradeData(void* pReply);
    int parseTeamEquipmentPointOperateData(void* pReply);
    int parsePieceCompound(void* pReply);
    int parseReplaceMagicSkillData(void* pReply);

    // The name with the suffix of the level within its colour step; 0 above level 21, leaving
    // the output as it was.
    int getTeamEquipment_Name(std::string& strOut, const char* szName, int nLevel);
    cocos2d::ccColor3B getTeamEquipmentNameColorByEquipLevel(int nLevel);
    int getTeamEquipmentColorStep(int nLevel);

    const std::string& getErrorMsg() const { return m_strErrorMsg; }
    const std::string& getSelectedEquipmentID() const { return m_strSelectedEquipmentID; }
    void setSelectedEquipmentID(const std::string& strID) { m_strSelectedEquipmentID = strID; }

    std::string m_strErrorMsg;
    std::string m_strSelectedEquipmentID;

private:
    CGuiTeamEquipmentData() = default;
    static CGuiTeamEquipmentData* s_pShared;
};

#endif
