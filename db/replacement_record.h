// ReplacementRecord is the note an import keeps in a folder while it replaces a database's files:
// which files it replaces, the new contents' temporary names and where the old files are kept.
// While a record names a file, that file may belong to a set that is half old and half new.
#ifndef TALVORX_DB_REPLACEMENT_RECORD_H_
#define TALVORX_DB_REPLACEMENT_RECORD_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvorx {

// The record's name in the folder, and the name it is written under before it is moved there.
inline constexpr std::string_view kReplacementRecordName = ".talvorx-replacing";
inline constexpr std::string_view kReplacementRecordDraftName = ".talvorx-replacing.new";

struct ReplacementRecord {
  // One file of the set, each name a plain file name in the record's folder.
  struct Entry {
    std::string target;     // the file replaced
    std::string temporary;  // the new contents until they are moved in: TemporaryName(target)
    std::string backup;     // the old file while the set is replaced; empty when there was none
  };
  std::vector<Entry> entries;
};

// The names an import gives a file's new contents and its old file while it replaces it.
std::string TemporaryName(std::string_view target);
std::string BackupName(std::string_view target);

// The record as its file holds it.
std::string ReplacementRecordText(const ReplacementRecord& record);

// What a folder's record says.
struct FolderRecord {
  bool present = false;
  // A record that is there but cannot be read or understood: it is taken to name every file.
  bool unreadable = false;
  ReplacementRecord record;

  // True when the record names file_name as a file it replaces (letter case aside).
  bool Names(std::string_view file_name) const;
};

FolderRecord ReadReplacementRecord(const std::filesystem::path& folder);

// The folder a file's record is kept in: the folder of path, "." when it has none.
std::filesystem::path FolderOf(const std::filesystem::path& path);

// The files beside the file at path that an import of it left behind: its temporary and backup
// files (those of earlier versions too, ".NAME.XXXXXX" and ".NAME.XXXXXX~") and a record's
// draft, in sorted order. Nothing reads them; a record that is there names its own.
std::vector<std::string> LeftoverNames(const std::filesystem::path& path);

// What a reader tells the user about a file that a record names: where, and the way out.
// "run any import into /home/lab/data to put the old files back".
std::string HalfReplacedAdvice(const std::filesystem::path& folder);

}  // namespace talvorx

#endif  // TALVORX_DB_REPLACEMENT_RECORD_H_
