/*
 * Builds the body of a relief troop request: the caller's parameters become one JSON object, an
 * optional id array is added as its last member, and the serialised text goes with the method name
 * to CNetMethod, whose result is returned.
 */
#include "UIWindow/ReliefTroops/ReliefTroopRequests.h"

#include <memory>
#include <rapidjson/document.h>

#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

std::string ns_ReliefTroopRequest::getPostData(const char* szMethod, std::initializer_list<SC_UIRequestParam> params,
                                               const char* szArrayKey, const std::vector<std::string>& ids)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    // Without an engine the result is an empty string instead of a body.
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> pParam = KVJsonEngine::createEmptyObject();
    for (const SC_UIRequestParam& param : params) {
        if (param.bText)
            pEngine->addMember(param.szKey, param.strValue.c_str(), *pParam);
        else
            pEngine->addMember(param.szKey, param.nValue, *pParam);
    }
    // The key alone decides: a key with no ids still adds an empty array, while a null key leaves
    // the ids unused.
    if (szArrayKey) {
        std::unique_ptr<rapidjson::Value> pIds = KVJsonEngine::createEmptyArray();
        for (const std::string& strId : ids) pEngine->pushBackInArray(strId.c_str(), *pIds);
        pEngine->addMember(szArrayKey, *pIds, *pParam);
    }
    SC_HttpPostDataStructure data(szMethod, pEngine->getJsonNodeString(*pParam), "doService");
    return CNetMethod::getHttpPostData(data);
}
