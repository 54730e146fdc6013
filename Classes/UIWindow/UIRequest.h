#ifndef __UI_REQUEST_H__
#define __UI_REQUEST_H__

#include <initializer_list>
#include <string>

// One member of a request's parameter object: a name with an int or a text.
struct SC_UIRequestParam
{
    SC_UIRequestParam(const char* szKey, int nValue) : szKey(szKey), bText(false), nValue(nValue) {}
    SC_UIRequestParam(const char* szKey, const char* szValue)
        : szKey(szKey), bText(true), strValue(szValue ? szValue : "")
    {
    }
    SC_UIRequestParam(const char* szKey, const std::string& strValue) : szKey(szKey), bText(true), strValue(strValue) {}

    const char* szKey;
    bool bText;
    int nValue = 0;
    std::string strValue;
};

namespace ns_UIRequest {
// The signed "doService" body of the server method with the parameter object's members in order;
// empty for a null or empty method.
std::string getPostData(const char* szMethod, std::initializer_list<SC_UIRequestParam> params);
}  // namespace ns_UIRequest

#endif
