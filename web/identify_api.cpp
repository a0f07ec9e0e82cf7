/*
 * Turns the JSON body of an identify request into one result record, or into a refusal with status
 * 400 or 404. ReadRequest checks the members and fills an IdentifyRequest, whose pointers lead to
 * what the served databases hold; Answer then reads the results as an isolate line and lets a
 * RecordMaker append the record. Requests at the default thresholds that ask for neither next
 * tests nor a prior share one maker per database, kept between calls. Other requests get a maker
 * that lives for one answer.
 */
#include "web/identify_api.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "text/blanks.h"
#include "web/json_response.h"
#include "web/thresholds.h"

namespace talvorx {

namespace {

using nlohmann::json;

// The isolate a request names, or why it names none.
struct IdentifyRequest {
  const ServedDatabase* database = nullptr;
  std::string strain;
  std::string results;
  VerdictThresholds thresholds;
  // Cleared as soon as a threshold is given, even one equal to its default; it decides whether
  // Answer may use a kept maker.
  bool default_thresholds = true;
  int next_tests = 0;                  // "next": N, 1 to kMostWebNextTests
  const ServedPrior* prior = nullptr;  // "prior": NAME
};

// The most next tests a request asks for, as identify --next takes.
constexpr int kMostWebNextTests = 50;

// The results as one text, from a string or from an array of one-character codes.
std::optional<std::string> ResultsText(const json& results) {
  if (results.is_string()) return results.get<std::string>();
  if (!results.is_array()) return std::nullopt;
  std::string text;
  for (const json& code : results) {
    if (!code.is_string()) return std::nullopt;
    const std::string& one = code.get_ref<const std::string&>();
    // One bad code refuses the whole array, so no result is dropped and the later ones keep their
    // places.
    if (!ParseResult(one)) return std::nullopt;
    text += one;
  }
  return text;
}

// Takes whole numbers as well as fractions, so 1 reads as 1.0; a number in quotes is none.
std::optional<double> Threshold(const json& value) {
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

// Reads the request's members; the response is a refusal.
std::optional<Response> ReadRequest(const std::string& body, const ServedDatabases& databases,
                                    IdentifyRequest* request) {
  // With exceptions turned off, text that does not parse comes back as a discarded value.
  const json parsed = json::parse(body, nullptr, false);
  if (parsed.is_discarded()) return ErrorResponse(400, "the body is not JSON (UTF-8)");
  if (!parsed.is_object()) return ErrorResponse(400, "the body must be a JSON object");
  // Unknown members are refused before the rest is read: a misspelt "acept" would otherwise leave
  // the default threshold in force without a word.
  for (const auto& [key, value] : parsed.items()) {
    if (key != "database" && key != "strain" && key != "results" && key != "accept" &&
        key != "atypical" && key != "next" && key != "prior") {
      return ErrorResponse(400, "unknown member \"" + key + "\"");
    }
  }
  const auto database = parsed.find("database");
  if (database == parsed.end() || !database->is_string()) {
    return ErrorResponse(400, "\"database\" must be the id of a database, as a string");
  }
  request->database = databases.Find(database->get_ref<const std::string&>());
  if (request->database == nullptr) {
    return ErrorResponse(404, "no database " + database->get<std::string>());
  }
  // A missing strain is no fault and stays empty.
  const auto strain = parsed.find("strain");
  if (strain != parsed.end()) {
    if (!strain->is_string()) return ErrorResponse(400, "\"strain\" must be a string");
    request->strain = WithoutBlanksAround(strain->get_ref<const std::string&>());
  }
  const auto results = parsed.find("results");
  std::optional<std::string> results_text;
  // Missing results and results of a wrong type both leave results_text empty, so one refusal
  // covers them.
  if (results != parsed.end()) results_text = ResultsText(*results);
  if (!results_text) {
    return ErrorResponse(400,
                         "\"results\" must be a string of +, - and 0, or an array of \"+\", \"-\" "
                         "and \"0\"");
  }
  request->results = std::move(*results_text);
  if (const auto accept = parsed.find("accept"); accept != parsed.end()) {
    const std::optional<double> value = Threshold(*accept);
    if (!value || !IsAcceptThreshold(*value)) return ErrorResponse(400, AcceptFault());
    request->thresholds.accept = *value;
    request->default_thresholds = false;
  }
  if (const auto atypical = parsed.find("atypical"); atypical != parsed.end()) {
    const std::optional<double> value = Threshold(*atypical);
    if (!value || !IsAtypicalThreshold(*value)) return ErrorResponse(400, AtypicalFault());
    request->thresholds.atypical = *value;
    request->default_thresholds = false;
  }
  if (const auto next = parsed.find("next"); next != parsed.end()) {
    // 3.0 is refused, as JSON reads it as a fraction. An unsigned value too large for long long
    // turns negative here and fails the lower bound.
    if (!next->is_number_integer() || next->get<long long>() < 1 ||
        next->get<long long>() > kMostWebNextTests) {
      return ErrorResponse(
          400, "\"next\" must be a number of tests from 1 to " + std::to_string(kMostWebNextTests));
    }
    request->next_tests = next->get<int>();
  }
  if (const auto prior = parsed.find("prior"); prior != parsed.end()) {
    if (!prior->is_string()) return ErrorResponse(400, "\"prior\" must be a prior's name");
    // A prior is looked up within its database, so request->database must be set by now.
    request->prior = request->database->FindPrior(prior->get_ref<const std::string&>());
    if (request->prior == nullptr) {
      return ErrorResponse(
          404, "no prior " + prior->get<std::string>() + " for database " + request->database->id);
    }
  }
  return std::nullopt;
}

}  // namespace

IdentifyApi::IdentifyApi(const ServedDatabases& databases) : databases_(databases) {}

Response IdentifyApi::Answer(const std::string& body) {
  IdentifyRequest request;
  if (std::optional<Response> refusal = ReadRequest(body, databases_, &request)) return *refusal;
  const ServedDatabase& database = *request.database;
  // The results are read as the part of an isolate line behind its last comma.
  if (request.results.find(',') != std::string::npos) {
    // Otherwise "x,++-" would become ",x,++-", and only "++-" would count as results.
    return ErrorResponse(400, "the results hold a comma");
  }
  // The comma put in front leaves the strain part of the line empty. The strain is set from its
  // own member afterwards, so a comma in it cannot shift where the results begin.
  IsolateText read = ReadIsolateText("," + request.results, database.opened.database.test_count);
  if (read.kind != LineKind::kIsolate) return ErrorResponse(400, read.fault);
  read.isolate.strain = std::move(request.strain);
  std::string record;
  if (request.next_tests > 0 || request.prior != nullptr) {
    RecordAsks asks;
    asks.next_tests = request.next_tests;
    // The ranker is only lent; the database keeps it.
    asks.ranker = database.ranker.get();
    const IsolateScorer* scorer = database.scorer.get();
    if (request.prior != nullptr) {
      asks.prior_file = request.prior->file;
      asks.prior_sha256 = request.prior->sha256;
      // A prior brings its own scorer, which takes the place of the database's.
      scorer = request.prior->scorer.get();
    }
    RecordMaker(database.opened, *scorer, request.thresholds, std::move(asks))
        .Append(read.isolate, &record);
  } else if (request.default_thresholds) {
    // The first request for an id creates an empty slot, filled just below. Only default
    // thresholds reach this branch, so the kept maker fits every later request that does.
    std::unique_ptr<RecordMaker>& maker = default_makers_[database.id];
    if (!maker) {
      maker = std::make_unique<RecordMaker>(database.opened, *database.scorer, request.thresholds);
    }
    maker->Append(read.isolate, &record);
  } else {
    RecordMaker(database.opened, *database.scorer, request.thresholds)
        .Append(read.isolate, &record);
  }
  return JsonResponse(200, std::move(record));
}

}  // namespace talvorx
