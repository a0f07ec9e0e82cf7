/*
 * Serves a batch in two steps. Admit judges the query from the request's head and reserves a
 * place, which the pending BatchRequest holds until the body is there. Answer then hands the
 * place, the body and a new stream to the workers and returns without waiting for the scores.
 * ScoreBatch runs on a batch thread and fills the stream that the response is already sending
 * from.
 */
#include "web/batch_api.h"

#include <nlohmann/json.hpp>

#include "web/body_lines.h"
#include "web/core_calls.h"
#include "web/json_response.h"
#include "web/thresholds.h"

namespace talvorx {

namespace {

// The records a batch hands on at a time.
constexpr size_t kRecordsChunk = size_t{32} << 10;

// The dump has no line breaks of its own, so the error stays one line of the answer. Bytes in
// fault that are no valid UTF-8 are replaced, where the default handler would throw.
std::string LineError(int number, const std::string& fault) {
  const nlohmann::ordered_json error = {{"line", number}, {"error", fault}};
  return error.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Owns the place between head and body. If the request is dropped before Answer, destroying it
// gives the place back. Answer moves the place out, so it can be called once.
class BatchRequest : public PendingRequest {
 public:
  BatchRequest(std::unique_ptr<BatchWorkers::Place> place, BatchWorkers& workers,
               const ServedDatabase& database, const VerdictThresholds& thresholds)
      : place_(std::move(place)), workers_(workers), database_(database), thresholds_(thresholds) {}

  Response Answer(std::string body) override {
    auto stream = std::make_shared<BatchStream>();
    // The job may outlast this request, so it captures nothing through this: the thresholds are
    // copied, the body is moved in, and the reference is to the served database itself, which must
    // outlive the batch.
    workers_.Run(std::move(place_), stream,
                 [&database = database_, thresholds = thresholds_, body = std::move(body)](
                     BatchStream& scored) { ScoreBatch(database, thresholds, body, scored); });
    Response response;
    response.content_type = "application/x-ndjson; charset=utf-8";
    response.headers.emplace_back("Cache-Control", "no-store");
    response.stream = std::move(stream);
    return response;
  }

 private:
  std::unique_ptr<BatchWorkers::Place> place_;
  BatchWorkers& workers_;
  const ServedDatabase& database_;
  const VerdictThresholds thresholds_;
};

Admission Refusal(Response response) {
  Admission admission;
  admission.answer = std::move(response);
  return admission;
}

}  // namespace

BatchApi::BatchApi(const ServedDatabases& databases, BatchWorkers& workers)
    : databases_(databases), workers_(workers) {}

Admission BatchApi::Admit(const RequestHead& head) {
  const std::optional<std::string_view> id = head.QueryValue("database");
  if (!id) return Refusal(ErrorResponse(400, "the query needs database=ID"));
  const ServedDatabase* database = databases_.Find(*id);
  if (database == nullptr) return Refusal(ErrorResponse(404, "no database " + std::string(*id)));
  VerdictThresholds thresholds;
  if (const std::optional<std::string_view> accept = head.QueryValue("accept")) {
    const ThresholdText read = ReadThresholdText(*accept);
    if (!read.value || !IsAcceptThreshold(*read.value)) {
      return Refusal(ErrorResponse(400, FaultWithText(AcceptFault(), *accept, read)));
    }
    thresholds.accept = *read.value;
  }
  if (const std::optional<std::string_view> atypical = head.QueryValue("atypical")) {
    const ThresholdText read = ReadThresholdText(*atypical);
    if (!read.value || !IsAtypicalThreshold(*read.value)) {
      return Refusal(ErrorResponse(400, FaultWithText(AtypicalFault(), *atypical, read)));
    }
    thresholds.atypical = *read.value;
  }
  // Reserved after the checks of the query, so that a refused query takes no place.
  std::unique_ptr<BatchWorkers::Place> place = workers_.Reserve();
  if (!place) {
    return Refusal(ErrorResponse(503, "every batch thread is scoring: try again in a moment"));
  }
  Admission admission;
  admission.pending =
      std::make_unique<BatchRequest>(std::move(place), workers_, *database, thresholds);
  return admission;
}

void ScoreBatch(const ServedDatabase& database, const VerdictThresholds& thresholds,
                const std::string& body, BatchStream& stream) {
  RecordMaker records(database.opened, *database.scorer, thresholds);
  const int test_count = database.opened.database.test_count;
  BodyLines lines(body);
  std::string chunk;
  while (const std::optional<BodyLine> line = lines.Next()) {
    if (line->too_long) {
      chunk += LineError(line->number,
                         "line longer than " + std::to_string(kLongestBodyLine) + " bytes");
    } else {
      // A line that is neither a fault nor an isolate adds nothing to the answer, but BodyLines
      // has counted it, so later error lines keep the numbers of the body.
      const IsolateText read = ReadIsolateText(line->text, test_count);
      if (read.kind == LineKind::kFault) {
        chunk += LineError(line->number, read.fault);
      } else if (read.kind == LineKind::kIsolate) {
        records.Append(read.isolate, &chunk);
      }
    }
    // Records gather to at least 32 KiB before they are handed on, which spares the stream's lock
    // and a wake for every single line.
    if (chunk.size() >= kRecordsChunk) {
      // The stream takes no more, so the rest of the body is not scored and Finish is not called.
      if (!stream.Append(chunk)) return;
      chunk.clear();
    }
  }
  if (!chunk.empty() && !stream.Append(chunk)) return;
  // An empty body gets here too, and its answer is whole with no lines.
  stream.Finish();
}

}  // namespace talvorx
