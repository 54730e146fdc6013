#ifndef __INSTANCE_DATA_REPLY_H__
#define __INSTANCE_DATA_REPLY_H__

#include <rapidjson/fwd.h>

namespace KelvoHelper {
class KVJsonEngine;
}

// The reply envelope and the local files shared by the scene and activity parts of the instance
// pool. Internal to the pool.
namespace ns_InstanceDataReply {

// The "info" object of a reply with code 1, parsed by an engine made in the caller's pool (also
// handed out); null for an empty or unparsable text, a code that is no integer, a code other
// than 1 (logged with the request's name and the reply's "errMsg") or an "info" that is no object.
const rapidjson::Value* replyInfo(const char* szReply, const char* szMethod, const char* szRequest,
                                  KelvoHelper::KVJsonEngine** ppEngine);

// Writes {"info": value} to the named file of the user's instance-data folder, or to the file of
// the table; the data-file layer's result.
bool writeInfoFile(const char* szName, const rapidjson::Value& info);
bool writeInfoFile(int nTable, const rapidjson::Value& info);

}  // namespace ns_InstanceDataReply

#endif
