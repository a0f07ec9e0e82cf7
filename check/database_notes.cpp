#include "check/database_notes.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/message_text.h"
#include "check/partner_set.h"
#include "check/separation_index.h"
#include "check/typical_profile.h"
#include "db/group_database.h"
#include "db/probability_scale.h"
#include "ident/isolate_results.h"
#include "ident/report_findings.h"
#include "ident/score.h"
#include "ident/separation.h"
#include "text/excerpt.h"
#include "text/number_text.h"

namespace talvorx {

namespace {

bool IdenticalRows(const GroupDatabase& database, int a, int b) {
  for (int j = 1; j <= database.test_count; ++j) {
    if (!(database.probabilities.Get(a, j) == database.probabilities.Get(b, j))) return false;
  }
  return true;
}

// The note on a pair of species that no test separates.
std::string PairNote(std::string_view first, std::string_view second, bool identical_rows) {
  if (identical_rows) {
    return Joined({"\"", first, "\" and \"", second, "\": identical rows, no test separates them"});
  }
  return Joined({"\"", first, "\" and \"", second, "\": no test separates them by more than ",
                 kSeparatingBoundText});
}

// The results of a typical isolate, as the key of those scored already: one byte a result.
static_assert(sizeof(Result) == 1);
struct ResultsHash {
  size_t operator()(const std::vector<Result>& results) const {
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(results.data()), results.size()));
  }
};

class NoteTaker {
 public:
  NoteTaker(CheckedFiles* files, Edition edition, FindingCounter* counter)
      : files_(*files), edition_(edition), counter_(*counter) {}

  bool TakeNotes() {
    const GroupDatabase database = Database();
    return NoteSeparation(database) && NoteTypicalProfiles(database);
  }

 private:
  // The database the notes score against: its counts and values, no names (the notes take them
  // from the check's own list, which holds them in far less room).
  GroupDatabase Database() {
    GroupDatabase database;
    database.species_count = static_cast<int32_t>(files_.species_count);
    database.test_count = static_cast<int32_t>(files_.test_count);
    database.probabilities = ProbabilityMatrix(database.species_count, database.test_count);
    size_t next = 0;
    for (int i = 1; i <= database.species_count; ++i) {
      for (int j = 1; j <= database.test_count; ++j) {
        database.probabilities.Set(i, j, files_.values[next++]);
      }
    }
    files_.tests.Clear();
    return database;
  }

  // The name of species i (from 1) as a note quotes it, and its line.
  std::string SpeciesName(int i) const {
    return Excerpt(files_.species.name(static_cast<size_t>(i - 1)));
  }
  int SpeciesLine(int i) const { return files_.species.line(static_cast<size_t>(i - 1)); }

  // Pairs of species that no test separates (the report's rule for the tests not done, see
  // SeparationSign), identical rows among them.
  bool NoteSeparation(const GroupDatabase& database) {
    // Listed by name for each species up to this many partners, then counted: a large database
    // of near-equal rows would otherwise give a note for every one of its pairs.
    constexpr int kListedPartners = 10;
    const size_t species = static_cast<size_t>(database.species_count);
    const size_t tests = static_cast<size_t>(database.test_count);
    // Each value as the report shows it, once, species after species.
    for (float& value : files_.values) value = static_cast<float>(ShownProbability(value));
    const SeparationIndex index(files_.values.data(), species, tests);
    PartnerSet partners(species);
    for (size_t a = 0; a < species; ++a) {
      index.PartnersAfter(a, &partners);
      size_t b = partners.NextFrom(a + 1);
      if (b == species) continue;
      const int first = static_cast<int>(a) + 1;
      const std::string first_name = SpeciesName(first);
      for (int listed = 0; b < species && listed < kListedPartners; b = partners.NextFrom(b + 1)) {
        ++listed;
        const int second = static_cast<int>(b) + 1;
        if (!counter_.Note(SpeciesLine(second), PairNote(first_name, SpeciesName(second),
                                                         IdenticalRows(database, first, second)))) {
          return false;
        }
      }
      // Beyond the listed partners only their number counts.
      const size_t more = partners.CountFrom(b);
      if (more > 0 &&
          !counter_.Note(SpeciesLine(first),
                         Joined({"\"", first_name, "\" and ", std::to_string(more),
                                 " more species listed after it: no test separates them by "
                                 "more than ",
                                 kSeparatingBoundText}))) {
        return false;
      }
    }
    return true;
  }

  // Each species' most typical isolate ("+" where its value is above 5, "-" where it is below,
  // not done where it is exactly 5: 50 %, which tables also write for no data, makes neither
  // result the more typical) scored against the whole database. Species with the same typical
  // isolate share its score: a large database holds few distinct ones (a single test gives two), so
  // each is scored once.
  bool NoteTypicalProfiles(const GroupDatabase& database) {
    struct ProfileScores {
      std::vector<int> ranked;
      std::vector<float> scores;  // of the ranked species, in their order
    };
    std::unordered_map<std::vector<Result>, ProfileScores, ResultsHash> scored_profiles;
    const IsolateScorer scorer(database, edition_);
    IsolateResults typical;
    for (int i = 1; i <= database.species_count; ++i) {
      FormTypicalProfile(database, i, &typical);
      auto [entry, fresh] = scored_profiles.try_emplace(typical.results);
      ProfileScores& scored = entry->second;
      if (fresh) {
        // The notes show identification scores alone.
        const ScoreTable scores = scorer.IdentificationScores(typical);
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
      const std::string name = SpeciesName(i);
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
      if (!counter_.Note(SpeciesLine(i), std::move(message))) return false;
    }
    return true;
  }

  CheckedFiles& files_;
  Edition edition_;
  FindingCounter& counter_;
};

}  // namespace

bool TakeNotes(CheckedFiles* files, Edition edition, FindingCounter* counter) {
  return NoteTaker(files, edition, counter).TakeNotes();
}

}  // namespace talvorx
