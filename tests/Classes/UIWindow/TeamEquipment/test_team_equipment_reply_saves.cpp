// The four team-equipment replies with writes that fail (see ReplySaves.h), each with the
// stand-in server's own reply for the sample user's equipment 201 and storage (magic pieces
// given to it for the merge).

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

// strServerStack: a storage stack the sample user holds besides its own, on the server and the
// device ("" for none).
ReplySaveCase equipmentCase(const char* szName, E_TblUserData eRefused, bool bPlayer, std::function<std::string()> body,
                            ParseFn pfnParse, const std::string& strServerStack = "")
{
    return {szName, eRefused, bPlayer,
            [body, strServerStack](WindowDriver& d) {
                CGuiTeamEquipmentData::purgeShared();
                sampleUser(d);
                if (!strServerStack.empty()) {
                    serverStorage(d, strServerStack);
                    d.userRecords(R"({"TNStorage":[)" + strServerStack + "]}");
                }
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
                      [] { return data()->getPostDataPieceCompound("mp1"); }, &CGuiTeamEquipmentData::parsePieceCompound,
                      R"({"TNStorageID":"mp1","GoodsType":16,"GoodsID":5001,"Amount":10})"),
        equipmentCase("replacementEquipSkill (the gene 1503)", TblUserData_TNUserEquipment, false,
                      [] { return data()->getPostDataReplaceMagicSkill("201", "1503"); },
                      &CGuiTeamEquipmentData::parseReplaceMagicSkillData),
    });
    CGuiTeamEquipmentData::purgeShared();
}
