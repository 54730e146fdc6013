// The four team-equipment replies with writes that fail (see ReplySaves.h), each with the
// stand-in server's own reply for the sample user's equipment 201 and storage (the symbols its
// next level asks and magic pieces for the merge given to it).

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

// strRecords: records of user-store sections the sample user holds besides its own, on the server
// and the device (a JSON object of sections; "" for none).
ReplySaveCase equipmentCase(const char* szName, E_TblUserData eRefused, bool bPlayer, std::function<std::string()> body,
                            ParseFn pfnParse, const std::string& strRecords = "")
{
    return {szName, eRefused, bPlayer,
            [body, strRecords](WindowDriver& d) {
                CGuiTeamEquipmentData::purgeShared();
                sampleUser(d);
                if (!strRecords.empty()) {
                    serverRecords(d, strRecords);
                    d.userRecords(strRecords);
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

// The symbols level 4 of item 201 asks (its upgrade row), exactly: the level spends every stack.
const char* const kLevelFourSymbols =
    R"({"TNUserSymbol":[{"TNUserSymbolID":"1701","SymbolDefinitionID":1,"Amount":8},)"
    R"({"TNUserSymbolID":"1702","SymbolDefinitionID":2,"Amount":4},{"TNUserSymbolID":"1703","SymbolDefinitionID":3,"Amount":3},)"
    R"({"TNUserSymbolID":"1704","SymbolDefinitionID":4,"Amount":2},{"TNUserSymbolID":"1705","SymbolDefinitionID":5,"Amount":2},)"
    R"({"TNUserSymbolID":"1706","SymbolDefinitionID":6,"Amount":1}]})";

CGuiTeamEquipmentData* data() { return CGuiTeamEquipmentData::shared(); }

}  // namespace

TEST(TeamEquipmentReplySaves, EachReplyIsKeptWholeOrNotAtAll)
{
    runReplySaveTable({
        equipmentCase("upgradeEquip (a level, the last symbols spent)", TblUserData_TNUserEquipment, true,
                      [] { return data()->getTeamEquipmentUpgradeDataPostData("201"); },
                      &CGuiTeamEquipmentData::parseTeamEquipmentUpgradeData, kLevelFourSymbols),
        equipmentCase("distributionResetEquipPoint (a reset)", TblUserData_TNUserEquipment, true,
                      [] { return data()->getPostDataByEquipPointOperateType("201", 0, 1); },
                      &CGuiTeamEquipmentData::parseTeamEquipmentPointOperateData),
        equipmentCase("pieceMergeGoods (pieces into equipment)", TblUserData_TNStorage, true,
                      [] { return data()->getPostDataPieceCompound("mp1"); }, &CGuiTeamEquipmentData::parsePieceCompound,
                      R"({"TNStorage":[{"TNStorageID":"mp1","GoodsType":16,"GoodsID":5001,"Amount":10}]})"),
        equipmentCase("replacementEquipSkill (the gene 1503)", TblUserData_TNUserEquipment, false,
                      [] { return data()->getPostDataReplaceMagicSkill("201", "1503"); },
                      &CGuiTeamEquipmentData::parseReplaceMagicSkillData),
    });
    CGuiTeamEquipmentData::purgeShared();
}
