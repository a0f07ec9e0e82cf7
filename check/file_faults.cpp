#include "check/file_faults.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "check/control_names.h"
#include "check/message_text.h"
#include "check/value_faults.h"
#include "db/database_size.h"
#include "db/file_item_reader.h"
#include "db/name_messages.h"
#include "edition/report_layout.h"
#include "text/ascii.h"
#include "text/excerpt.h"
#include "text/test_heading.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

// For each of count items, the index of the first item with the same key (its own index when it
// is the first); an item without a key (none in keyed) gets npos. Sorting one vector costs far
// less than a map's node for every name.
template <typename Key>
std::vector<size_t> FirstWithSameKey(std::vector<std::pair<Key, size_t>> keyed, size_t count) {
  std::sort(keyed.begin(), keyed.end());
  std::vector<size_t> first(count, std::string::npos);
  for (size_t k = 0; k < keyed.size(); ++k) {
    const bool repeated = k > 0 && keyed[k].first == keyed[k - 1].first;
    first[keyed[k].second] = repeated ? first[keyed[k - 1].second] : keyed[k].second;
  }
  return first;
}

// The check's rule for the end of a name file: no names at all, or fewer than the catalogue row
// needs. An empty name is an error too, found with the other faults of each name (see
// CheckNames), so that the faults of one line keep the order of its names.
class NameReporter : public FaultReporter {
 public:
  NameReporter(std::vector<Finding>* faults, int file, int wanted)
      : faults_(*faults), file_(file), wanted_(wanted) {}

  void Report(const Fault& fault, float /*value*/) override {
    if (fault.kind != FaultKind::kPastEnd) return;
    const char* kind = file_ == kOrganismFile ? "species" : "test";
    if (fault.column == 1) {
      faults_.push_back(Finding{Severity::kError, file_, 0, std::string("no ") + kind + " names"});
    } else {
      faults_.push_back(Finding{Severity::kError, file_, fault.line,
                                std::to_string(fault.column - 1) + " " + kind +
                                    " names, the catalogue row has " + std::to_string(wanted_)});
    }
  }

 private:
  std::vector<Finding>& faults_;
  int file_;
  int wanted_;
};

// The check's rules for the probability file: the first fault of each of the values the counts
// need, and a file that ends before them. Items after those are not judged.
class ValueReporter : public FaultReporter {
 public:
  ValueReporter(std::vector<Finding>* faults, const CheckedFiles& files, long wanted,
                Edition edition)
      : faults_(*faults), files_(files), wanted_(wanted), edition_(edition) {}

  void Report(const Fault& fault, float /*value*/) override {
    if (fault.column > wanted_ || fault.column == last_item_) return;
    last_item_ = fault.column;
    const size_t index = static_cast<size_t>(fault.column - 1);
    switch (fault.kind) {
      case FaultKind::kPastEnd:
        Add(fault.line, std::to_string(index) + " values for " +
                            std::to_string(files_.species_count) + " species x " +
                            std::to_string(files_.test_count) + " tests, " +
                            std::to_string(wanted_ - static_cast<long>(index)) + " missing");
        break;
      case FaultKind::kEmptyItem:
        Add(fault.line,
            ValueFaultMessage("empty item, read as 0", "", "", index, files_.test_count));
        break;
      case FaultKind::kNotANumber:
        Add(fault.line,
            ValueFaultMessage("\"", fault.message, "\" is not a number", index, files_.test_count));
        break;
      case FaultKind::kOffScale:
      case FaultKind::kOutsideUsableScale:
        if (auto finding = ValueSizeFinding(fault, edition_, index, files_.test_count)) {
          faults_.push_back(std::move(*finding));
        }
        break;
      default:  // the reader reports only faults of its items
        break;
    }
  }

 private:
  void Add(int line, std::string message) {
    faults_.push_back(Finding{Severity::kError, kProbabilityFile, line, std::move(message)});
  }

  std::vector<Finding>& faults_;
  const CheckedFiles& files_;
  long wanted_;
  Edition edition_;
  int last_item_ = 0;
};

// For each name, the index of the first name that is the same but for the case of its ASCII
// letters (its own index when it is the first); npos for an empty name.
std::vector<size_t> FirstWithSameFoldedName(const NameList& names) {
  std::vector<std::pair<std::string, size_t>> keyed;
  keyed.reserve(names.size());
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string_view name = names.name(k);
    if (name.empty()) continue;
    std::string folded(name);
    for (char& c : folded) c = FoldAscii(c);
    keyed.emplace_back(std::move(folded), k);
  }
  return FirstWithSameKey(std::move(keyed), names.size());
}

class FileFaultFinder {
 public:
  FileFaultFinder(const CheckInput& input, std::vector<Finding>* faults)
      : input_(input), faults_(*faults) {}

  CheckedFiles Read() {
    const bool own = input_.counted_from_names;
    ReadNames(kOrganismFile, own ? -1 : input_.species_count, &files_.species);
    ReadNames(kTestFile, own ? -1 : input_.test_count, &files_.tests);
    files_.species_count = own ? static_cast<int>(files_.species.size()) : input_.species_count;
    files_.test_count = own ? static_cast<int>(files_.tests.size()) : input_.test_count;
    CheckNames(kOrganismFile, files_.species, "species", true);
    CheckNames(kTestFile, files_.tests, "test", false);
    CheckTestHeadings();
    files_.values_complete = ReadValues();
    std::stable_sort(faults_.begin(), faults_.end(), [](const Finding& a, const Finding& b) {
      return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return std::move(files_);
  }

 private:
  void Add(Severity severity, int file, int line, std::string message) {
    faults_.push_back(Finding{severity, file, line, std::move(message)});
  }

  // Reads `wanted` names (at least 1), or every name when wanted is -1 (a database of the user's
  // own).
  void ReadNames(int file, int wanted, NameList* names) {
    NameReporter reporter(&faults_, file, wanted);
    FileItemReader reader(FileItemReader::Kind::kNames, input_.names[file], input_.bytes[file],
                          &reporter);
    // Like the own-database count, the first name is read before the end is looked at.
    names->Reserve(input_.bytes[file].size());
    std::string name;
    do {
      if (!reader.ReadName(&name)) return;
      names->Add(name, reader.line());
      const int64_t largest =
          file == kOrganismFile ? kCommandLineLimits.species : kCommandLineLimits.tests;
      if (wanted < 0 && names->size() > static_cast<size_t>(largest)) {
        Add(Severity::kError, file, reader.line(),
            "more than " + std::to_string(largest) + " names");
        names->Clear();
        return;
      }
    } while (wanted < 0 ? !reader.AtEnd() : static_cast<int>(names->size()) < wanted);
    if (wanted > 0) NameUnreadNames(file, wanted, &reader);
  }

  // A catalogue row reads the first `wanted` names of its file: the names after them, most
  // likely a species or a test added to the file alone, are counted and named once at the
  // first of them. Empty lines at the end are no names.
  void NameUnreadNames(int file, int wanted, FileItemReader* reader) {
    std::string name;
    int count = wanted;
    int first_unread_line = 0;
    while (!reader->AtEnd()) {
      reader->ReadName(&name);
      if (name.empty()) continue;
      if (count++ == wanted) first_unread_line = reader->line();
    }
    if (count == wanted) return;
    const char* kind = file == kOrganismFile ? "species" : "test";
    const std::string row_count = std::to_string(wanted);
    Add(Severity::kWarning, file, first_unread_line,
        Joined({std::to_string(count), " ", kind, " names, the catalogue row has ", row_count,
                ": those after the first ", row_count, " are never read"}));
  }

  void CheckNames(int file, const NameList& names, const char* kind, bool species) {
    const int field = ReportLayoutFor(input_.edition).score_column - 1;
    std::vector<std::pair<std::string_view, size_t>> keyed;
    keyed.reserve(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
      if (!names.name(k).empty()) keyed.emplace_back(names.name(k), k);
    }
    const std::vector<size_t> first = FirstWithSameKey(std::move(keyed), names.size());
    const std::vector<size_t> first_in_any_case =
        species ? FirstWithSameFoldedName(names) : std::vector<size_t>();
    for (size_t k = 0; k < names.size(); ++k) {
      const std::string_view name = names.name(k);
      const int line = names.line(k);
      if (name.empty()) {
        Add(Severity::kError, file, line, EmptyNameMessage(kind));
        continue;
      }
      if (HoldsControlCharacter(name)) {
        Add(Severity::kWarning, file, line, ControlCharacterMessage(kind));
      }
      const int characters = species ? CharacterCount(name) : 0;
      if (characters > field) {
        Add(Severity::kWarning, file, line,
            Joined({"species name of ", std::to_string(characters),
                    " characters, longer than the report's ", std::to_string(field),
                    ": its score moves to the next line"}));
      }
      if (first[k] != k) {
        Add(Severity::kWarning, file, line,
            DuplicateNameMessage(kind, Excerpt(name), "on line", names.line(first[k])));
      } else if (species && first_in_any_case[k] != k) {
        const size_t other = first_in_any_case[k];
        Add(Severity::kWarning, file, line,
            Joined({"species names \"", Excerpt(names.name(other)), "\" (line ",
                    std::to_string(names.line(other)), ") and \"", Excerpt(name),
                    "\" differ only in letter case"}));
      }
    }
  }

  // The vertical entry form heads each column with the first four characters of a test name.
  void CheckTestHeadings() {
    const NameList& tests = files_.tests;
    std::vector<std::pair<std::string, size_t>> keyed;
    keyed.reserve(tests.size());
    for (size_t k = 0; k < tests.size(); ++k) {
      if (tests.name(k).empty()) continue;
      std::string heading = TestHeading(tests.name(k));
      keyed.emplace_back(std::move(heading), k);
    }
    const std::vector<size_t> first_with_heading = FirstWithSameKey(std::move(keyed), tests.size());
    for (size_t k = 0; k < tests.size(); ++k) {
      const size_t first_index = first_with_heading[k];
      if (first_index == std::string::npos || first_index == k) continue;
      if (tests.name(first_index) != tests.name(k)) {
        Add(Severity::kWarning, kTestFile, tests.line(k),
            Joined({"test names \"", Excerpt(tests.name(first_index)), "\" (line ",
                    std::to_string(tests.line(first_index)), ") and \"", Excerpt(tests.name(k)),
                    "\" begin with the same four characters: the vertical headings cannot tell "
                    "them apart"}));
      }
    }
  }

  // Reads the values the counts need; true when all of them are there.
  bool ReadValues() {
    const long wanted = ValueCountOf(files_.species_count, files_.test_count);
    const std::string counts = std::to_string(files_.species_count) + " species x " +
                               std::to_string(files_.test_count) + " tests";
    if (input_.counted_from_names && wanted > kCommandLineLimits.values) {
      Add(Severity::kError, kProbabilityFile, 0,
          counts + " need more than " + std::to_string(kCommandLineLimits.values) + " values");
      return false;
    }
    if (wanted <= 0) return false;
    if (input_.counted_from_names && wanted > kDialogueLimits.values) {
      // The command line takes it; only the dialogue's 16-bit counts refuse it.
      Add(Severity::kNote, kProbabilityFile, 0,
          counts + " make " + std::to_string(wanted) +
              " values: group 9 of the dialogue loads at most " +
              std::to_string(kDialogueLimits.values));
    }
    ValueReporter reporter(&faults_, files_, wanted, input_.edition);
    FileItemReader reader(FileItemReader::Kind::kValues, input_.names[kProbabilityFile],
                          input_.bytes[kProbabilityFile], &reporter);
    std::vector<float>& values = files_.values;
    // The room grows with the values the file holds, not with those the counts ask for.
    values.reserve(static_cast<size_t>(
        std::min<long>(wanted, static_cast<long>(input_.bytes[kProbabilityFile].size()) + 1)));
    std::vector<int> values_a_line;
    while (static_cast<long>(values.size()) < wanted) {
      float value = 0.0f;
      if (!reader.ReadValue(&value)) break;
      CountLineValue(reader.line(), &values_a_line);
      values.push_back(value);
    }
    const bool complete = static_cast<long>(values.size()) == wanted;
    if (complete && input_.counted_from_names && !reader.AtEnd()) {
      float extra = 0.0f;
      reader.ReadValue(&extra);
      CountLineValue(reader.line(), &values_a_line);
      Add(Severity::kWarning, kProbabilityFile, reader.line(),
          "values after the first " + std::to_string(wanted) + " are not read");
    }
    // The rest of the first S lines, for the values each holds.
    while (!reader.AtEnd() && reader.line() <= files_.species_count) {
      float value = 0.0f;
      reader.ReadValue(&value);
      CountLineValue(reader.line(), &values_a_line);
    }
    NameUnevenLines(values_a_line, complete ? Severity::kWarning : Severity::kError);
    return complete;
  }

  // Counts a value on its line, among the first S lines.
  void CountLineValue(int line, std::vector<int>* values_a_line) const {
    if (line > files_.species_count) return;
    if (static_cast<size_t>(line) > values_a_line->size()) {
      values_a_line->resize(static_cast<size_t>(line), 0);
    }
    ++(*values_a_line)[static_cast<size_t>(line - 1)];
  }

  // A file with a line per species whose lines mostly hold the same number of values: each line
  // that holds another number, most likely a value left out or one too many.
  void NameUnevenLines(const std::vector<int>& values_a_line, Severity severity) {
    std::vector<int> sorted = values_a_line;
    std::sort(sorted.begin(), sorted.end());
    int most = -1;
    for (size_t k = 0; k < sorted.size();) {
      size_t next = k;
      while (next < sorted.size() && sorted[next] == sorted[k]) ++next;
      if ((next - k) * 2 > sorted.size()) most = sorted[k];
      k = next;
    }
    if (most < 0) return;
    for (size_t k = 0; k < values_a_line.size(); ++k) {
      const int count = values_a_line[k];
      if (count == most) continue;
      Add(severity, kProbabilityFile, static_cast<int>(k) + 1,
          std::to_string(count) + (count == 1 ? " value" : " values") + " where most lines have " +
              std::to_string(most));
    }
  }

  const CheckInput& input_;
  std::vector<Finding>& faults_;
  CheckedFiles files_;
};

}  // namespace

CheckedFiles ReadFilesForCheck(const CheckInput& input, std::vector<Finding>* faults) {
  return FileFaultFinder(input, faults).Read();
}

}  // namespace talvorx
