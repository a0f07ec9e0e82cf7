// ItemReader reads the items of a database file held in memory, one after another: text items
// from the name files and number items from the probability file.
#ifndef TALVORX_DB_ITEM_READER_H_
#define TALVORX_DB_ITEM_READER_H_

#include <string>
#include <string_view>

namespace talvorx {

// Items and separators:
// - A line ends in CR LF, or in a CR or an LF alone; a last line may lack its line end.
// - Blanks are spaces and tab characters.
// - Text item: leading blanks are skipped. A quoted item runs to the next double quote, or to
//   the line end or the end of the text when there is none; then blanks are skipped and one
//   comma or line end is consumed. Any other item runs to the next comma or line end (which is
//   consumed) and loses its trailing blanks.
// - Number item: leading blanks are skipped; the item runs to the next blank, comma or line end;
//   then blanks are skipped and one comma or line end is consumed, so "1 , 2" is two items. The
//   value is the number at the start of the item, 0 when there is none.
// - An empty line is one item: the empty text, or the value 0. A line that ends with a comma
//   has one more item after the comma, also when the text ends right behind that comma.
// The text must hold the file's text only (see FileText); the reader never looks beyond it.
class ItemReader {
 public:
  // text must stay alive while the reader is in use.
  explicit ItemReader(std::string_view text) : text_(text) {}

  // True when the text holds no more characters: the next read has nothing to read.
  bool AtEnd() const { return pos_ >= text_.size() && !empty_item_pending_; }

  // Read one item. Both return false, and leave *item or *value alone, when the text had
  // already ended (input past the end of the file).
  bool ReadText(std::string* item);
  // The value in single precision, never infinite: values beyond the float range become the
  // largest finite float of their sign.
  bool ReadNumber(float* value) {
    return (!empty_item_pending_ && ReadPlainNumber(value)) || ReadAnyNumber(value, nullptr);
  }
  // The same, and sets *whole to whether the item is a number all through: not empty, and
  // nothing after the number.
  bool ReadNumber(float* value, bool* whole) {
    if (!empty_item_pending_ && ReadPlainNumber(value)) {
      *whole = true;
      return true;
    }
    return ReadAnyNumber(value, whole);
  }

  // The line, from 1, on which the item read last starts.
  int item_line() const { return item_line_; }
  // The characters of the number item read last, as they stand in the text (empty for an
  // empty item).
  std::string_view number_item() const { return number_item_; }

 private:
  // Reads the next number item when it is a plain number that starts with a digit and ends at a
  // separator, the common case, straight from the text; returns false and reads nothing
  // otherwise.
  bool ReadPlainNumber(float* value);
  // Reads the next number item whatever its form; sets *whole unless whole is null.
  bool ReadAnyNumber(float* value, bool* whole);
  // Notes where the item about to be read starts.
  void BeginItem();
  void SkipBlanks();
  // Consumes a line end at the current position, if there is one.
  void ConsumeLineEnd();
  // After an item: skips blanks and consumes one comma or line end.
  void ConsumeSeparator();
  // Adds the line end just consumed to the count of lines.
  void CountLine();
  // Consumes the comma at the current position; notes the empty item a comma at the very end
  // of the text stands for.
  void ConsumeComma();

  std::string_view text_;
  size_t pos_ = 0;
  // A comma was the last character of the text: one empty item is still to come.
  bool empty_item_pending_ = false;
  // Line ends consumed so far, and the start of the last item.
  int line_ = 1;
  int item_line_ = 0;
  std::string_view number_item_;
};

}  // namespace talvorx

#endif  // TALVORX_DB_ITEM_READER_H_
