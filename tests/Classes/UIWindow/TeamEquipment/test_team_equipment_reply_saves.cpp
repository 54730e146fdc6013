// The four team-equipment replies with writes that fail (see ReplySaves.h), each with the
// stand-in server's own reply for the sample user's equipment 201 and storage.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ReplySaves.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

std::string g_strReply;

typedef int (CGuiTeamEquipmentData::*ParseFn)(void*);

ReplySaveCase equipmentCase(const char* szName, E_TblUserData eRefused, bool bPlayer, std::function<std::string()> body,
                            ParseFn pfnParse)
{
    return {szName, eRefused, bPlayer,
            [body](WindowDriver& d) {
                CGuiTeamEquipmentData::purgeShared();
                sampleUser(d);
                g_strReply = d.send(body());
                ASSERT_TRUE(acceptedReply(g_strReply)) << g_strReply;
            },
            [pfnParse](WindowDriver&) {
                CGuiTeamEquipmentData* pData = CGuiTeamEquipmentData::shared();
                const bool bParsed = (pData->*pfnParse)((void*)g_strReply.c_str()) == 1;
                // Windows 95 to 99 show this text when the parser answers 0.
                if (!bParsed) { EXPECT_EQ("OperateFailed", pData->getErrorMsg()); }
                return bParsed;
            },
            nullptr, {}, false};
}

CGuiTeamEquipmentData* data() { return CGuiTeamEquipmentData::shared(); }

}  // namespace

TEST(TeamEquipmentReplySaves, EachReplyIsKeptWholeOrNotAtAll)
{
    runReplySaveTable({
        equipmentCase("upgradeEquip (a level, the last symbol spent)", TblUserData_TNUserEquipment, true,
                      [] { return data()->getTeamEquipmentUpgradeDataPostData("201"); },
                      &CGuiTeamEquipmentData::parseTeamEquipmentUpgradeData),
        equipmentCase("distributionResetEquipPoint (a reset)", TblUserData_TNUserEquipment, true,
                      [] { return data()->getPostDataByEquipPointOperateType("201", 0, 1); },
                      &CGuiTeamEquipmentData::parseTeamEquipmentPointOperateData),
        equipmentCase("pieceMergeGoods (pieces into equipment)", TblUserData_TNStorage, true,
                      [] { return data()->getPostDataPieceCompound("1502"); },
                      &CGuiTeamEquipmentData::parsePieceCompound),
        equipmentCase("replacementEquipSkill", TblUserData_TNUserEquipment, false,
                      [] { return data()->getPostDataReplaceMagicSkill("201", "1501"); },
                      &CGuiTeamEquipmentData::parseReplaceMagicSkillData),
    });
    CGuiTeamEquipmentData::purgeShared();
}
