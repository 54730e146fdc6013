#ifndef __CLIENT_LOG_H__
#define __CLIENT_LOG_H__

#include <string>

// The client's log: every line goes to tarnels.log in the writable folder (started afresh each
// run); the console shows the warnings and errors only, or every line with --verbose.
namespace ns_ClientLog {

// The file's name inside the writable folder.
extern const char* const c_szFileName;

// Opens the file in the folder and takes over the engine's log lines; false (with a console
// line) when the file cannot be written, in which case the console shows every line.
bool start(const std::string& strFolder, bool bVerbose);
// Gives the lines back to the console and closes the file.
void stop();
// Whether a line belongs on the console when not verbose.
bool isForConsole(const std::string& strLine);

}  // namespace ns_ClientLog

#endif
