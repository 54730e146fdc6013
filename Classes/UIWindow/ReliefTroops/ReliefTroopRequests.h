#ifndef __RELIEF_TROOP_REQUESTS_H__
#define __RELIEF_TROOP_REQUESTS_H__

#include <initializer_list>
#include <string>
#include <vector>

#include "UIWindow/UIRequest.h"

namespace ns_ReliefTroopRequest {
// The signed "doService" body of the method: the text members in order, then, when szArrayKey is
// given, the ids as an array of texts in their order.
std::string getPostData(const char* szMethod, std::initializer_list<SC_UIRequestParam> params,
                        const char* szArrayKey = nullptr, const std::vector<std::string>& ids = {});
}  // namespace ns_ReliefTroopRequest

#endif
