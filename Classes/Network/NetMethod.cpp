/*
 * Writes and signs the bodies of server requests, and reads method names and results back out of
 * bodies and replies. The text signed is the body's own text up to "&version=", so each body
 * builder and its sign function must keep the same fields in the same order. Functions that create
 * a JSON engine do so inside a CNetLocalPool and hand their result out as a string, which outlasts
 * the pool. The envelope readers instead work on an engine the caller holds.
 */
#include "Network/NetMethod.h"

#include <memory>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetLocalPool.h"
#include "base/CCAutoreleasePool.h"
#include "base_inc/KVMethod.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

CNetLocalPool::CNetLocalPool() { cocos2d::CCPoolManager::sharedPoolManager()->push(); }

// Pops whichever pool is on top, so scopes may nest but must end in reverse order, as local
// objects do by themselves.
CNetLocalPool::~CNetLocalPool() { cocos2d::CCPoolManager::sharedPoolManager()->pop(); }

namespace {

std::string md5Of(const std::string& text)
{
    // The byte count is passed along, so the digest does not depend on a terminator.
    return KelvoHelper::CKVMethod::getBufferMD5((const unsigned char*)text.data(), (unsigned long)text.size());
}

// The second stage binds the first digest to the per-user key.
std::string signOf(const std::string& signText, const std::string& key)
{
    return md5Of(md5Of(signText) + "&key=" + key);
}

// A result that is not an object or array (the engine writes only those); null when absent.
std::string scalarJson(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The value is written as JSON, not as bare text: the number 5 gives 5, but the text ok gives
    // "ok" with its quotes, four characters.
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

const rapidjson::Value& rootMember(KVJsonEngine* engine, const char* name)
{
    // Callers may pass the result of a failed parse unchecked; they get a null value to test, not
    // a null pointer.
    if (!engine) return KVJsonEngine::getNullValue();
    return KVJsonEngine::getSubDictionary_json(engine->getRootJson(), name);
}

}  // namespace

std::string CNetMethod::getHttpPostData(const SC_HttpPostDataStructure& data)
{
    return "deviceID=" + data.m_strDeviceID + "&methodName=" + data.m_strMethodName + "&method=" + data.m_strMethod +
           "&param=" + data.m_strParam + "&userId=" + data.m_strUserID + "&version=" + data.m_strVersion +
           "&sign=" + data.m_strSign;
}

std::string CNetMethod::getUserIdPostData(const char* szMethod)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    // The request engine refuses an empty body without calling back, so a caller must not wait for
    // a reply then.
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    // The record copies the parameter text and signs it at once; szMethod becomes a std::string
    // here and so must not be null.
    SC_HttpPostDataStructure data(szMethod, pEngine->getJsonNodeString(*param), "doService");
    return getHttpPostData(data);
}

std::string CNetMethod::calculateHttpPostDataSign(const std::string& deviceID, const std::string& methodName,
                                                  const std::string& method, const std::string& param,
                                                  const std::string& userID, const std::string& key)
{
    return signOf("deviceID=" + deviceID + "&methodName=" + methodName + "&method=" + method + "&param=" + param +
                      "&userId=" + userID,
                  key);
}

std::string CNetMethod::getMultiHttpPostData(const SC_MultiHttpPostDataStructure& data)
{
    // Serialised anew from the same pairs that were signed; both go through getMultivMethodParam
    // because the two texts must agree byte for byte.
    std::string array;
    getMultivMethodParam(data.m_vecMethodParam, array);
    return "deviceID=" + data.m_strDeviceID + "&methodName=" + data.m_strMethodName + "&doArray=" + array +
           "&userId=" + data.m_strUserID + "&version=" + data.m_strVersion + "&sign=" + data.m_strSign;
}

std::string CNetMethod::calculateMultiHttpPostDataSign(const std::string& deviceID, const std::string& methodName,
                                                       const std::vector<SC_HttpMethodAndParam>& methodParams,
                                                       const std::string& userID, const std::string& key)
{
    std::string array;
    getMultivMethodParam(methodParams, array);
    return signOf("deviceID=" + deviceID + "&methodName=" + methodName + "&doArray=" + array + "&userId=" + userID,
                  key);
}

const rapidjson::Value& CNetMethod::getJsonValue_code(KVJsonEngine* engine) { return rootMember(engine, "code"); }

const rapidjson::Value& CNetMethod::getJsonValue_info(KVJsonEngine* engine) { return rootMember(engine, "info"); }

const rapidjson::Value& CNetMethod::getJsonValue_errMsg(KVJsonEngine* engine) { return rootMember(engine, "errMsg"); }

const char* CNetMethod::getResult_Json_ByMethod(std::string& out, const char* reply, const char* method)
{
    // Emptied before the arguments are looked at, so neither reply nor method may point into out.
    out.clear();
    if (!reply || !reply[0] || !method || !method[0]) return NULL;
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create(reply);
    if (!engine || !engine->getRootJson().IsArray()) return NULL;
    const rapidjson::Value& root = engine->getRootJson();
    for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
        const rapidjson::Value& element = root[i];
        if (!element.IsObject()) continue;
        // An element without a method reads as "", which cannot match because an empty method was
        // refused above.
        if (KVJsonEngine::getStringValue_json(element, "method", "") != method) continue;
        const rapidjson::Value& result = KVJsonEngine::getSubDictionary_json(element, "result");
        if (result.IsObject() || result.IsArray()) {
            out = engine->getJsonNodeString(result);
        } else {
            out = scalarJson(result);
        }
        // Points into out, so it holds only until the caller changes or destroys that string.
        return out.c_str();
    }
    return NULL;
}

std::string& getMultivMethodParam(const std::vector<SC_HttpMethodAndParam>& methodParams, std::string& out)
{
    // Set first so that the early return for no pairs still leaves a valid array in the body and
    // in the sign text.
    out = "[]";
    if (methodParams.empty()) return out;
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create();
    std::unique_ptr<rapidjson::Value> array = KVJsonEngine::createEmptyArray();
    for (const SC_HttpMethodAndParam& pair : methodParams) {
        std::unique_ptr<rapidjson::Value> object = KVJsonEngine::createEmptyObject();
        engine->addMember("method", pair.m_strMethod.c_str(), *object);
        // The parameter goes in as text, not as nested JSON: {"a":1} is stored as a string with
        // its quotes escaped.
        engine->addMember("param", pair.m_strParam.c_str(), *object);
        engine->pushBackInArray(*object, *array);
    }
    out = engine->getJsonNodeString(*array);
    return out;
}

std::vector<std::string> CNetMethod::getBodyMethods(const std::string& body)
{
    std::vector<std::string> methods;
    // The values are not escaped: the fields before the parameter are found from the left (the
    // device id holds no "&"), the ones after it from the right.
    static const std::string kMethodName = "&methodName=";
    // Worked example: in "deviceID=D&methodName=doService&method=getShopInfo&param={}" this is 10,
    // the name runs from 22 to 31, and the method from 39 to 50.
    const std::size_t nName = body.find(kMethodName);
    if (body.compare(0, 9, "deviceID=") != 0 || nName == std::string::npos) return methods;
    const std::size_t nNameStart = nName + kMethodName.size();
    const std::size_t nNameEnd = body.find('&', nNameStart);
    if (nNameEnd == std::string::npos) return methods;
    const std::string methodName = body.substr(nNameStart, nNameEnd - nNameStart);
    if (methodName == "doService") {
        static const std::string kMethod = "&method=";
        static const std::string kParam = "&param=";
        // The next field must start exactly where the name ended; a "&method=" further on could
        // belong to the parameter.
        if (body.compare(nNameEnd, kMethod.size(), kMethod) != 0) return methods;
        const std::size_t nStart = nNameEnd + kMethod.size();
        // The first match is the right one, as the method comes before the parameter, whose own
        // text may hold "&param=" again.
        const std::size_t nEnd = body.find(kParam, nStart);
        if (nEnd == std::string::npos || nEnd == nStart) return methods;
        methods.push_back(body.substr(nStart, nEnd - nStart));
        return methods;
    }
    if (methodName != "doServiceArray") return methods;
    static const std::string kArray = "&doArray=";
    static const std::string kUser = "&userId=";
    // Searched from the right because a batched parameter may itself hold "&userId=", and stopping
    // there would cut the array short.
    const std::size_t nUser = body.rfind(kUser);
    // The last test also protects the subtraction below: a "&userId=" found ahead of the array
    // would make the unsigned length wrap to a huge value.
    if (body.compare(nNameEnd, kArray.size(), kArray) != 0 || nUser == std::string::npos ||
        nUser < nNameEnd + kArray.size()) {
        return methods;
    }
    const std::size_t nStart = nNameEnd + kArray.size();
    rapidjson::Document batch;
    batch.Parse(body.data() + nStart, nUser - nStart);
    if (batch.HasParseError() || !batch.IsArray()) return methods;
    for (const rapidjson::Value& entry : batch.GetArray()) {
        const rapidjson::Value& method = KVJsonEngine::getSubDictionary_json(entry, "method");
        // One entry without a method name discards the names already gathered: from a partial list
        // CReplyCatchUp::stakeOf could take the batch for reads only, while an empty list counts
        // as a change.
        if (!method.IsString() || method.GetStringLength() == 0) return std::vector<std::string>();
        methods.emplace_back(method.GetString(), method.GetStringLength());
    }
    return methods;
}

