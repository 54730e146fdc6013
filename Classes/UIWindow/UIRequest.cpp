/*
 * Builds the body of a server request from a method name and a list of named values, so that
 * callers need not handle JSON themselves.
 */
#include "UIWindow/UIRequest.h"

#include <memory>
#include <rapidjson/document.h>

#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

std::string ns_UIRequest::getPostData(const char* szMethod, std::initializer_list<SC_UIRequestParam> params)
{
    if (!szMethod || !*szMethod) return std::string();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    std::unique_ptr<rapidjson::Value> pParam = KVJsonEngine::createEmptyObject();
    for (const SC_UIRequestParam& param : params) {
        // The constructor used for the parameter decides its JSON type: the int 5 is sent as a
        // number, the text "5" as a string.
        if (param.bText) {
            pEngine->addMember(param.szKey, param.strValue.c_str(), *pParam);
        } else {
            pEngine->addMember(param.szKey, param.nValue, *pParam);
        }
    }
    // The parameter object goes in as finished JSON text, so all members must have been added by
    // now.
    SC_HttpPostDataStructure data(szMethod, pEngine->getJsonNodeString(*pParam), "doService");
    return CNetMethod::getHttpPostData(data);
}
