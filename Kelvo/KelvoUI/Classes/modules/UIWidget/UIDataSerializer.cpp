/*
 * Builds a layout from parser callbacks. A stack of tags mirrors the open node elements: its top
 * is the parent of the next node and the target of the next property. Records come from the data
 * manager and are added to the layout as they are met. The target layout, stack and path are
 * members of one shared object, so only one load can be in progress at a time.
 */
#include "modules/UIWidget/UIDataSerializer.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "base/CCConsole.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIInterfaceData.h"
#include "modules/UIWidget/UINodeData.h"

USING_NS_CC;

namespace KelvoUI {

namespace ns_UIDataSerializer {
const char* const c_szUIWindow = "UIWindow";
const char* const c_szUINode = "UINode";
const char* const c_szProperty = "Property";
const char* const c_szPlatformSize = "PlatformSize";
const char* const c_szType = "Type";
const char* const c_szName = "Name";
const char* const c_szValue = "Value";
}  // namespace ns_UIDataSerializer

using namespace ns_UIDataSerializer;

namespace {

// Stands on the tag stack for a node of no known kind: it has no record, so its properties
// and the nodes inside it find none and are left out.
const int kSkippedNodeTag = INT_MIN;

// The value of the first attribute of that name, or "" when the element has none.
const char* attribute(const char** atts, const char* szName)
{
    // The list alternates names and values and ends with a null name, hence the step of two.
    for (int i = 0; atts && atts[i]; i += 2) {
        if (strcmp(atts[i], szName) == 0) return atts[i + 1] ? atts[i + 1] : "";
    }
    return "";
}

}  // namespace

CUIDataSerializer* CUIDataSerializer::s_CUIDataSerializer = nullptr;

CUIDataSerializer* CUIDataSerializer::shared()
{
    if (!s_CUIDataSerializer) s_CUIDataSerializer = new CUIDataSerializer();
    return s_CUIDataSerializer;
}

CUIDataSerializer::CUIDataSerializer() : m_pInterfaceData(nullptr) {}

bool CUIDataSerializer::loadUIInterfaceData(CUIInterfaceData* pData, const char* szPath)
{
    if (!pData || !szPath || !*szPath) return false;
    m_pInterfaceData = pData;
    // Starts from an empty stack, so no tag from an earlier load can be taken as a parent.
    m_vecNodeTagStack.clear();
    m_strPath = szPath;
    CCSAXParser parser;
    if (!parser.init("UTF-8")) return false;
    // The parser reports to this object, so the members above must be set before parse runs.
    parser.setDelegator(this);
    bool bResult = parser.parse(szPath);
    m_vecNodeTagStack.clear();
    return bResult;
}

void CUIDataSerializer::startElement(void*, const char* name, const char** atts)
{
    if (!m_pInterfaceData || !name) return;
    if (strcmp(name, c_szUIWindow) == 0) {
        CCSize& size = m_pInterfaceData->m_sizePlatform;
        // Text such as "w:960 h:640" sets both numbers. A field that does not match keeps the
        // value it had. The format also accepts words like "nan" and "inf", which the check below
        // catches.
        sscanf(attribute(atts, c_szPlatformSize), "w:%f h:%f", &size.width, &size.height);
        // Pages scale by this size; an undefined one would spread to every widget.
        if (!std::isfinite(size.width) || !std::isfinite(size.height)) {
            CCLog("CUIDataSerializer::startElement: %s's PlatformSize is not finite, taken as 0", m_strPath.c_str());
            if (!std::isfinite(size.width)) size.width = 0;
            if (!std::isfinite(size.height)) size.height = 0;
        }
    } else if (strcmp(name, c_szUINode) == 0) {
        startUINode(attribute(atts, c_szType), attribute(atts, c_szName));
    } else if (strcmp(name, c_szProperty) == 0) {
        // A property outside any node has no record to go to and is dropped.
        if (m_vecNodeTagStack.empty()) return;
        CUINodeBaseData* pNode = m_pInterfaceData->getUINodeDataByTag(m_vecNodeTagStack.back());
        if (!pNode) return;
        CUINodeAttrInput input(attribute(atts, c_szName), attribute(atts, c_szValue));
        pNode->inputData(input);
    }
}

void CUIDataSerializer::startUINode(const char* szType, const char* szName)
{
    int nParentTag = m_vecNodeTagStack.empty() ? -1 : m_vecNodeTagStack.back();
    // Inside a skipped node no record is made, even for a known kind, but a marker is still pushed
    // so that the closing tag has something to pop.
    if (nParentTag == kSkippedNodeTag) {
        m_vecNodeTagStack.push_back(kSkippedNodeTag);
        return;
    }
    int eType = getUINodeType_byTypeName(szType);
    // An unknown name gives -1, for which the data manager returns null.
    CUINodeBaseData* pNode = CUIDataManager::shared()->createUINodeData((E_UINodeType)eType);
    if (!pNode) {
        CCLog("CUIDataSerializer::startElement: node \"%s\" of unknown type \"%s\" in %s is left out with "
              "everything inside it",
              szName, szType, m_strPath.c_str());
        m_vecNodeTagStack.push_back(kSkippedNodeTag);
        return;
    }
    pNode->m_strName = szName;
    m_pInterfaceData->addUINodeData(pNode, nParentTag);
    // Each path through this method pushes exactly one entry, which endElement relies on to keep
    // the stack in step with the file.
    m_vecNodeTagStack.push_back(pNode->m_nTag);
    // -1 means the stack was empty, so this is a top-level node and no parent lists it as a child.
    if (nParentTag != -1) {
        if (CUINodeBaseData* pParent = m_pInterfaceData->getUINodeDataByTag(nParentTag))
            pParent->m_vecChildTag.push_back(pNode->m_nTag);
    }
}

void CUIDataSerializer::endElement(void*, const char* name)
{
    // Only node elements push, so only their closing tags pop; closing a property or the window
    // leaves the stack alone.
    if (name && strcmp(name, c_szUINode) == 0 && !m_vecNodeTagStack.empty()) m_vecNodeTagStack.pop_back();
}

// Layout data is carried in attributes, so text between elements is ignored.
void CUIDataSerializer::textHandler(void*, const char*, int) {}

}  // namespace KelvoUI
