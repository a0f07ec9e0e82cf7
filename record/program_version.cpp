#include "record/program_version.h"

namespace talvorx {

// TALVORX_VERSION is the project version, defined for this file's library by CMakeLists.txt.
const char* ProgramVersion() { return TALVORX_VERSION; }

}  // namespace talvorx
