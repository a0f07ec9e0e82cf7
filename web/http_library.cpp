/*
 * Opens the HTTP library at run time and fills a table of function pointers, all or nothing. The
 * outcome of the first attempt, success or failure, is kept in a static and serves each later
 * call.
 */
#include "web/http_library.h"

#include <dlfcn.h>

#include "run/library_function.h"

namespace talvorx {

namespace {

// The library's file name for the version whose header the server is built against.
constexpr const char* kLibraryFile = "libmicrohttpd.so.12";

// library may be handed out only when complete is true; otherwise error holds the reason.
struct Loaded {
  bool complete = false;
  std::string error;
  HttpLibrary library;
};

Loaded Load() {
  Loaded loaded;
  // RTLD_NOW binds every symbol here, so an unresolved one fails this call and not a later
  // request; RTLD_LOCAL keeps the library's symbols out of later lookups.
  void* handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    loaded.error = std::string("the HTTP library cannot be loaded: ") +
                   (reason != nullptr ? reason : kLibraryFile);
    return loaded;
  }
  HttpLibrary& l = loaded.library;
  // The chain stops at the first function not found, leaving the pointers after it null.
  loaded.complete =
      ResolveLibraryFunction(handle, "MHD_start_daemon", &l.start_daemon) &&
      ResolveLibraryFunction(handle, "MHD_quiesce_daemon", &l.quiesce_daemon) &&
      ResolveLibraryFunction(handle, "MHD_stop_daemon", &l.stop_daemon) &&
      ResolveLibraryFunction(handle, "MHD_get_connection_values", &l.get_connection_values) &&
      ResolveLibraryFunction(handle, "MHD_suspend_connection", &l.suspend_connection) &&
      ResolveLibraryFunction(handle, "MHD_resume_connection", &l.resume_connection) &&
      ResolveLibraryFunction(handle, "MHD_create_response_from_callback",
                             &l.create_response_from_callback) &&
      ResolveLibraryFunction(handle, "MHD_create_response_from_buffer",
                             &l.create_response_from_buffer) &&
      ResolveLibraryFunction(handle, "MHD_add_response_header", &l.add_response_header) &&
      ResolveLibraryFunction(handle, "MHD_queue_response", &l.queue_response) &&
      ResolveLibraryFunction(handle, "MHD_destroy_response", &l.destroy_response);
  if (!loaded.complete) {
    loaded.error = std::string("the HTTP library lacks a function it should have: ") + kLibraryFile;
    // Pointers already resolved dangle from here on; complete is false, so the table is not
    // returned.
    dlclose(handle);
  }
  return loaded;
}

}  // namespace

const HttpLibrary* LoadHttpLibrary(std::string* error) {
  // One attempt for the run; the library stays loaded while any server may run.
  static const Loaded loaded = Load();
  if (!loaded.complete) {
    *error = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

}  // namespace talvorx
