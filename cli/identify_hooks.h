// What identify takes that may be refused for want of resources: the threads of --jobs and the
// room of its chunks. The defaults are the real thing; tests make either fail.
#ifndef TALVORX_CLI_IDENTIFY_HOOKS_H_
#define TALVORX_CLI_IDENTIFY_HOOKS_H_

#include <functional>
#include <thread>
#include <utility>

namespace talvorx {

// The room a chunk of the input takes: the chunk itself and each line read into it, taken by
// the thread that reads, and each record written into its output, by the thread that scores it.
enum class ChunkRoom { kChunk, kLine, kRecord };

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

}  // namespace talvorx

#endif  // TALVORX_CLI_IDENTIFY_HOOKS_H_
