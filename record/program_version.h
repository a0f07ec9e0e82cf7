// The version of both programs, the project's own, as --version prints it and every json record
// names it behind the program's name.
#ifndef TALVORX_RECORD_PROGRAM_VERSION_H_
#define TALVORX_RECORD_PROGRAM_VERSION_H_

namespace talvorx {

// "1.0.0".
const char* ProgramVersion();

}  // namespace talvorx

#endif  // TALVORX_RECORD_PROGRAM_VERSION_H_
