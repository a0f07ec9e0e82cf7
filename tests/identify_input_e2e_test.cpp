// How identify meets the end of its input: typed at a terminal, where one end of input (Ctrl+D)
// ends a line ended by Enter, and in a file that is cut short while the program reads it.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

const std::string kDataFolder = std::string(TALVORX_SOURCE_DIR) + "/data";

// The end of a started run of identify: what it wrote on standard output and error.
struct Finished {
  int status = -1;  // -1: it did not end by itself and was killed
  std::string out;
  std::string err;
};

// Collects the child's output until it ends (or 30 s have passed, for a run that hangs).
Finished Collect(ChildProcess& child) {
  Finished run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  pollfd streams[3] = {{child.output(), POLLIN, 0},
                       {child.errors(), POLLIN, 0},
                       {child.terminal(), POLLIN, 0}};  // the echo of a terminal, dropped
  std::string echo;
  std::string* texts[3] = {&run.out, &run.err, &echo};
  while ((streams[0].fd >= 0 || streams[1].fd >= 0) &&
         std::chrono::steady_clock::now() < deadline) {
    if (poll(streams, 3, 100) <= 0) continue;
    for (int k = 0; k < 3; ++k) {
      if (streams[k].revents == 0) continue;
      char bytes[65536];
      const ssize_t count = read(streams[k].fd, bytes, sizeof bytes);
      if (count > 0) {
        texts[k]->append(bytes, static_cast<size_t>(count));
      } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
        streams[k].fd = -1;
      }
    }
  }
  int status = -1;
  while (!child.Reap(&status)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      child.Kill();
      return run;
    }
    poll(nullptr, 0, 10);
  }
  run.status = status;
  return run;
}

// At a terminal in its usual (canonical) mode the end of input, Ctrl+D, hands over what was
// typed of a line; typed at the start of a line it makes the read give 0, the end. One is
// enough after Enter, two after a line typed without one.
TEST(IdentifyInputEnd, OneEndOfInputAtATerminalEndsTheIsolates) {
  struct Case {
    const char* typed;
  };
  const Case cases[] = {
      {"E1,++-----+-0+---++0+\n\x04"},
      {"E1,++-----+-0+---++0+\x04\x04"},
  };
  for (const Case& c : cases) {
    ChildProcess child;
    ChildOptions options;
    options.argv = {TALVORX2_PROGRAM, "identify", "--row", "1", "--format", "csv"};
    options.folder = kDataFolder;
    options.input = ChildOptions::Stream::kTerminal;
    ASSERT_TRUE(child.Start(options));
    const std::string typed = c.typed;
    ASSERT_EQ(write(child.terminal(), typed.data(), typed.size()),
              static_cast<ssize_t>(typed.size()));
    const Finished run = Collect(child);
    EXPECT_EQ(run.status, 0) << c.typed << ": " << run.err;
    EXPECT_EQ(run.out,
              "strain,rank,species,identification_score,perfect_score,typicality,verdict,"
              "exact_score\r\n"
              "E1,1,Escherichia coli,0.990,0.9941992,1,low discrimination,0.9899759\r\n")
        << c.typed;
  }
}

// A file cut at a line end while it is read must not pass for a shorter file whose isolates
// were all identified.
TEST(IdentifyInputEnd, AFileCutShortWhileItIsReadCannotBeReadOn) {
  // Isolates whose reports fill any pipe at once, so that the program waits for its output to
  // be read long before it comes near the cut; then 2 MB of comment lines.
  std::string isolates;
  for (int k = 0; k < 300; ++k) {
    isolates += 'S';
    isolates += std::to_string(k);
    isolates += ",000000000000000000\n";
  }
  const std::string comment = "#" + std::string(998, 'x') + "\n";
  while (isolates.size() < 2000000) isolates += comment;
  const off_t cut = static_cast<off_t>(isolates.find('\n', 1000000) + 1);
  TestFolder folder;
  const std::string file = folder.Write("isolates", isolates);

  ChildProcess child;
  ChildOptions options;
  options.argv = {TALVORX2_PROGRAM, "identify", "--row", "1", file};
  options.folder = kDataFolder;
  ASSERT_TRUE(child.Start(options));
  // The first output shows that the file is open; only then is it cut.
  pollfd output{child.output(), POLLIN, 0};
  ASSERT_EQ(poll(&output, 1, 30000), 1);
  ASSERT_EQ(truncate(file.c_str(), cut), 0);
  const Finished run = Collect(child);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "talvorx2: File cannot be read: " + file + " (changed while it was read)\n");
  EXPECT_NE(run.out.find("S299"), std::string::npos) << "the isolates before the cut are written";
}

}  // namespace
}  // namespace talvorx
