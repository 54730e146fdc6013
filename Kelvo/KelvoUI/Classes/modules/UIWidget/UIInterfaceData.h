#ifndef __KELVO_UI_INTERFACE_DATA_H__
#define __KELVO_UI_INTERFACE_DATA_H__

#include <string>
#include <vector>
#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace cocos2d {
class CCDictionary;
}

namespace KelvoUI {

class CUINodeBaseData;

// One layout file in memory: its design size and its node records by tag.
class CUIInterfaceData : public cocos2d::CCObject
{
public:
    CUIInterfaceData();
    virtual ~CUIInterfaceData();

    // Keeps the record under its tag; a parent tag of -1 makes it a top-level node.
    void addUINodeData(CUINodeBaseData* pData, int nParentTag);
    CUINodeBaseData* getUINodeDataByTag(int nTag);

    std::string m_strName;  // the path the layout was asked for
    cocos2d::CCSize m_sizePlatform;
    std::vector<int> m_vecRootTag;
    cocos2d::CCDictionary* m_pNodeDataDict;
};

}  // namespace KelvoUI

#endif
