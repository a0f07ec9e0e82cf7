// The folder the database targets work in: made once per fuzzing process, with the catalogue
// files bundled in data/, and removed when the process ends; each run works inside it and
// returns to the folder it came from, so that the fuzzer's own relative paths (corpus,
// artifacts) keep their meaning.
#ifndef TALVORX_FUZZ_FUZZ_FOLDER_H_
#define TALVORX_FUZZ_FUZZ_FOLDER_H_

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace talvorx {

class InFuzzFolder {
 public:
  // The file names the keys type: short, so that random keys find them too. "d" is a folder.
  static constexpr const char* kOrganismFile = "o";
  static constexpr const char* kTestFile = "t";
  static constexpr const char* kProbabilityFile = "p";
  static constexpr const char* kFolderName = "d";

  InFuzzFolder() : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0 || chdir(Folder().c_str()) != 0) std::abort();
  }
  ~InFuzzFolder() {
    if (fchdir(previous_) != 0) std::abort();
    close(previous_);
  }
  InFuzzFolder(const InFuzzFolder&) = delete;
  InFuzzFolder& operator=(const InFuzzFolder&) = delete;

  // Plain system calls: a file stream costs more than the write itself, on every run.
  static void Write(const char* name, std::string_view bytes) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    for (size_t written = 0; written < bytes.size();) {
      const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
      if (count <= 0) std::abort();
      written += static_cast<size_t>(count);
    }
    close(fd);
  }

  // The folder itself, for a target that resolves names against it without changing into it.
  static const std::string& Path() { return Folder(); }

  // The own database's three files under the names the keys type.
  static void WriteDatabase(std::string_view organisms, std::string_view tests,
                            std::string_view probabilities) {
    Write(kOrganismFile, organisms);
    Write(kTestFile, tests);
    Write(kProbabilityFile, probabilities);
  }

 private:
  // Never destroyed, so that the removal at exit still knows it.
  static const std::string& Folder() {
    static const std::string* const folder = [] {
      // Memory where the system offers it: the three files are written again on every run.
      std::error_code memory_error;
      const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", memory_error)
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
      std::string pattern = (base / "talvorx-fuzz-XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr) std::abort();
      const std::filesystem::path folder_path(pattern);
      std::filesystem::create_directory(folder_path / kFolderName);
      // The catalogue groups whose files are bundled can be chosen from the menu too.
      std::error_code error;
      for (const auto& entry :
           std::filesystem::directory_iterator(TALVORX_SOURCE_DIR "/data", error)) {
        if (entry.path().extension() == ".dat") {
          std::filesystem::copy_file(entry.path(), folder_path / entry.path().filename(), error);
        }
      }
      return new std::string(pattern);
    }();
    static const bool removed_at_exit = std::atexit([] {
                                          std::error_code error;
                                          std::filesystem::remove_all(*folder, error);
                                        }) == 0;
    (void)removed_at_exit;
    return *folder;
  }

  int previous_;
};

}  // namespace talvorx

#endif  // TALVORX_FUZZ_FUZZ_FOLDER_H_
