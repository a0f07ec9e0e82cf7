#include "table/table_text.h"

#include "text/blanks.h"
#include "text/byte_order_mark.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The length of the line end at text[pos]: 2 for CR LF, 1 for a CR or an LF alone.
size_t LineEndLength(std::string_view text, size_t pos) {
  return text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
}

// The first line that is not valid UTF-8, 0 when every line is.
int FirstInvalidLine(std::string_view text) {
  int line = 1;
  size_t start = 0;
  // Runs one step past the last byte, so a last line without a line end is checked too.
  for (size_t pos = 0; pos <= text.size(); ++pos) {
    if (pos < text.size() && !IsLineEnd(text[pos])) continue;
    if (!IsValidUtf8(text.substr(start, pos - start))) return line;
    if (pos == text.size()) break;
    // One less than the length, as the loop's ++pos adds the rest: a CR LF at 5 leaves pos at 6,
    // and the next line starts at 7.
    pos += LineEndLength(text, pos) - 1;
    start = pos + 1;
    ++line;
  }
  return 0;
}

class RecordReader {
 public:
  RecordReader(std::string_view text, char delimiter, std::vector<Fault>* faults)
      : text_(text), delimiter_(delimiter), faults_(faults) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  // Call it while AtEnd() is false. ReadCell stops at a delimiter, a line end or the end of the
  // text, so what is neither of the other two here is a line end. "a," at the end of the text
  // gives two cells, the second empty; an empty line gives one empty cell.
  TableRecord Read() {
    TableRecord record;
    record.line = line_;
    while (true) {
      record.cells.push_back(ReadCell(static_cast<int>(record.cells.size()) + 1));
      if (AtEnd()) break;
      if (text_[pos_] == delimiter_) {
        ++pos_;
        continue;
      }
      ConsumeLineEnd();
      break;
    }
    return record;
  }

 private:
  // Were a tab skipped as a blank when it delimits, the empty cells of a TSV row would vanish and
  // the later ones move left.
  bool IsBlank(char c) const { return c == ' ' || (c == '\t' && delimiter_ != '\t'); }
  bool AtCellEnd() const { return AtEnd() || text_[pos_] == delimiter_ || IsLineEnd(text_[pos_]); }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
  }
  void ConsumeLineEnd() {
    pos_ += LineEndLength(text_, pos_);
    ++line_;
  }

  TableCell ReadCell(int column) {
    TableCell cell;
    SkipBlanks();
    cell.line = line_;
    if (!AtEnd() && text_[pos_] == '"') {
      ReadQuoted(column, &cell.text, &cell.closed);
    } else {
      const size_t start = pos_;
      while (!AtCellEnd()) ++pos_;
      cell.text = text_.substr(start, pos_ - start);
    }
    cell.text = std::string(WithoutBlanksAround(cell.text));
    return cell;
  }

  void ReadQuoted(int column, std::string* text, bool* closed) {
    const int start_line = line_;
    ++pos_;
    while (true) {
      if (AtEnd()) {
        faults_->push_back(TableFault(start_line, column, "the quoted cell is never closed"));
        *closed = false;
        return;
      }
      const char c = text_[pos_];
      if (c == '"') {
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
          text->push_back('"');
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      if (IsLineEnd(c)) {
        const size_t length = LineEndLength(text_, pos_);
        text->append(text_.substr(pos_, length));
        pos_ += length;
        ++line_;
        continue;
      }
      text->push_back(c);
      ++pos_;
    }
    SkipBlanks();
    if (!AtCellEnd()) {
      faults_->push_back(
          TableFault(line_, column, "text after the closing quote of a quoted cell"));
      while (!AtCellEnd()) ++pos_;
    }
  }

  std::string_view text_;
  char delimiter_;
  std::vector<Fault>* faults_;
  size_t pos_ = 0;
  int line_ = 1;
};

// The header is the first record that is neither empty nor a note. A tab is the delimiter when
// the header read with tabs has more than one cell, else a semicolon when it has so read with
// semicolons, else a comma: each choice is tried as the whole text will be read with it.
char DetectDelimiter(std::string_view text) {
  for (const char delimiter : {'\t', ';'}) {
    std::vector<Fault> ignored;
    RecordReader reader(text, delimiter, &ignored);
    while (!reader.AtEnd()) {
      const TableRecord record = reader.Read();
      if (IsEmptyRecord(record) || IsNoteRecord(record)) continue;
      if (record.cells.size() > 1) return delimiter;
      break;
    }
  }
  return ',';
}

}  // namespace

TableText ReadTableText(std::string_view bytes) {
  TableText table;
  bytes = WithoutByteOrderMark(bytes);
  if (const int line = FirstInvalidLine(bytes)) {
    table.faults.push_back(
        TableFault(line, 0,
                   "the text is not UTF-8 (a spreadsheet's CSV in a Windows code page?): "
                   "save the table as CSV UTF-8"));
    return table;
  }
  table.delimiter = DetectDelimiter(bytes);
  RecordReader reader(bytes, table.delimiter, &table.faults);
  while (!reader.AtEnd()) table.records.push_back(reader.Read());
  return table;
}

bool IsEmptyRecord(const TableRecord& record) {
  for (const TableCell& cell : record.cells) {
    if (!cell.text.empty()) return false;
  }
  return true;
}

bool IsNoteRecord(const TableRecord& record) {
  return !record.cells.empty() && !record.cells[0].text.empty() &&
         record.cells[0].text.front() == '#';
}

}  // namespace talvorx
