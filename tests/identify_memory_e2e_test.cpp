// identify --jobs under a real limit of memory (RLIMIT_AS): it ends as one thread does, status 3
// and "out of memory", after whole records only; so does a database the limit cannot hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_folder.h"

namespace talvorx {
namespace {

const std::string kDataFolder = std::string(TALVORX_SOURCE_DIR) + "/data";

struct LimitedRun {
  int status = -1;  // exit status, 128 + signal, or -1 when it had to be killed
  std::string out;
  std::string err;
};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program in the data folder with at most address_space bytes of address space (none
// when 0), standard output and error to files. Thread stacks of 1 MiB and one malloc arena for
// all threads keep what the limit leaves to the isolates the same on every machine.
LimitedRun RunLimited(const std::vector<std::string>& arguments, rlim_t address_space,
                      const TestFolder& folder) {
  const std::string out_path = folder.File("out");
  const std::string err_path = folder.File("err");
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    const rlimit stack{rlim_t{1} << 20, rlim_t{1} << 20};
    const rlimit no_core_files{0, 0};
    setrlimit(RLIMIT_STACK, &stack);
    setrlimit(RLIMIT_CORE, &no_core_files);
    if (address_space > 0) {
      const rlimit memory{address_space, address_space};
      if (setrlimit(RLIMIT_AS, &memory) != 0) _exit(126);
    }
    setenv("MALLOC_ARENA_MAX", "1", 1);
    if (chdir(kDataFolder.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(TALVORX2_PROGRAM)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  LimitedRun run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int wait_status = 0;
  while (waitpid(pid, &wait_status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return run;
    }
    poll(nullptr, 0, 10);
  }
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  run.out = FileText(out_path);
  run.err = FileText(err_path);
  return run;
}

// 20,000 short isolates (dozens of chunks, written long before the reading gets further), then
// isolates of a megabyte each (their results spread out by blanks), more than the limit leaves
// room for in the chunks of four threads.
TEST(IdentifyMemory, JobsOutOfMemoryEndAsOneThreadDoesAfterWholeRecords) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers need far more address space than the limit";
#endif
  std::string isolates;
  for (int k = 0; k < 20000; ++k) {
    isolates += 'S';
    isolates += std::to_string(k);
    isolates += ",++-----+-0+---++0+\n";
  }
  const std::string results = "++-----+-0+---++0+";
  std::string spread_out;
  for (const char result : results) {
    spread_out += result;
    spread_out += std::string(55000, ' ');
  }
  for (int k = 0; k < 32; ++k) isolates += "Long" + std::to_string(k) + "," + spread_out + "\n";
  TestFolder folder;
  const std::string file = folder.Write("isolates", isolates);
  const std::vector<std::string> arguments = {"identify", "--row",  "1", "--format",
                                              "json",     "--jobs", "4", file};

  const LimitedRun whole = RunLimited(arguments, 0, folder);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const LimitedRun limited = RunLimited(arguments, rlim_t{24} << 20, folder);
  EXPECT_EQ(limited.status, 3) << limited.err;
  EXPECT_EQ(limited.err, "talvorx2: out of memory\n");
  EXPECT_GT(limited.out.size(), 0u) << "the first chunks are written";
  EXPECT_LT(limited.out.size(), whole.out.size());
  EXPECT_TRUE(whole.out.compare(0, limited.out.size(), limited.out) == 0)
      << "the output is not the start of the whole";
  ASSERT_FALSE(limited.out.empty());
  EXPECT_EQ(limited.out.back(), '\n') << "a record is torn";
}

// A database of 10,000 species x 1,000 tests (10 million values, 20 MB of file) needs far more
// room than 40 MiB of address space leave it: the command line says "out of memory" (status 3)
// before it writes anything, and without the limit the same run identifies.
TEST(IdentifyMemory, ADatabaseMemoryCannotHoldIsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers need far more address space than the limit";
#endif
  constexpr int kSpecies = 10000;
  constexpr int kTests = 1000;
  std::string organisms;
  for (int k = 1; k <= kSpecies; ++k)
    organisms.append("S").append(std::to_string(k)).append("\r\n");
  std::string tests;
  for (int k = 1; k <= kTests; ++k) tests.append(std::to_string(1000 + k)).append("\r\n");
  std::string row;
  for (int k = 1; k <= kTests; ++k) row.append(k == 1 ? "5" : ",5");
  row.append("\r\n");
  std::string values;
  for (int k = 0; k < kSpecies; ++k) values.append(row);
  TestFolder folder;
  const std::vector<std::string> arguments = {
      "identify",
      "--files",
      folder.Write("org", organisms),
      folder.Write("tes", tests),
      folder.Write("dat", values),
      "--format",
      "csv",
      folder.Write("isolates", "I1," + std::string(kTests, '+') + "\n")};
  const LimitedRun whole = RunLimited(arguments, 0, folder);
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_NE(whole.out.find("\r\nI1,"), std::string::npos);
  const LimitedRun limited = RunLimited(arguments, rlim_t{40} << 20, folder);
  EXPECT_EQ(limited.status, 3) << limited.err;
  EXPECT_EQ(limited.err, "talvorx2: out of memory\n");
  EXPECT_EQ(limited.out, "");
}

}  // namespace
}  // namespace talvorx
