/*
 * Builds the signed records for a single and a batched server request. In both, the short
 * constructor gathers the device id, the player record's id and key and the client version as they
 * stand at that moment, then delegates to the full one, which copies the fields and has CNetMethod
 * sign them. The key goes into the sign but is not stored, and the version stays outside the sign.
 */
#include "Network/NetDefine.h"

#include "Config/TarnelsConfig.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetMethod.h"
#include "modules/device/KVDevice.h"

namespace {

std::string currentDeviceID() { return KelvoHelper::CKVDevice::getDeviceID(); }

std::string currentVersion() { return CTarnelsConfig::getVersionNumber(); }

}  // namespace

// All seven arguments passed on are strings, so a swapped pair still compiles: the method name is
// third here but sixth in the full constructor, after the key.
SC_HttpPostDataStructure::SC_HttpPostDataStructure(const std::string& method, const std::string& param,
                                                   const std::string& methodName)
    : SC_HttpPostDataStructure(currentDeviceID(), method, param, CUserInfo::shared()->m_strTNUserID,
                               CUserInfo::shared()->m_strUserNetKey, methodName, currentVersion())
{
}

SC_HttpPostDataStructure::SC_HttpPostDataStructure(const std::string& deviceID, const std::string& method,
                                                   const std::string& param, const std::string& userID,
                                                   const std::string& key, const std::string& methodName,
                                                   const std::string& version)
    : m_strDeviceID(deviceID),
      m_strMethod(method),
      m_strParam(param),
      m_strUserID(userID),
      m_strMethodName(methodName),
      m_strVersion(version)
{
    // Signed once, after the members are filled: changing a field of a finished record leaves the
    // old sign on it.
    m_strSign = CNetMethod::calculateHttpPostDataSign(m_strDeviceID, m_strMethodName, m_strMethod, m_strParam,
                                                      m_strUserID, key);
}

SC_HttpMethodAndParam::SC_HttpMethodAndParam(const std::string& method, const std::string& param)
    : m_strMethod(method), m_strParam(param)
{
}

SC_MultiHttpPostDataStructure::SC_MultiHttpPostDataStructure(const std::vector<SC_HttpMethodAndParam>& methodParams,
                                                             const std::string& methodName)
    : SC_MultiHttpPostDataStructure(currentDeviceID(), methodParams, CUserInfo::shared()->m_strTNUserID,
                                    CUserInfo::shared()->m_strUserNetKey, methodName, currentVersion())
{
}

SC_MultiHttpPostDataStructure::SC_MultiHttpPostDataStructure(const std::string& deviceID,
                                                             const std::vector<SC_HttpMethodAndParam>& methodParams,
                                                             const std::string& userID, const std::string& key,
                                                             const std::string& methodName,
                                                             const std::string& version)
    : m_strDeviceID(deviceID),
      m_vecMethodParam(methodParams),
      m_strUserID(userID),
      m_strMethodName(methodName),
      m_strVersion(version)
{
    // The batch is signed as JSON text, so the order of the pairs counts: two entries swapped are
    // a different text to sign.
    m_strSign = CNetMethod::calculateMultiHttpPostDataSign(m_strDeviceID, m_strMethodName, m_vecMethodParam,
                                                           m_strUserID, key);
}
