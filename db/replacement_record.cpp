/*
 * Turns a replacement record into text and back, and tells from a folder's record which files are
 * in doubt. Reading leans to caution: whatever stands under the record's name but does not parse
 * to its last line counts as unreadable and then names every file. The writer and the parser share
 * the heading and the three keys, so the format has to change in both together. The search for
 * leftovers reads the same record first and lists nothing while one is present.
 */
#include "db/replacement_record.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "db/file_lookup.h"
#include "text/ascii.h"

namespace talvorx {

namespace {

namespace fs = std::filesystem;

// The record's first line; a line a file follows, each "KEY NAME".
constexpr std::string_view kHeading = "talvorx replacement record 1";
// The blank at the end belongs to the key; the rest of the line is the name, which may therefore
// hold blanks itself.
constexpr std::string_view kTargetKey = "replace ";
constexpr std::string_view kTemporaryKey = "new ";
constexpr std::string_view kBackupKey = "old ";

// A name the record may hold: a plain file name of the folder.
bool PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// *name is overwritten as soon as the key matches, even if the name is then rejected, so it is
// meaningful only after a true result.
bool TakeKey(std::string_view line, std::string_view key, std::string* name) {
  if (line.substr(0, key.size()) != key) return false;
  *name = std::string(line.substr(key.size()));
  return PlainName(*name);
}

// Parses text; false when it is not a record this program wrote.
bool ParseRecord(const std::string& text, ReplacementRecord* record) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kHeading) return false;
  ReplacementRecord::Entry* entry = nullptr;
  // A "replace" line opens an entry, and "new" and "old" lines fill the latest one, at most once
  // each and in either order. A repeated line, one before the first "replace", or an unknown one
  // falls through to the refusal.
  while (std::getline(lines, line)) {
    std::string name;
    if (TakeKey(line, kTargetKey, &name)) {
      // Growing the vector may move the earlier entries, so the pointer is taken afresh with each
      // new one.
      entry = &record->entries.emplace_back();
      entry->target = name;
    } else if (entry != nullptr && entry->temporary.empty() &&
               TakeKey(line, kTemporaryKey, &name)) {
      entry->temporary = name;
    } else if (entry != nullptr && entry->backup.empty() && TakeKey(line, kBackupKey, &name)) {
      entry->backup = name;
    } else {
      return false;
    }
  }
  // The new contents' name is required, while a missing backup means there was no old file. A
  // heading alone passes and names no files.
  for (const ReplacementRecord::Entry& each : record->entries) {
    if (each.temporary.empty()) return false;
  }
  // A record is written whole, its last line ended, or not at all.
  return !text.empty() && text.back() == '\n';
}

}  // namespace

namespace {

// Built piece by piece: g++ 12 warns falsely about "." + std::string(...).
std::string HiddenName(std::string_view target, std::string_view suffix) {
  std::string name = ".";
  name += target;
  name += suffix;
  return name;
}

}  // namespace

std::string TemporaryName(std::string_view target) { return HiddenName(target, ".new"); }

std::string BackupName(std::string_view target) { return HiddenName(target, ".old"); }

std::string ReplacementRecordText(const ReplacementRecord& record) {
  std::string text(kHeading);
  text += '\n';
  for (const ReplacementRecord::Entry& entry : record.entries) {
    text += std::string(kTargetKey) + entry.target + '\n';
    text += std::string(kTemporaryKey) + entry.temporary + '\n';
    // The line is left out rather than written with an empty name, which the parser would refuse.
    if (!entry.backup.empty()) text += std::string(kBackupKey) + entry.backup + '\n';
  }
  return text;
}

bool FolderRecord::Names(std::string_view file_name) const {
  if (!present) return false;
  // Must come before the entries are searched: a parse that failed halfway can leave some of them
  // filled in.
  if (unreadable) return true;
  for (const ReplacementRecord::Entry& entry : record.entries) {
    if (SameIgnoringAsciiCase(entry.target, file_name)) return true;
  }
  return false;
}

FolderRecord ReadReplacementRecord(const fs::path& folder) {
  FolderRecord found;
  const fs::path path = folder / std::string(kReplacementRecordName);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  // Tested before error, which a missing file may set too. The link itself is examined, so a
  // dangling link under this name still counts as present.
  if (status.type() == fs::file_type::not_found) return found;
  found.present = true;
  // Anything else under the record's name, or a record that cannot be read, names every file.
  found.unreadable = true;
  if (error || status.type() != fs::file_type::regular) return found;
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (!file.bad() && ParseRecord(bytes.str(), &found.record)) found.unreadable = false;
  return found;
}

fs::path FolderOf(const fs::path& path) {
  const fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

std::vector<std::string> LeftoverNames(const fs::path& path) {
  const std::string file = path.filename().string();
  // For CLNORG.dat the stem is ".CLNORG.dat."; ".CLNORG.dat.aB3xY9~" then leaves "aB3xY9~", and
  // without its "~" the six characters match.
  const std::string stem = "." + file + ".";
  // mkstemp's six characters, then a backup's "~".
  auto earlier_version = [&](const std::string& name) {
    if (name.compare(0, stem.size(), stem) != 0) return false;
    std::string_view rest = std::string_view(name).substr(stem.size());
    if (!rest.empty() && rest.back() == '~') rest.remove_suffix(1);
    if (rest.size() != 6) return false;
    for (char c : rest) {
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
        return false;
      }
    }
    return true;
  };
  const FolderRecord record = ReadReplacementRecord(FolderOf(path));
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator entries(FolderOf(path), error);
  // A folder that cannot be opened gives an empty list, and an error on the way ends the list with
  // the names found so far.
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    const bool leftover = name == TemporaryName(file) || name == BackupName(file) ||
                          name == kReplacementRecordDraftName || earlier_version(name);
    // One record holds back the whole list, even if it does not name this file.
    if (leftover && !record.present) names.push_back(name);
  }
  // Directory iteration has no defined order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string HalfReplacedAdvice(const fs::path& folder) {
  return "run any import into " + ShownFolder(folder) + " to put the old files back";
}

}  // namespace talvorx
