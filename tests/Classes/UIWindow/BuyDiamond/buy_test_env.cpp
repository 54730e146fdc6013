/*
 * Gives window tests short helpers to read a user table as text, inspect or tap a widget inside a
 * list item, and build JSON fixtures. The item helpers share one lookup that goes from window to
 * list to item to widget and yields null as soon as a step fails; the readers turn that into a
 * fallback value, while the tap fails the test.
 */
#include "buy_test_env.h"

#include <gtest/gtest.h>

#include "base_inc/KVDBConfig.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace buytest {

std::string rows(int nTable)
{
    SC_JsonRecord result;
    // Sorting by the first column keeps the text independent of storage order, so two reads can be
    // compared as strings.
    std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) + " ORDER BY 1;";
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        // Each cell ends with a bar, the last one too: cells 7 and 5 give "7|5|" and a newline.
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

namespace {
KelvoUI::CUINode* itemWidget(CUIWindow* pWindow, const char* szList, int nIndex, const char* szWidget)
{
    auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>(szList) : nullptr;
    KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(nIndex) : nullptr;
    return pItem ? pItem->getUINodeByName(szWidget) : nullptr;
}
}  // namespace

std::string itemText(CUIWindow* pWindow, const char* szList, int nIndex, const char* szWidget)
{
    // A widget of another class also casts to null, so it reads the same as a missing one.
    auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(itemWidget(pWindow, szList, nIndex, szWidget));
    if (!pText) return "<none>";
    return pText->getText() ? pText->getText() : "";
}

bool itemShown(CUIWindow* pWindow, const char* szList, int nIndex, const char* szWidget)
{
    KelvoUI::CUINode* pNode = itemWidget(pWindow, szList, nIndex, szWidget);
    return pNode && pNode->isVisible();
}

std::string itemImage(CUIWindow* pWindow, const char* szList, int nIndex, const char* szWidget)
{
    auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(itemWidget(pWindow, szList, nIndex, szWidget));
    return pTexture ? pTexture->getImageName() : "<none>";
}

void tapItem(windowkit::WindowDriver& d, CUIWindow* pWindow, const char* szList, int nIndex, const char* szWidget)
{
    KelvoUI::CUINode* pNode = itemWidget(pWindow, szList, nIndex, szWidget);
    // A fatal assertion leaves only this helper; the calling test runs on unless it checks for the
    // failure.
    ASSERT_NE(nullptr, pNode) << szList << " item " << nIndex << " has no " << szWidget;
    const cocos2d::CCSize size = pNode->CCNode::getContentSize();
    const cocos2d::CCPoint at = pNode->convertToWorldSpace(cocos2d::ccp(size.width / 2, size.height / 2));
    d.harness().tap(at.x, at.y);
}

void usedToday(windowkit::WindowDriver& d, int nType, int nAmount)
{
    // The record's ID derives from the type, so type 3 gives "op3".
    d.userRecords("{\"TNUserOperationRec\":[{\"TNUserOperationRecID\":\"op" + std::to_string(nType) +
                  "\",\"OperationType\":" + std::to_string(nType) +
                  ",\"OperationTime\":\"2025-12-31 20:00:00\",\"Amount\":" + std::to_string(nAmount) + "}]}");
}

std::string vipRows(int nTop, int nStep)
{
    std::string text = "[";
    for (int n = 0; n <= nTop; ++n) {
        // With nTop 2 and nStep 100 the amounts are 0, 100 and 200; a negative nTop gives "[]".
        text += (n ? "," : "") + std::string("{\"VIPLevel\":") + std::to_string(n) +
                ",\"RMBAmount\":" + std::to_string(n * nStep) + "}";
    }
    return text + "]";
}

}  // namespace buytest
