#ifndef __SUPPORT_ZIPUTILS_H__
#define __SUPPORT_ZIPUTILS_H__

#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Inflates gzip or zlib data in memory; the header tells which. The output buffer is allocated
// with new[] and owned by the caller (delete[]). A damaged, truncated or raw-deflate input, or
// one that would inflate past kMaxInflatedSize, gives -1, a null buffer and one log line.
class ZipUtils
{
public:
    static const unsigned int kMaxInflatedSize = 256u * 1024u * 1024u;

    static int ccInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);
    // The hint is the first buffer size tried; the buffer grows as needed.
    static int ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                       unsigned int outLengthHint);
};

NS_CC_END

#endif
