#ifndef __SUPPORT_BASE64_H__
#define __SUPPORT_BASE64_H__

#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Decodes standard Base64 (padding optional; spaces, tabs and line breaks skipped). The output
// is allocated with new[] and owned by the caller (delete[]); it returns the decoded length.
// Any other character, a lone trailing character or data after the padding gives -1, a null
// buffer and one log line.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

NS_CC_END

#endif
