#ifndef __KELVO_UI_DATA_MANAGER_H__
#define __KELVO_UI_DATA_MANAGER_H__

#include "base/CCObject.h"
#include "modules/UIWidget/UIDefine.h"

namespace cocos2d {
class CCDictionary;
}

namespace KelvoUI {

class CUIInterfaceData;
class CUINodeBaseData;

// The layout cache: each path is read once and its layout kept for the whole process, also
// when the file could not be read (then the layout is empty). It also makes every node
// record, with a tag unique in the process.
class CUIDataManager : public cocos2d::CCObject
{
public:
    static CUIDataManager* shared();

    // The layout of the path, keyed by the path text as given; null for a null or empty path.
    CUIInterfaceData* getUIInterfaceData(const char* szPath);
    // An autoreleased record of the kind with the next tag, or null for no kind (the tag is
    // used up all the same).
    CUINodeBaseData* createUINodeData(E_UINodeType eType);

#ifdef TARNELS_TEST_HOOKS
    // Lets a test count record tags from a known start.
    static void resetTagCounterForTest(int nLastTag = 0);
#endif

private:
    CUIDataManager();
    virtual ~CUIDataManager();

    cocos2d::CCDictionary* m_pInterfaceDataDict;

    static CUIDataManager* s_CUIDataManager;
    static int s_nTagCounter;
};

}  // namespace KelvoUI

#endif
