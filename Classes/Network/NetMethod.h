#ifndef __TARNELS_NET_METHOD_H__
#define __TARNELS_NET_METHOD_H__

#include <string>
#include <vector>
#include <rapidjson/fwd.h>

#include "Network/NetDefine.h"

namespace KelvoHelper {
class KVJsonEngine;
}

// Request bodies, their two-stage MD5 sign, and readers of the reply envelope. Stateless. No
// value is escaped: the server reads the fixed field order, finding the last fields from the
// right, so a parameter may hold "&" and "=".
class CNetMethod
{
public:
    // deviceID=…&methodName=…&method=…&param=…&userId=…&version=…&sign=…
    static std::string getHttpPostData(const SC_HttpPostDataStructure& data);
    // The "doService" body of a method whose parameter is only {"TNUserID": the player's id}.
    static std::string getUserIdPostData(const char* szMethod);
    // MD5(MD5(sign text) + "&key=" + key), both digests upper-case hex; the version is not signed.
    static std::string calculateHttpPostDataSign(const std::string& deviceID, const std::string& methodName,
                                                 const std::string& method, const std::string& param,
                                                 const std::string& userID, const std::string& key);

    // deviceID=…&methodName=…&doArray=[…]&userId=…&version=…&sign=…
    static std::string getMultiHttpPostData(const SC_MultiHttpPostDataStructure& data);
    static std::string calculateMultiHttpPostDataSign(const std::string& deviceID, const std::string& methodName,
                                                      const std::vector<SC_HttpMethodAndParam>& methodParams,
                                                      const std::string& userID, const std::string& key);

    // The root object's member, or the shared null value (absent member, no document).
    static const rapidjson::Value& getJsonValue_code(KelvoHelper::KVJsonEngine* engine);
    static const rapidjson::Value& getJsonValue_info(KelvoHelper::KVJsonEngine* engine);
    static const rapidjson::Value& getJsonValue_errMsg(KelvoHelper::KVJsonEngine* engine);

    // The JSON text of the first "result" of that method in a batch reply (an array of
    // {"method", "result"}), also left in out; "null" for an element without "result". Null
    // when the reply or method is missing or empty, the reply is not an array, or no element
    // matches (out is then emptied).
    static const char* getResult_Json_ByMethod(std::string& out, const char* reply, const char* method);

    // The server methods a body names: the one of a "doService" body, each of a "doServiceArray"
    // body's batch in order; none for a body of neither form or a batch that does not parse.
    static std::vector<std::string> getBodyMethods(const std::string& body);

private:
    CNetMethod() = delete;
};

// The batch array: one {"method": text, "param": text} per pair, in order; "[]" for none.
std::string& getMultivMethodParam(const std::vector<SC_HttpMethodAndParam>& methodParams, std::string& out);

#endif
