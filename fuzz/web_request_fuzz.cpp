// The requests of `serve` as its handler sees them once the HTTP library has read them: random
// text as the request line ("METHOD PATH?QUERY"), header lines and body, over catalogue row 1.
// Every request is answered, with a Content-Type and a status the site gives (never 500); a
// refusal is a JSON object with its error; an identification is one JSON record line; a batch
// answers a JSON line for each record or faulty line and then ends.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_input.h"
#include "web/batch_workers.h"
#include "web/host_rule.h"
#include "web/served_databases.h"
#include "web/site_handler.h"

namespace {

constexpr int kPort = 8080;

// Row 1 and the site over it, made once for the whole fuzzing process.
talvorx::SiteHandler& Site() {
  static talvorx::BatchWorkers* const workers = new talvorx::BatchWorkers(2);
  static talvorx::ServedDatabases* const databases = [] {
    const talvorx::InFuzzFolder in_folder;
    talvorx::DatabaseChoice row;
    row.row = 1;
    std::vector<std::string> warnings;
    std::string error;
    auto opened =
        talvorx::ServedDatabases::Open({row}, talvorx::Edition::kTalvorx2, &warnings, &error);
    talvorx::Require(opened.has_value(), "row 1 opens");
    return new talvorx::ServedDatabases(std::move(*opened));
  }();
  static talvorx::SiteHandler* const site = new talvorx::SiteHandler(
      *databases, talvorx::Edition::kTalvorx2,
      talvorx::HostRule(*talvorx::ParseListenAddress("127.0.0.1"), kPort, {"lab.example"}),
      *workers);
  return *site;
}

// The request line, the header lines up to an empty one (a "Host:" of this server comes first
// unless the input's first byte is odd), then the body.
talvorx::RequestHead ReadHead(std::string_view text, std::string_view* body) {
  talvorx::RequestHead head;
  const size_t line_end = text.find('\n');
  const std::string_view line = text.substr(0, line_end);
  const size_t space = line.find(' ');
  head.method = std::string(line.substr(0, space));
  std::string_view target = space == std::string_view::npos ? "" : line.substr(space + 1);
  const size_t question = target.find('?');
  head.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) {
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
      const std::string_view pair = query.substr(0, query.find('&'));
      const size_t equals = pair.find('=');
      head.query.emplace_back(std::string(pair.substr(0, equals)),
                              equals == std::string_view::npos ? "" : pair.substr(equals + 1));
      query.remove_prefix(std::min(query.size(), pair.size() + 1));
    }
  }
  std::string_view rest = line_end == std::string_view::npos ? "" : text.substr(line_end + 1);
  while (!rest.empty() && rest.front() != '\n') {
    const std::string_view header = rest.substr(0, rest.find('\n'));
    const size_t colon = header.find(':');
    head.headers.emplace_back(std::string(header.substr(0, colon)),
                              colon == std::string_view::npos ? "" : header.substr(colon + 1));
    rest.remove_prefix(std::min(rest.size(), header.size() + 1));
  }
  if (!rest.empty()) rest.remove_prefix(1);
  *body = rest;
  head.content_length = body->size();
  return head;
}

// The whole body of a streamed answer, taken as the server takes it.
std::string Drain(talvorx::BodyStream& stream) {
  std::mutex mutex;
  std::condition_variable woken;
  bool wake = false;
  stream.SetWake([&] {
    std::lock_guard lock(mutex);
    wake = true;
    woken.notify_all();
  });
  std::string body;
  char buffer[4096];
  for (;;) {
    size_t count = 0;
    const auto take = stream.TakeBytes(buffer, sizeof buffer, &count, [] {});
    if (take == talvorx::BodyStream::Take::kBytes) {
      body.append(buffer, count);
    } else if (take == talvorx::BodyStream::Take::kWaiting) {
      std::unique_lock lock(mutex);
      woken.wait(lock, [&] { return wake; });
      wake = false;
    } else {
      talvorx::Require(take == talvorx::BodyStream::Take::kEnded, "a batch ends whole");
      return body;
    }
  }
}

void CheckAnswer(const talvorx::RequestHead& head, const talvorx::Response& response,
                 const std::string& body) {
  talvorx::Require(!response.content_type.empty(), "every answer has a Content-Type");
  const int status = response.status;
  talvorx::Require(status == 200 || status == 400 || status == 403 || status == 404 ||
                       status == 405 || status == 411 || status == 413 || status == 421 ||
                       status == 503,
                   "a status the site gives, never 500");
  if (status != 200) {
    const nlohmann::json error = nlohmann::json::parse(body, nullptr, false);
    talvorx::Require(error.is_object() && error.size() == 1 && error["error"].is_string(),
                     "a refusal is {\"error\": ...}");
    return;
  }
  if (head.path == "/api/identify") {
    talvorx::Require(body.find('\n') == body.size() - 1, "an identification is one line");
    const nlohmann::json record = nlohmann::json::parse(body, nullptr, false);
    talvorx::Require(record.is_object() && record.contains("verdict"), "a record is a JSON object");
  } else if (head.path == "/api/identify/batch") {
    talvorx::Require(body.empty() || body.back() == '\n', "a batch is whole lines");
    for (size_t start = 0, end; (end = body.find('\n', start)) != std::string::npos;
         start = end + 1) {
      talvorx::Require(nlohmann::json::accept(body.substr(start, end - start)),
                       "every line of a batch is JSON");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string_view body;
  talvorx::RequestHead head = ReadHead(text, &body);
  if (data[0] % 2 == 0) head.headers.insert(head.headers.begin(), {"Host", "localhost:8080"});
  talvorx::Admission admission = Site().Admit(head);
  talvorx::Require(admission.answer.has_value() != (admission.pending != nullptr),
                   "a request is answered at its head or waits for its body");
  talvorx::Response response = admission.answer ? std::move(*admission.answer)
                                                : admission.pending->Answer(std::string(body));
  admission.pending.reset();
  const std::string answered = response.stream ? Drain(*response.stream) : response.body;
  CheckAnswer(head, response, answered);
  return 0;
}
