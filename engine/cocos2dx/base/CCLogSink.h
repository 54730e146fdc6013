#ifndef __CC_LOG_SINK_H__
#define __CC_LOG_SINK_H__

#include <string>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Where a program sends CCLog's lines instead of stderr (a file, a filtered console); null
// restores stderr. The capture still records every line, and quiet still silences the sink.
typedef void (*CCLogSink)(const std::string& line);
void CCSetLogSink(CCLogSink sink);

NS_CC_END

#endif
