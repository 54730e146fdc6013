/*
 * Holds fixed scrolling values as functions, so callers share one setting.
 */
#include "base_inc/KVConfig.h"

namespace KelvoHelper {

float CKVConfig::getListMoveMaxSpeed() { return 35.0f; }

float CKVConfig::getListMoveDecelerate() { return 5.0f; }

}  // namespace KelvoHelper
