#ifndef __KELVO_AI_RESOURCE_FILE_H__
#define __KELVO_AI_RESOURCE_FILE_H__

#include <vector>

namespace KelvoAI {

// The whole file of a resource name as bytes; false, with bytes empty, when it cannot be read.
// The board AI's one road from a resource name to its contents.
bool readAIResourceFile(const char* name, std::vector<char>& bytes);

}  // namespace KelvoAI

#endif
