// IsolateChunk holds lines of the isolate input, read in order, and what scoring them gave: the
// unit that identify reads, scores and writes, on one thread or on several.
#ifndef TALVORX_CLI_ISOLATE_CHUNK_H_
#define TALVORX_CLI_ISOLATE_CHUNK_H_

#include <cstddef>
#include <string>
#include <vector>

#include "cli/isolate_input.h"

namespace talvorx {

struct IsolateChunk {
  struct Line {
    LineRead read = LineRead::kLine;
    // The name of the line's file, as IsolateInput::name() gave it: it lives as long as the
    // input, whatever file the input has moved on to.
    const std::string* file = nullptr;
    int number = 0;
    std::string text;
  };
  std::vector<Line> lines;
  size_t input_bytes = 0;  // the lines' texts
  // Set by whoever scores the chunk.
  std::string out;
  std::string err;    // a line for each line skipped
  long isolates = 0;  // isolates written to out
  // Set by the ChunkWindow that holds the chunk, once it is scored.
  bool done = false;

  // What the chunk keeps for its next lines when it is emptied.
  size_t room() const { return out.capacity() + err.capacity() + lines.capacity() * sizeof(Line); }
  // Empties the chunk for the next lines, keeping the room of its output.
  void Clear() {
    lines.clear();
    input_bytes = 0;
    out.clear();
    err.clear();
    isolates = 0;
    done = false;
  }
};

}  // namespace talvorx

#endif  // TALVORX_CLI_ISOLATE_CHUNK_H_
