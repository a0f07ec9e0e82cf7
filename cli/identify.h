// The identify subcommand: every isolate of the isolate files (or of standard input) scored
// against one database and written as the report, csv or json, with the dialogue's own scoring.
#ifndef TALVORX_CLI_IDENTIFY_H_
#define TALVORX_CLI_IDENTIFY_H_

#include <cstdio>
#include <functional>
#include <thread>
#include <utility>

#include "cli/isolate_input.h"
#include "db/group_database.h"
#include "edition/edition.h"
#include "record/output_format.h"
#include "record/record_context.h"

namespace talvorx {

// The room a chunk of the input takes: the chunk itself and each line read into it, taken by
// the thread that reads, and each record written into its output, by the thread that scores it.
enum class ChunkRoom { kChunk, kLine, kRecord };

// What identify takes that may be refused for want of resources: the threads of --jobs and the
// room of its chunks. The defaults are the real thing; tests make either fail.
struct IdentifyHooks {
  // Starts a thread that runs work; throws std::system_error when it cannot, as std::thread
  // does.
  std::function<std::thread(std::function<void()>)> start_thread = [](std::function<void()> work) {
    return std::thread(std::move(work));
  };
  // Called before room is taken for a chunk, by whichever thread takes it (so several may call
  // it at once); throws std::bad_alloc where the room cannot be had.
  std::function<void(ChunkRoom)> take_room = [](ChunkRoom) {};
};

// Reads the isolates from input and writes them to out; a line that does not fit is reported
// on err as "ISOLATES:LINE: what is wrong" and skipped. Stops at the first write to out that
// fails and at a file that cannot be read on. jobs threads score chunks of the input side by
// side (those that could be started, or the calling thread alone when none could); out
// receives the same bytes whatever their number, and the messages on err come in input order.
// Returns the exit status: 0; 1 when a line was skipped or a write failed; 2 when a file could
// not be read. Room that cannot be had, in any thread, is thrown from here as std::bad_alloc
// once every thread has ended; out then holds whole chunks of records, in order, and nothing
// after them.
int IdentifyIsolates(const GroupDatabase& database, Edition edition, OutputFormat format,
                     const RecordContext& context, IsolateInput& input, std::FILE* out,
                     std::FILE* err, int jobs = 1, const IdentifyHooks& hooks = {});

}  // namespace talvorx

#endif  // TALVORX_CLI_IDENTIFY_H_
