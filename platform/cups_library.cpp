#include "platform/cups_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <string>

namespace talvorx {

namespace {

// Looks up one function of the loaded library into its slot; false when it is missing.
template <typename Function>
bool Resolve(void* handle, const char* name, Function* slot) {
  void* address = dlsym(handle, name);
  if (address == nullptr) return false;
  *slot = reinterpret_cast<Function>(address);
  return true;
}

std::unique_ptr<CupsLibrary> Load(const char* file_name) {
  // The library stays loaded for the rest of the run: its connections cache state in it.
  void* handle = dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  auto library = std::make_unique<CupsLibrary>();
  CupsLibrary& l = *library;
  const bool complete =
      Resolve(handle, "cupsServer", &l.cupsServer) && Resolve(handle, "ippPort", &l.ippPort) &&
      Resolve(handle, "cupsEncryption", &l.cupsEncryption) &&
      Resolve(handle, "httpConnect2", &l.httpConnect2) &&
      Resolve(handle, "httpSetTimeout", &l.httpSetTimeout) &&
      Resolve(handle, "httpClose", &l.httpClose) && Resolve(handle, "httpError", &l.httpError) &&
      Resolve(handle, "cupsGetNamedDest", &l.cupsGetNamedDest) &&
      Resolve(handle, "cupsFreeDests", &l.cupsFreeDests) &&
      Resolve(handle, "cupsGetOption", &l.cupsGetOption) &&
      Resolve(handle, "cupsLastError", &l.cupsLastError) &&
      Resolve(handle, "cupsLastErrorString", &l.cupsLastErrorString) &&
      Resolve(handle, "ippErrorString", &l.ippErrorString) &&
      Resolve(handle, "cupsCreateJob", &l.cupsCreateJob) &&
      Resolve(handle, "cupsCancelJob2", &l.cupsCancelJob2) &&
      Resolve(handle, "cupsStartDocument", &l.cupsStartDocument) &&
      Resolve(handle, "cupsWriteRequestData", &l.cupsWriteRequestData) &&
      Resolve(handle, "cupsFinishDocument", &l.cupsFinishDocument);
  if (!complete) {
    dlclose(handle);
    return nullptr;
  }
  return library;
}

}  // namespace

const CupsLibrary* LoadCupsLibrary(const char* file_name) {
  // One attempt per file name: a library that is missing stays missing for the run.
  static std::map<std::string, std::unique_ptr<CupsLibrary>> loaded;
  auto found = loaded.find(file_name);
  if (found == loaded.end()) found = loaded.emplace(file_name, Load(file_name)).first;
  return found->second.get();
}

}  // namespace talvorx
