#include "cli/isolate_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "text/byte_order_mark.h"

namespace talvorx {

namespace {

constexpr size_t kReadSize = 64 * 1024;

// What a regular file holds past its offset; -1 for a pipe, a terminal, text in memory ...,
// whose length is known only at its end.
long long BytesLeft(int fd) {
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  const off_t offset = lseek(fd, 0, SEEK_CUR);
  if (offset < 0) return -1;
  return std::max<long long>(0, static_cast<long long>(status.st_size) - offset);
}

}  // namespace

IsolateInput::IsolateInput(std::vector<IsolateSource> sources)
    : sources_(std::move(sources)), buffer_(kReadSize) {
  for (const IsolateSource& source : sources_) expected_bytes_.push_back(BytesLeft(source.fd));
}

IsolateInput::~IsolateInput() {
  for (const IsolateSource& source : sources_) {
    if (source.close_at_end && source.fd >= 0) close(source.fd);
  }
}

const std::string& IsolateInput::name() const {
  static const std::string kNone;
  return source_ < sources_.size() ? sources_[source_].name : kNone;
}

std::string IsolateInput::error_text() const {
  return changed_ ? "changed while it was read" : std::strerror(error_);
}

bool IsolateInput::Fill() {
  if (source_ended_ || failed()) return false;
  IsolateSource& source = sources_[source_];
  if (source.fd < 0) {
    const size_t count = std::min(source.text.size(), buffer_.size());
    std::memcpy(buffer_.data(), source.text.data(), count);
    source.text.remove_prefix(count);
    begin_ = 0;
    end_ = count;
    source_ended_ = count == 0;
    return count > 0;
  }
  for (;;) {
    const ssize_t count = read(source.fd, buffer_.data(), buffer_.size());
    if (count > 0) {
      begin_ = 0;
      end_ = static_cast<size_t>(count);
      bytes_read_ += count;
      return true;
    }
    if (count == 0) {
      source_ended_ = true;
      // A file that grew meanwhile is read to its new end; one cut short is not complete.
      changed_ = bytes_read_ < expected_bytes_[source_];
      return false;
    }
    if (errno == EINTR) continue;
    error_ = errno;
    return false;
  }
}

bool IsolateInput::NextSource() {
  if (source_ + 1 >= sources_.size()) return false;
  ++source_;
  line_number_ = 0;
  at_file_start_ = true;
  after_cr_ = false;
  bytes_read_ = 0;
  source_ended_ = false;
  return true;
}

LineRead IsolateInput::NextLine(std::string* line) {
  line->clear();
  if (failed()) return LineRead::kError;
  if (source_ >= sources_.size()) return LineRead::kEnd;
  bool too_long = false;
  bool any = false;  // the line holds a character, or its line end was met
  for (;;) {
    if (begin_ == end_ && !Fill()) {
      if (failed()) return LineRead::kError;
      if (any) break;  // a last line without its line end
      if (!NextSource()) return LineRead::kEnd;
      continue;
    }
    if (after_cr_) {
      after_cr_ = false;
      if (buffer_[begin_] == '\n') ++begin_;
      continue;
    }
    const char* start = buffer_.data() + begin_;
    const size_t available = end_ - begin_;
    // The line ends at the first LF or CR; a CR is looked for only before the LF.
    const char* stop = static_cast<const char*>(std::memchr(start, '\n', available));
    const size_t before_lf = stop != nullptr ? static_cast<size_t>(stop - start) : available;
    const char* cr = static_cast<const char*>(std::memchr(start, '\r', before_lf));
    if (cr != nullptr) stop = cr;
    const size_t length = stop != nullptr ? static_cast<size_t>(stop - start) : available;
    if (!too_long) {
      if (line->size() + length > kLongestIsolateLine) {
        too_long = true;
        line->clear();
      } else {
        line->append(start, length);
      }
    }
    any = true;
    begin_ += length;
    if (stop != nullptr) {
      after_cr_ = *stop == '\r';
      ++begin_;
      break;
    }
  }
  ++line_number_;
  if (at_file_start_) {
    at_file_start_ = false;
    if (!too_long && StartsWithByteOrderMark(*line)) {
      line->erase(0, kByteOrderMark.size());
    }
  }
  return too_long ? LineRead::kTooLong : LineRead::kLine;
}

}  // namespace talvorx
