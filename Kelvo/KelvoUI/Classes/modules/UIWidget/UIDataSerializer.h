#ifndef __KELVO_UI_DATA_SERIALIZER_H__
#define __KELVO_UI_DATA_SERIALIZER_H__

#include <string>
#include <vector>
#include "base/CCObject.h"
#include "platform/CCSAXParser.h"

namespace KelvoUI {

class CUIInterfaceData;

namespace ns_UIDataSerializer {
extern const char* const c_szUIWindow;
extern const char* const c_szUINode;
extern const char* const c_szProperty;
extern const char* const c_szPlatformSize;
extern const char* const c_szType;
extern const char* const c_szName;
extern const char* const c_szValue;
}  // namespace ns_UIDataSerializer

// Reads a ".uii" file into a layout through the engine's SAX parser: "UIWindow" gives the
// design size, each "UINode" a record (nested ones are children) and each "Property" one
// attribute of the innermost open node.
class CUIDataSerializer : public cocos2d::CCObject, public cocos2d::CCSAXDelegator
{
public:
    static CUIDataSerializer* shared();

    // The parser's result; what was read before a failure stays in the layout.
    bool loadUIInterfaceData(CUIInterfaceData* pData, const char* szPath);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    CUIDataSerializer();

    void startUINode(const char* szType, const char* szName);

    CUIInterfaceData* m_pInterfaceData;  // not owned
    std::vector<int> m_vecNodeTagStack;
    std::string m_strPath;  // the file being read, for log lines

    static CUIDataSerializer* s_CUIDataSerializer;
};

}  // namespace KelvoUI

#endif
