#ifndef __PICKUP_REPLY_H__
#define __PICKUP_REPLY_H__

#include <string>

#include <rapidjson/fwd.h>

namespace KelvoHelper {
class KVJsonEngine;
}

// The envelope rule the pickup replies share.
namespace ns_PickupReply {

// Reads the envelope: 1 for code 1, with the engine and "info" handed out; 0 otherwise, after
// the failure log and, for a code other than 0 and 1, a text "errMsg" kept in strErrorMsg.
int readEnvelope(const char* szReply, KelvoHelper::KVJsonEngine*& pEngine, const rapidjson::Value*& pInfo,
                 std::string& strErrorMsg);

// Writes an int member of the object into the field when it is there as an int; the field is
// left otherwise, so a reply that leaves a currency out does not zero the player's purse.
bool takeInt(const rapidjson::Value& object, const char* szName, int& nField);

}  // namespace ns_PickupReply

#endif
