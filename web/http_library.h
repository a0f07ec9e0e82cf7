// The functions of libmicrohttpd the server calls, looked up when a server starts: the library,
// and the TLS libraries it brings along, are loaded by `serve` alone, so no other run pays for
// them.
#ifndef TALVORX_WEB_HTTP_LIBRARY_H_
#define TALVORX_WEB_HTTP_LIBRARY_H_

#include <microhttpd.h>

#include <string>

namespace talvorx {

struct HttpLibrary {
  decltype(&MHD_start_daemon) start_daemon = nullptr;
  decltype(&MHD_quiesce_daemon) quiesce_daemon = nullptr;
  decltype(&MHD_stop_daemon) stop_daemon = nullptr;
  decltype(&MHD_get_connection_values) get_connection_values = nullptr;
  decltype(&MHD_suspend_connection) suspend_connection = nullptr;
  decltype(&MHD_resume_connection) resume_connection = nullptr;
  decltype(&MHD_create_response_from_callback) create_response_from_callback = nullptr;
  decltype(&MHD_create_response_from_buffer) create_response_from_buffer = nullptr;
  decltype(&MHD_add_response_header) add_response_header = nullptr;
  decltype(&MHD_queue_response) queue_response = nullptr;
  decltype(&MHD_destroy_response) destroy_response = nullptr;
};

// The library, loaded on the first call and kept for the run; null when it cannot be loaded or
// lacks a function, with the reason in *error.
const HttpLibrary* LoadHttpLibrary(std::string* error);

}  // namespace talvorx

#endif  // TALVORX_WEB_HTTP_LIBRARY_H_
