/*
 * Checks how ReadTableText splits bytes into records and cells, which delimiter it picks, and
 * where it places its faults. Records and Faults flatten a TableText into strings, so that one
 * comparison covers the cells, their line numbers and their closed flags. Most tests are tables of
 * cases run through one loop, with the case's description printed on failure. The last test turns
 * to the two predicates that tell empty records and notes from the rest.
 */
#include "table/table_text.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorx {
namespace {

// The records as "LINE:[cell][cell]...", one record a line; a cell that starts on another line
// than its record is followed by "@LINE", a cell whose quote is never closed by "!".
std::string Records(const TableText& text) {
  std::string out;
  for (const TableRecord& record : text.records) {
    out += std::to_string(record.line) + ":";
    for (const TableCell& cell : record.cells) {
      out.append("[").append(cell.text).append("]");
      // A cell leaves its record's line only when a quoted cell before it held a line end, so the
      // mark appears just in those cases.
      if (cell.line != record.line) out.append("@").append(std::to_string(cell.line));
      if (!cell.closed) out.append("!");
    }
    out += "\n";
  }
  return out;
}

// The faults as "LINE:COLUMN message", one a line.
std::string Faults(const TableText& text) {
  // The column is printed even when it is 0, unlike in TableFaultLine, so a fault of a whole line
  // reads "3:0".
  std::string out;
  for (const Fault& fault : text.faults) {
    out += std::to_string(fault.line) + ":" + std::to_string(fault.column) + " " + fault.message +
           "\n";
  }
  return out;
}

struct TextCase {
  const char* what;
  std::string bytes;
  char delimiter;
  std::string records;
};

TEST(TableTextTest, RecordsCellsAndTheirLines) {
  const TextCase cases[] = {
      {"LF", "species,GLU,LAC\nE. coli,95,5\n", ',', "1:[species][GLU][LAC]\n2:[E. coli][95][5]\n"},
      {"CR LF is one line end", "species,GLU\r\nE. coli,95\r\n", ',',
       "1:[species][GLU]\n2:[E. coli][95]\n"},
      {"a CR alone", "species,GLU\rE. coli,95\r", ',', "1:[species][GLU]\n2:[E. coli][95]\n"},
      {"an empty line in CR LF", "species,GLU\r\n\r\nE. coli,95\r\n", ',',
       "1:[species][GLU]\n2:[]\n3:[E. coli][95]\n"},
      {"no line end at the end", "species,GLU\nE. coli,95", ',',
       "1:[species][GLU]\n2:[E. coli][95]\n"},
      {"a byte order mark", "\xEF\xBB\xBFspecies,GLU\n", ',', "1:[species][GLU]\n"},
      {"a quote inside an unquoted cell", "species,GL\"U\n", ',', "1:[species][GL\"U]\n"},
      {"a quoted cell with a delimiter, a quote and a CR LF",
       "species,\"GLU, \"\"gas\"\"\r\nat 37\",LAC\r\nE. coli,95,5\r\n", ',',
       "1:[species][GLU, \"gas\"\r\nat 37][LAC]@2\n3:[E. coli][95][5]\n"},
      {"blanks around a quoted cell", "species,  \"GLU\"  ,LAC\n", ',', "1:[species][GLU][LAC]\n"},
      {"an empty quoted cell", "species,\"\",LAC\n", ',', "1:[species][][LAC]\n"},
  };
  for (const TextCase& c : cases) {
    const TableText text = ReadTableText(c.bytes);
    EXPECT_EQ(text.delimiter, c.delimiter) << c.what;
    EXPECT_EQ(Records(text), c.records) << c.what;
    EXPECT_EQ(Faults(text), "") << c.what;
  }
}

// Tabs are tried first, then semicolons, and a comma is what remains when neither splits the
// header. Read with tabs, the quoted "GLU, tab, LAC" header is a single cell followed by stray
// text; that trial's fault is thrown away and the comma wins. In the case with notes, the first
// line would split at its tab, but notes and empty records are passed over until species;GLU
// decides.
TEST(TableTextTest, TheHeaderChoosesTheDelimiter) {
  const TextCase cases[] = {
      {"a tab between two cells", "species\tGLU\nE. coli\t95\n", '\t',
       "1:[species][GLU]\n2:[E. coli][95]\n"},
      {"a semicolon between two cells", "species;GLU\nE. coli;95,5\n", ';',
       "1:[species][GLU]\n2:[E. coli][95,5]\n"},
      {"a tab before semicolons and commas", "species\tGLU;LAC,GAS\n", '\t',
       "1:[species][GLU;LAC,GAS]\n"},
      {"a semicolon before commas", "species;GLU,LAC\n", ';', "1:[species][GLU,LAC]\n"},
      {"commas only", "species,GLU\n", ',', "1:[species][GLU]\n"},
      {"a tab inside quotes is no delimiter", "\"GLU\tLAC\",species\n", ',',
       "1:[GLU\tLAC][species]\n"},
      {"notes and empty lines come before the header", "# sources\tpages\n\n\t\nspecies;GLU\n", ';',
       "1:[# sources\tpages]\n2:[]\n3:[]\n4:[species][GLU]\n"},
      {"a header of one cell: the rows do not decide", "species\nE. coli\t95\n", ',',
       "1:[species]\n2:[E. coli\t95]\n"},
  };
  for (const TextCase& c : cases) {
    const TableText text = ReadTableText(c.bytes);
    EXPECT_EQ(text.delimiter, c.delimiter) << c.what;
    EXPECT_EQ(Records(text), c.records) << c.what;
  }
}

// In a table of tabs a tab is not skipped as a blank before a cell, so the tabs inside the quotes
// go only when the finished text is trimmed. Blanks between words are left as they are.
TEST(TableTextTest, EveryCellIsTrimmedOfSpacesAndTabsQuotedOrNot) {
  const TextCase cases[] = {
      {"commas", "species,GLU,LAC\n  E. coli , 95\t,\t 5 \t\n", ',',
       "1:[species][GLU][LAC]\n2:[E. coli][95][5]\n"},
      {"commas, quoted", "species,GLU\n\" E. coli \",\"\t95\t\"\n", ',',
       "1:[species][GLU]\n2:[E. coli][95]\n"},
      {"semicolons", " species ;GLU \n\tE. coli\t; 95\t\n", ';',
       "1:[species][GLU]\n2:[E. coli][95]\n"},
      {"tabs", " species \t GLU \n", '\t', "1:[species][GLU]\n"},
      {"tabs, quoted", "\"\tspecies \"\t\" \tGLU\t\"\n", '\t', "1:[species][GLU]\n"},
      {"blanks inside stay", "Escherichia  coli , G L U\n", ',', "1:[Escherichia  coli][G L U]\n"},
      {"a cell of blanks is empty", "species,   ,\" \"\n", ',', "1:[species][][]\n"},
  };
  for (const TextCase& c : cases) {
    const TableText text = ReadTableText(c.bytes);
    EXPECT_EQ(text.delimiter, c.delimiter) << c.what;
    EXPECT_EQ(Records(text), c.records) << c.what;
  }
}

TEST(TableTextTest, FaultsAreNamedAtTheirLineAndCell) {
  const struct {
    const char* what;
    std::string bytes;
    std::string faults;
    std::string records;
  } cases[] = {
      {"a quote never closed", "species,GLU\nE. coli,\"95\n",
       "2:2 the quoted cell is never closed\n", "1:[species][GLU]\n2:[E. coli][95\n]!\n"},
      {"text after the closing quote", "species,GLU\r\nE. coli,\"9\r\n5\" %,5\r\n",
       "3:2 text after the closing quote of a quoted cell\n",
       "1:[species][GLU]\n2:[E. coli][9\r\n5][5]@3\n"},
      {"not UTF-8 on a line after CR LF", "species,GLU\r\nE. coli,95\r\nS. \xE9nterica,5\r\n",
       "3:0 the text is not UTF-8 (a spreadsheet's CSV in a Windows code page?): save the table as "
       "CSV UTF-8\n",
       ""},
      {"not UTF-8 on the first line", "\xFF",
       "1:0 the text is not UTF-8 (a spreadsheet's CSV in a "
       "Windows code page?): save the table as CSV UTF-8\n",
       ""},
  };
  for (const auto& c : cases) {
    const TableText text = ReadTableText(c.bytes);
    EXPECT_EQ(Faults(text), c.faults) << c.what;
    EXPECT_EQ(Records(text), c.records) << c.what;
  }
}

// Only the first cell can make a note, after trimming, so " # pages" is one and "x,# pages" is
// not. The record ",#" is neither: its first cell is empty, but its second is not.
TEST(TableTextTest, EmptyAndNoteRecords) {
  const struct {
    std::string bytes;
    bool empty;
    bool note;
  } cases[] = {
      {"\n", true, false},          {",,\n", true, false},       {" , \"\" \n", true, false},
      {"# sources\n", false, true}, {" # pages\n", false, true}, {"x,# pages\n", false, false},
      {",#\n", false, false},       {"species\n", false, false},
  };
  for (const auto& c : cases) {
    const TableText text = ReadTableText(c.bytes);
    // Both checks below index the first record, so the test must end here if there is none.
    // PrintToString shows the line ends and quotes of the input in escaped form.
    ASSERT_EQ(text.records.size(), 1u) << testing::PrintToString(c.bytes);
    EXPECT_EQ(IsEmptyRecord(text.records[0]), c.empty) << testing::PrintToString(c.bytes);
    EXPECT_EQ(IsNoteRecord(text.records[0]), c.note) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace talvorx
