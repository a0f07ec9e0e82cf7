// CupsLibrary is the CUPS client library, loaded when the first printer question needs it, so
// that a session that never prints never maps it: the functions the printer calls, or none.
#ifndef TALVORX_PLATFORM_CUPS_LIBRARY_H_
#define TALVORX_PLATFORM_CUPS_LIBRARY_H_

#include <cups/cups.h>

namespace talvorx {

struct CupsLibrary {
  decltype(&::cupsServer) cupsServer;
  decltype(&::ippPort) ippPort;
  decltype(&::cupsEncryption) cupsEncryption;
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::httpSetTimeout) httpSetTimeout;
  decltype(&::httpClose) httpClose;
  decltype(&::httpError) httpError;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest;
  decltype(&::cupsFreeDests) cupsFreeDests;
  decltype(&::cupsGetOption) cupsGetOption;
  decltype(&::cupsLastError) cupsLastError;
  decltype(&::cupsLastErrorString) cupsLastErrorString;
  decltype(&::ippErrorString) ippErrorString;
  decltype(&::cupsCreateJob) cupsCreateJob;
  decltype(&::cupsCancelJob2) cupsCancelJob2;
  decltype(&::cupsStartDocument) cupsStartDocument;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData;
  decltype(&::cupsFinishDocument) cupsFinishDocument;
};

// The library of that file name (the installed run-time name by default), loaded on the first
// call for that name and kept for the rest of the run; null when it cannot be loaded or lacks
// one of the functions.
const CupsLibrary* LoadCupsLibrary(const char* file_name = "libcups.so.2");

}  // namespace talvorx

#endif  // TALVORX_PLATFORM_CUPS_LIBRARY_H_
