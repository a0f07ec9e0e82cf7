// A function of a shared library loaded while the program runs (dlopen), looked up by name into
// a typed slot: the print library, the digest library and the HTTP library are found so.
#ifndef TALVORX_RUN_LIBRARY_FUNCTION_H_
#define TALVORX_RUN_LIBRARY_FUNCTION_H_

#include <dlfcn.h>

namespace talvorx {

// Looks up name in the loaded library handle into *slot; false, and *slot untouched, when the
// library lacks it.
template <typename Function>
bool ResolveLibraryFunction(void* handle, const char* name, Function* slot) {
  void* address = dlsym(handle, name);
  if (address == nullptr) return false;
  *slot = reinterpret_cast<Function>(address);
  return true;
}

}  // namespace talvorx

#endif  // TALVORX_RUN_LIBRARY_FUNCTION_H_
