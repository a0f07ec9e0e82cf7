/*
 * Binds the CUPS client library at run time: opens it by file name and fills a table of function
 * pointers by symbol name, all or nothing, so a caller tests one pointer for null and not each
 * function. The outcome, failure included, is kept in a map that owns the tables.
 */
#include "platform/cups_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <string>

#include "run/library_function.h"

namespace talvorx {

namespace {

// RTLD_NOW makes the library's own unresolved functions fail here, not at a later call; RTLD_LOCAL
// keeps its symbols out of other libraries' lookups.
std::unique_ptr<CupsLibrary> Load(const char* file_name) {
  // The library stays loaded for the rest of the run: its connections cache state in it.
  void* handle = dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  auto library = std::make_unique<CupsLibrary>();
  CupsLibrary& l = *library;
  // Stops at the first missing name. A field added to CupsLibrary needs its own line here, or it
  // stays null in a table that counts as complete.
  const bool complete =
      ResolveLibraryFunction(handle, "cupsServer", &l.cupsServer) &&
      ResolveLibraryFunction(handle, "ippPort", &l.ippPort) &&
      ResolveLibraryFunction(handle, "cupsEncryption", &l.cupsEncryption) &&
      ResolveLibraryFunction(handle, "httpConnect2", &l.httpConnect2) &&
      ResolveLibraryFunction(handle, "httpSetTimeout", &l.httpSetTimeout) &&
      ResolveLibraryFunction(handle, "httpClose", &l.httpClose) &&
      ResolveLibraryFunction(handle, "httpError", &l.httpError) &&
      ResolveLibraryFunction(handle, "cupsGetNamedDest", &l.cupsGetNamedDest) &&
      ResolveLibraryFunction(handle, "cupsFreeDests", &l.cupsFreeDests) &&
      ResolveLibraryFunction(handle, "cupsGetOption", &l.cupsGetOption) &&
      ResolveLibraryFunction(handle, "cupsLastError", &l.cupsLastError) &&
      ResolveLibraryFunction(handle, "cupsLastErrorString", &l.cupsLastErrorString) &&
      ResolveLibraryFunction(handle, "ippErrorString", &l.ippErrorString) &&
      ResolveLibraryFunction(handle, "cupsCreateJob", &l.cupsCreateJob) &&
      ResolveLibraryFunction(handle, "cupsCancelJob2", &l.cupsCancelJob2) &&
      ResolveLibraryFunction(handle, "cupsStartDocument", &l.cupsStartDocument) &&
      ResolveLibraryFunction(handle, "cupsWriteRequestData", &l.cupsWriteRequestData) &&
      ResolveLibraryFunction(handle, "cupsFinishDocument", &l.cupsFinishDocument);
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
  // A failed load is stored as a null entry, so the next call finds it and skips dlopen.
  if (found == loaded.end()) found = loaded.emplace(file_name, Load(file_name)).first;
  // Stays valid as other names are added, since the table is on the heap and its entry is never
  // erased.
  return found->second.get();
}

}  // namespace talvorx
