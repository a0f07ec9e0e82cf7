// Writes the inputs of the identify benchmarks into a folder, to run the programs on them by
// hand (perf, or comparing the output of two builds): organisms.dat, tests.dat and
// probabilities.dat of a generated database, and isolates.txt.
//
// usage: talvorx_bench_inputs FOLDER [SPECIES TESTS ISOLATES]   (default 434 52 100000)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/generated_database.h"
#include "bench/generated_isolates.h"

namespace {

constexpr const char* kUsage = "usage: talvorx_bench_inputs FOLDER [SPECIES TESTS ISOLATES]\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // An option is never taken for the folder to write into.
  if ((argc != 2 && argc != 5) || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 64;
  }
  const int species = argc == 5 ? std::stoi(argv[2]) : 434;
  const int tests = argc == 5 ? std::stoi(argv[3]) : 52;
  const int isolates = argc == 5 ? std::stoi(argv[4]) : 100000;
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const talvorx::GeneratedDatabase files(species, tests);
  const auto options = std::filesystem::copy_options::overwrite_existing;
  if (!std::filesystem::copy_file(files.organism_file(), folder / "organisms.dat", options,
                                  error) ||
      !std::filesystem::copy_file(files.test_file(), folder / "tests.dat", options, error) ||
      !std::filesystem::copy_file(files.probability_file(), folder / "probabilities.dat", options,
                                  error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.message().c_str());
    return 2;
  }
  std::ofstream(folder / "isolates.txt", std::ios::binary)
      << talvorx::GeneratedIsolates(isolates, tests);
  return 0;
}
