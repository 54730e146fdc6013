#ifndef __RES_CONFIG_H__
#define __RES_CONFIG_H__

// The compiled resource configuration of the client. Package mode is the shipped one; file mode
// reads the loose tree of the same resource folder. The working directory is the resource
// folder the client is started with (--res-dir), by default the build's own.
namespace ns_ResConfig {

const bool bPackageMode = true;
const char* const cstr_ResPathFile = "ResPath.xml";
const char* const cstr_PackageFile = "data.dat";
const char* const cstr_TexturePListConfigFile = "TexturePListConfig.txt";
// The package key parameter is the one the resource packer writes with
// (ns_BRPackageKeys::packageKeyParameter); the text-table key is ns_BRTableKeys'.
#ifdef TARNELS_RESOURCE_DIR
const char* const cstr_DefaultWorkingDirectory = TARNELS_RESOURCE_DIR;
#else
const char* const cstr_DefaultWorkingDirectory = "Resources/";
#endif

}  // namespace ns_ResConfig

#endif
