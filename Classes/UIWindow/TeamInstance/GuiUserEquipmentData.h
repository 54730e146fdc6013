#ifndef __GUI_USER_EQUIPMENT_DATA_H__
#define __GUI_USER_EQUIPMENT_DATA_H__

#include <string>

#include "DataPool/UserData/UserDataStructure.h"
#include "base/CCObject.h"
#include "base/ccTypes.h"

// Puts a team equipment on the current card team of the card-team model: the request body, its
// reply into the user store, and an equipment's display name and name colour by level. Lives
// for the whole process.
class CGuiUserEquipmentData : public cocos2d::CCObject
{
public:
    static CGuiUserEquipmentData* shared();
    ~CGuiUserEquipmentData() override;

    // The signed "replaceCardTeamEquipment" body for the current card team; "" without one.
    std::string getTeamEquipmentReplaceDataPostData(const std::string& strTeamEquipmentID);
    // True when the server accepted it and every record it brought was stored (none without
    // "info"). The records of
    // one reply are one CUserDataReplyWrite: a failed write keeps none of them, and a reply with
    // an element that does not read writes nothing at all.
    bool parseTeamEquipmentReplaceData(const char* szReply);

    // "Name +level" for levels off the multiples of 3 (21 gives the bare name), cut at a whole
    // character to 127 bytes; false, the output untouched, above 21.
    bool getTeamEquipment_Name(std::string& strOut, const char* szName, int nLevel);
    cocos2d::ccColor3B getTeamEquipmentNameColorByEquipLevel(int nLevel);

    const std::string& getErrMsg() const { return m_strErrMsg; }

private:
    CGuiUserEquipmentData() = default;
    // One line naming the element that does not read; false.
    static bool refuseElement(const char* szSection, unsigned int nIndex);

    std::string m_strErrMsg;
    SC_TNUserEquipment m_stEquipment;

    static CGuiUserEquipmentData* s_pShared;
};

#endif
