#ifndef __TARNELS_NET_DEFINE_H__
#define __TARNELS_NET_DEFINE_H__

#include <string>
#include <vector>

// The records a feature fills to describe a server request. A record is complete and signed as
// soon as it is constructed: the short constructors take the device id, the player record's user
// id and network key, and the client version themselves. Note the crossed body keys: the method
// name ("doService") goes out as "methodName", the server method as "method".

// One single request.
struct SC_HttpPostDataStructure
{
    // (server method, parameter JSON text, service entry "doService").
    SC_HttpPostDataStructure(const std::string& method, const std::string& param, const std::string& methodName);
    // Every value given; the sign is computed from them with the key.
    SC_HttpPostDataStructure(const std::string& deviceID, const std::string& method, const std::string& param,
                             const std::string& userID, const std::string& key, const std::string& methodName,
                             const std::string& version);

    std::string m_strDeviceID;
    std::string m_strMethod;
    std::string m_strParam;
    std::string m_strUserID;
    std::string m_strSign;
    std::string m_strMethodName;
    std::string m_strVersion;
};

// One entry of a batched request.
struct SC_HttpMethodAndParam
{
    SC_HttpMethodAndParam(const std::string& method, const std::string& param);

    std::string m_strMethod;
    std::string m_strParam;
};

// One batched request; its method name is "doServiceArray".
struct SC_MultiHttpPostDataStructure
{
    SC_MultiHttpPostDataStructure(const std::vector<SC_HttpMethodAndParam>& methodParams,
                                  const std::string& methodName);
    SC_MultiHttpPostDataStructure(const std::string& deviceID,
                                  const std::vector<SC_HttpMethodAndParam>& methodParams,
                                  const std::string& userID, const std::string& key,
                                  const std::string& methodName, const std::string& version);

    std::string m_strDeviceID;
    std::vector<SC_HttpMethodAndParam> m_vecMethodParam;
    std::string m_strUserID;
    std::string m_strSign;
    std::string m_strMethodName;
    std::string m_strVersion;
};

// The status of a reply; a reply succeeds only with code 1.
struct SC_RetCodeAndErrMsg
{
    int code = 0;
    std::string errMsg;
};

#endif
