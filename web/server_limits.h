// The bounds the web server keeps to, whatever its clients send: how many connections, how many
// requests at once, how large a request may be and how long a connection may stay idle.
#ifndef TALVORX_WEB_SERVER_LIMITS_H_
#define TALVORX_WEB_SERVER_LIMITS_H_

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace talvorx {

// Connections open at once; one more is closed unanswered. There is no lower bound per client
// address: a lab's one machine may well open them all.
inline constexpr unsigned kConnectionLimit = 512;
// The queue of connections the kernel holds for the server before it takes them.
inline constexpr int kListenBacklog = 1024;
// Requests between their head's arrival and the end of their answer; more are answered 503.
inline constexpr int kRequestsInFlightLimit = 256;
// Batches scored at once, each on a thread of its own; another is answered 503.
inline constexpr int kBatchesAtOnce = 4;
// The largest request body; a longer one is answered 413 before it is read.
inline constexpr uint64_t kBodyLimit = uint64_t{8} << 20;
// A request's head: its path, query and header lines; a longer one is answered 431.
inline constexpr size_t kHeadBytesLimit = size_t{32} << 10;
// Header lines in one request; more are answered 431.
inline constexpr unsigned kHeaderLineLimit = 64;
// What the library may hold for one connection, the head as it arrives and the buffers. Room
// enough for any head within the limits above: the library answers a head that outgrows it with
// a 431 of its own, which names no Content-Type.
inline constexpr size_t kConnectionMemory = size_t{128} << 10;
// A connection that sends nothing for this long is closed.
inline constexpr unsigned kIdleSeconds = 30;
// What a batch's scored records may hold before its thread waits for them to be sent.
inline constexpr size_t kBatchBufferBytes = size_t{256} << 10;
// How long the answers under way may take to finish once the server is told to stop; then every
// connection is closed.
inline constexpr std::chrono::milliseconds kStopGrace{4000};

}  // namespace talvorx

#endif  // TALVORX_WEB_SERVER_LIMITS_H_
