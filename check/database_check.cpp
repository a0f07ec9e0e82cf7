#include "check/database_check.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/file_item_reader.h"
#include "db/name_messages.h"
#include "db/own_count.h"
#include "db/probability_scale.h"
#include "edition/report_layout.h"
#include "ident/isolate_results.h"
#include "ident/report_findings.h"
#include "ident/score.h"
#include "ident/separation.h"
#include "text/number_text.h"
#include "text/test_heading.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

constexpr int kOrganismFile = 0;
constexpr int kTestFile = 1;
constexpr int kProbabilityFile = 2;

// The pieces one after the other, in one allocation: a finding's message is built for every
// fault a file holds, which adds up for a file full of them.
std::string Joined(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string joined;
  joined.reserve(size);
  for (const std::string_view piece : pieces) joined += piece;
  return joined;
}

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

// Whether a test separates two rows of tests values as the report shows them.
bool SeparatedRows(const float* a, const float* b, size_t tests) {
  for (size_t j = 0; j < tests; ++j) {
    if (SeparationSign(a[j], b[j]) != 0) return true;
  }
  return false;
}

// The note on a pair of species that no test separates.
std::string PairNote(std::string_view first, std::string_view second, bool identical_rows) {
  if (identical_rows) {
    return Joined({"\"", first, "\" and \"", second, "\": identical rows, no test separates them"});
  }
  return Joined({"\"", first, "\" and \"", second, "\": no test separates them by more than ",
                 kSeparatingBoundText});
}

// The names of a file with the line of each, kept one after the other in one text: a large
// database's names take a fraction of the room they would as a string each.
class NameList {
 public:
  void Reserve(size_t bytes) { text_.reserve(bytes); }
  void Add(std::string_view name, int line) {
    text_ += name;
    ends_.push_back(text_.size());
    lines_.push_back(line);
  }
  void Clear() { *this = NameList(); }
  size_t size() const { return ends_.size(); }
  // Name k and its line, from 0.
  std::string_view name(size_t k) const {
    const size_t begin = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(text_).substr(begin, ends_[k] - begin);
  }
  int line(size_t k) const { return lines_[k]; }

 private:
  std::string text_;
  std::vector<size_t> ends_;
  std::vector<int> lines_;
};

class Checker {
 public:
  explicit Checker(const CheckInput& input) : input_(input) {}

  CheckCounts Run(const FindingSink& sink) {
    sink_ = &sink;
    const bool own = input_.counted_from_names;
    ReadNames(kOrganismFile, own ? -1 : input_.species_count, &species_);
    ReadNames(kTestFile, own ? -1 : input_.test_count, &tests_);
    counts_.species_count = own ? static_cast<int>(species_.size()) : input_.species_count;
    counts_.test_count = own ? static_cast<int>(tests_.size()) : input_.test_count;
    CheckNames(kOrganismFile, species_, "species", true);
    CheckNames(kTestFile, tests_, "test", false);
    CheckTestHeadings();
    const bool values_complete = ReadValues();
    // The faults of the files in file and line order; the notes follow as they are found.
    std::stable_sort(file_faults_.begin(), file_faults_.end(),
                     [](const Finding& a, const Finding& b) {
                       return a.file != b.file ? a.file < b.file : a.line < b.line;
                     });
    for (const Finding& finding : file_faults_) {
      if (!Pass(finding)) return counts_;
    }
    file_faults_ = {};
    const bool names_complete = static_cast<int>(species_.size()) >= counts_.species_count &&
                                static_cast<int>(tests_.size()) >= counts_.test_count &&
                                counts_.species_count >= 1 && counts_.test_count >= 1;
    if (values_complete && names_complete && input_.with_notes) {
      const GroupDatabase database = Database();
      NoteSeparation(database);
      NoteTypicalProfiles(database);
    }
    return counts_;
  }

 private:
  // A fault of the files, listed before the notes once all of them are found.
  void Add(Severity severity, int file, int line, std::string message, bool about_value = false) {
    file_faults_.push_back(Finding{severity, file, line, std::move(message), about_value});
  }

  // A note, handed on at once; false when the check has stopped.
  bool Note(int line, std::string message) {
    if (counts_.stopped) return false;
    note_.line = line;
    note_.message = std::move(message);
    return Pass(note_);
  }

  bool Pass(const Finding& finding) {
    if (!(*sink_)(finding)) {
      counts_.stopped = true;
      return false;
    }
    switch (finding.severity) {
      case Severity::kError:
        ++counts_.errors;
        break;
      case Severity::kWarning:
        ++counts_.warnings;
        break;
      case Severity::kNote:
        ++counts_.notes;
        break;
    }
    return true;
  }

  // The check's rule for the end of a name file: no names at all, or fewer than the catalogue
  // row needs. An empty name is an error too, found with the other faults of each name (see
  // CheckNames), so that the faults of one line keep the order of its names.
  class NameReporter : public FaultReporter {
   public:
    NameReporter(Checker* checker, int file, int wanted)
        : checker_(checker), file_(file), wanted_(wanted) {}

    void Report(const ItemFault& fault) override {
      if (fault.kind != ItemFaultKind::kPastEnd) return;
      const char* kind = file_ == kOrganismFile ? "species" : "test";
      if (fault.item == 1) {
        checker_->Add(Severity::kError, file_, 0, std::string("no ") + kind + " names");
      } else {
        checker_->Add(Severity::kError, file_, fault.line,
                      std::to_string(fault.item - 1) + " " + kind +
                          " names, the catalogue row has " + std::to_string(wanted_));
      }
    }

   private:
    Checker* checker_;
    int file_;
    int wanted_;
  };

  // Reads `wanted` names (at least 1), or every name when wanted is -1 (a database of the user's
  // own).
  void ReadNames(int file, int wanted, NameList* names) {
    NameReporter reporter(this, file, wanted);
    FileItemReader reader(FileItemReader::Kind::kNames, input_.names[file], input_.bytes[file],
                          &reporter);
    // Like the own-database count, the first name is read before the end is looked at.
    names->Reserve(input_.bytes[file].size());
    std::string name;
    do {
      if (!reader.ReadName(&name)) return;
      names->Add(name, reader.line());
      if (wanted < 0 && names->size() > static_cast<size_t>(kLargestOwnCount)) {
        Add(Severity::kError, file, reader.line(),
            "more than " + std::to_string(kLargestOwnCount) + " names");
        names->Clear();
        return;
      }
    } while (wanted < 0 ? !reader.AtEnd() : static_cast<int>(names->size()) < wanted);
  }

  static bool HoldsControlCharacter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
      const unsigned char code = static_cast<unsigned char>(c);
      return code < 0x20 || code == 0x7F;
    });
  }

  void CheckNames(int file, const NameList& names, const char* kind, bool species) {
    const int field = ReportLayoutFor(input_.edition).score_column - 1;
    std::vector<std::pair<std::string_view, size_t>> keyed;
    keyed.reserve(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
      if (!names.name(k).empty()) keyed.emplace_back(names.name(k), k);
    }
    const std::vector<size_t> first = FirstWithSameKey(std::move(keyed), names.size());
    for (size_t k = 0; k < names.size(); ++k) {
      const std::string_view name = names.name(k);
      const int line = names.line(k);
      if (name.empty()) {
        Add(Severity::kError, file, line, EmptyNameMessage(kind));
        continue;
      }
      if (HoldsControlCharacter(name)) {
        Add(Severity::kWarning, file, line, Joined({kind, " name holds control characters"}));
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
            DuplicateNameMessage(kind, name, "on line", names.line(first[k])));
      }
    }
  }

  // The vertical entry form heads each column with the first four characters of a test name.
  void CheckTestHeadings() {
    std::vector<std::pair<std::string, size_t>> keyed;
    keyed.reserve(tests_.size());
    for (size_t k = 0; k < tests_.size(); ++k) {
      if (tests_.name(k).empty()) continue;
      std::string heading = TestHeading(tests_.name(k));
      keyed.emplace_back(std::move(heading), k);
    }
    const std::vector<size_t> first_with_heading =
        FirstWithSameKey(std::move(keyed), tests_.size());
    for (size_t k = 0; k < tests_.size(); ++k) {
      const size_t first_index = first_with_heading[k];
      if (first_index == std::string::npos || first_index == k) continue;
      if (tests_.name(first_index) != tests_.name(k)) {
        Add(Severity::kWarning, kTestFile, tests_.line(k),
            Joined({"test names \"", tests_.name(first_index), "\" (line ",
                    std::to_string(tests_.line(first_index)), ") and \"", tests_.name(k),
                    "\" begin with the same four characters: the vertical headings cannot tell "
                    "them apart"}));
      }
    }
  }

  // A fault of the value at index: what is wrong, and the place, "(species 2, test 3)".
  std::string ValueFault(std::string_view before, std::string_view item, std::string_view after,
                         size_t index) const {
    const size_t tests = static_cast<size_t>(std::max(counts_.test_count, 1));
    return Joined({before, item, after, " (species ", std::to_string(index / tests + 1), ", test ",
                   std::to_string(index % tests + 1), ")"});
  }

  // The check's rules for the probability file: the first fault of each of the values the
  // counts need, and a file that ends before them. Items after those are not judged.
  class ValueReporter : public FaultReporter {
   public:
    ValueReporter(Checker* checker, long wanted) : checker_(checker), wanted_(wanted) {}

    void Report(const ItemFault& fault) override {
      if (fault.item > wanted_ || fault.item == last_item_) return;
      last_item_ = fault.item;
      const size_t index = static_cast<size_t>(fault.item - 1);
      const CheckCounts& result = checker_->counts_;
      switch (fault.kind) {
        case ItemFaultKind::kPastEnd:
          checker_->Add(Severity::kError, kProbabilityFile, fault.line,
                        std::to_string(index) + " values for " +
                            std::to_string(result.species_count) + " species x " +
                            std::to_string(result.test_count) + " tests, " +
                            std::to_string(wanted_ - static_cast<long>(index)) + " missing");
          break;
        case ItemFaultKind::kEmptyItem:
          checker_->Add(Severity::kError, kProbabilityFile, fault.line,
                        checker_->ValueFault("empty item, read as 0", "", "", index));
          break;
        case ItemFaultKind::kNotANumber:
          checker_->Add(Severity::kError, kProbabilityFile, fault.line,
                        checker_->ValueFault("\"", fault.text, "\" is not a number", index));
          break;
        case ItemFaultKind::kOffScale:
          checker_->Add(
              Severity::kError, kProbabilityFile, fault.line,
              checker_->ValueFault("value ", fault.text,
                                   " leaves a logarithm undefined: values lie above 0 and below 10",
                                   index),
              true);
          break;
        case ItemFaultKind::kOutsideUsableScale:
          checker_->Add(ChecksOwnDatabaseValues(checker_->input_.edition) ? Severity::kError
                                                                          : Severity::kWarning,
                        kProbabilityFile, fault.line,
                        checker_->ValueFault("value ", fault.text,
                                             Joined({" outside ", kUsableScaleText}), index),
                        true);
          break;
      }
    }

   private:
    Checker* checker_;
    long wanted_;
    int last_item_ = 0;
  };

  // Reads the values the counts need; true when all of them are there.
  bool ReadValues() {
    const long wanted = static_cast<long>(counts_.species_count) * counts_.test_count;
    if (input_.counted_from_names && wanted > kLargestOwnCount) {
      Add(Severity::kError, kProbabilityFile, 0,
          std::to_string(counts_.species_count) + " species x " +
              std::to_string(counts_.test_count) + " tests need more than " +
              std::to_string(kLargestOwnCount) + " values");
      return false;
    }
    if (wanted <= 0) return false;
    ValueReporter reporter(this, wanted);
    FileItemReader reader(FileItemReader::Kind::kValues, input_.names[kProbabilityFile],
                          input_.bytes[kProbabilityFile], &reporter);
    values_.reserve(static_cast<size_t>(wanted));
    std::vector<int> values_a_line;
    while (static_cast<long>(values_.size()) < wanted) {
      float value = 0.0f;
      if (!reader.ReadValue(&value)) break;
      CountLineValue(reader.line(), &values_a_line);
      values_.push_back(value);
    }
    const bool complete = static_cast<long>(values_.size()) == wanted;
    if (complete && input_.counted_from_names && !reader.AtEnd()) {
      float extra = 0.0f;
      reader.ReadValue(&extra);
      CountLineValue(reader.line(), &values_a_line);
      Add(Severity::kWarning, kProbabilityFile, reader.line(),
          "values after the first " + std::to_string(wanted) + " are not read");
    }
    // The rest of the first S lines, for the values each holds.
    while (!reader.AtEnd() && reader.line() <= counts_.species_count) {
      float value = 0.0f;
      reader.ReadValue(&value);
      CountLineValue(reader.line(), &values_a_line);
    }
    NameUnevenLines(values_a_line, complete ? Severity::kWarning : Severity::kError);
    return complete;
  }

  // Counts a value on its line, among the first S lines.
  void CountLineValue(int line, std::vector<int>* values_a_line) const {
    if (line > counts_.species_count) return;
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

  // The database the notes score against: its counts and values, no names (the notes take
  // them from the check's own list, which holds them in far less room).
  GroupDatabase Database() {
    GroupDatabase database;
    database.species_count = static_cast<int16_t>(counts_.species_count);
    database.test_count = static_cast<int16_t>(counts_.test_count);
    database.probabilities = ProbabilityMatrix(database.species_count, database.test_count);
    size_t next = 0;
    for (int i = 1; i <= database.species_count; ++i) {
      for (int j = 1; j <= database.test_count; ++j) {
        database.probabilities.Set(i, j, values_[next++]);
      }
    }
    tests_.Clear();
    return database;
  }

  // The name and the line of species i (from 1).
  std::string_view SpeciesName(int i) const { return species_.name(static_cast<size_t>(i - 1)); }
  int SpeciesLine(int i) const { return species_.line(static_cast<size_t>(i - 1)); }

  // Pairs of species that no test separates (the report's rule for the tests not done, see
  // SeparationSign), identical rows among them.
  void NoteSeparation(const GroupDatabase& database) {
    // Listed by name for each species up to this many partners, then counted: a large database
    // of near-equal rows would otherwise give a note for every one of its pairs.
    constexpr int kListedPartners = 10;
    const size_t species = static_cast<size_t>(database.species_count);
    const size_t tests = static_cast<size_t>(database.test_count);
    // Each value as the report shows it, once, species after species; the pairs only subtract.
    for (float& value : values_) value = static_cast<float>(ShownProbability(value));
    const float* shown = values_.data();
    for (size_t a = 0; a < species; ++a) {
      const float* row = shown + a * tests;
      int partners = 0;
      size_t b = a + 1;
      for (; b < species && partners < kListedPartners; ++b) {
        if (SeparatedRows(row, shown + b * tests, tests)) continue;
        ++partners;
        const int first = static_cast<int>(a) + 1;
        const int second = static_cast<int>(b) + 1;
        if (!Note(SpeciesLine(second), PairNote(SpeciesName(first), SpeciesName(second),
                                                IdenticalRows(database, first, second)))) {
          return;
        }
      }
      // Beyond the listed partners only their number counts.
      int more = 0;
      for (; b < species; ++b) more += !SeparatedRows(row, shown + b * tests, tests);
      if (more > 0 &&
          !Note(SpeciesLine(static_cast<int>(a) + 1),
                Joined({"\"", SpeciesName(static_cast<int>(a) + 1), "\" and ", std::to_string(more),
                        " more species listed after it: no test separates them by more than ",
                        kSeparatingBoundText}))) {
        return;
      }
    }
  }

  static bool IdenticalRows(const GroupDatabase& database, int a, int b) {
    for (int j = 1; j <= database.test_count; ++j) {
      if (!(database.probabilities.Get(a, j) == database.probabilities.Get(b, j))) return false;
    }
    return true;
  }

  // The results of a typical isolate, as the key of those scored already: one byte a result.
  static_assert(sizeof(Result) == 1);
  struct ResultsHash {
    size_t operator()(const std::vector<Result>& results) const {
      return std::hash<std::string_view>()(
          std::string_view(reinterpret_cast<const char*>(results.data()), results.size()));
    }
  };

  // Each species' most typical isolate ("+" where its value is at least 5, "-" elsewhere)
  // scored against the whole database. Species with the same typical isolate share its score:
  // a large database holds few distinct ones (a single test gives two), so each is scored once.
  void NoteTypicalProfiles(const GroupDatabase& database) {
    struct ProfileScores {
      std::vector<int> ranked;
      std::vector<float> scores;  // of the ranked species, in their order
    };
    std::unordered_map<std::vector<Result>, ProfileScores, ResultsHash> scored_profiles;
    const IsolateScorer scorer(database, input_.edition);
    IsolateResults typical;
    typical.results.resize(static_cast<size_t>(database.test_count));
    for (int i = 1; i <= database.species_count; ++i) {
      for (int j = 1; j <= database.test_count; ++j) {
        typical.results[static_cast<size_t>(j - 1)] =
            database.probabilities.Get(i, j) >= kHalfScale ? Result::kPositive : Result::kNegative;
      }
      auto [entry, fresh] = scored_profiles.try_emplace(typical.results);
      ProfileScores& scored = entry->second;
      if (fresh) {
        const ScoreTable scores = scorer.Score(typical);
        scored.ranked = RankedSpecies(database, scores);
        for (size_t k = 0; k < scored.ranked.size(); ++k) {
          scored.scores.push_back(scores.Row(static_cast<int>(k) + 1).score);
        }
      }
      const std::vector<int>& ranked = scored.ranked;
      std::string own_score = Joined({"below ", kCandidateThresholdText});
      for (size_t k = 0; k < ranked.size(); ++k) {
        if (ranked[k] == i) own_score = ScorePicture(scored.scores[k]);
      }
      const std::string_view name = SpeciesName(i);
      std::string message;
      if (!ranked.empty() && ranked.front() == i) {
        message = Joined({"typical isolate of \"", name, "\": identification score ", own_score});
      } else if (ranked.empty()) {
        message = Joined(
            {"typical isolate of \"", name, "\" is not ranked first: its score ", own_score});
      } else {
        message = Joined({"typical isolate of \"", name, "\" is not ranked first: its score ",
                          own_score, ", first \"", SpeciesName(ranked.front()), "\" ",
                          ScorePicture(scored.scores.front())});
      }
      if (!Note(SpeciesLine(i), std::move(message))) return;
    }
  }

  const CheckInput& input_;
  const FindingSink* sink_ = nullptr;
  CheckCounts counts_;
  // The faults of the files until all of them are found; then the note being handed on.
  std::vector<Finding> file_faults_;
  Finding note_{Severity::kNote, kOrganismFile, 0, {}};
  NameList species_;
  NameList tests_;
  // The values read, species after species; as the report shows them once the pairs are
  // scanned.
  std::vector<float> values_;
};

}  // namespace

CheckCounts CheckDatabaseFiles(const CheckInput& input, const FindingSink& sink) {
  return Checker(input).Run(sink);
}

CheckResult CheckDatabaseFiles(const CheckInput& input) {
  CheckResult result;
  const CheckCounts counts = CheckDatabaseFiles(input, [&result](const Finding& finding) {
    result.findings.push_back(finding);
    return true;
  });
  result.species_count = counts.species_count;
  result.test_count = counts.test_count;
  result.errors = counts.errors;
  result.warnings = counts.warnings;
  result.notes = counts.notes;
  return result;
}

std::string FindingLine(const CheckInput& input, const Finding& finding) {
  const std::string& name = input.names[static_cast<size_t>(finding.file)];
  std::string line;
  line.reserve(name.size() + 24 + finding.message.size());
  line += name;
  line += ':';
  if (finding.line > 0) {
    line += std::to_string(finding.line);
    line += ':';
  }
  switch (finding.severity) {
    case Severity::kError:
      line += " error: ";
      break;
    case Severity::kWarning:
      line += " warning: ";
      break;
    case Severity::kNote:
      line += " note: ";
      break;
  }
  line += finding.message;
  return line;
}

}  // namespace talvorx
