// NameList holds the names of a name file with the line of each, one after the other in one
// text: a large database's names take a fraction of the room they would as a string each.
#ifndef TALVORX_CHECK_NAME_LIST_H_
#define TALVORX_CHECK_NAME_LIST_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvorx {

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

}  // namespace talvorx

#endif  // TALVORX_CHECK_NAME_LIST_H_
