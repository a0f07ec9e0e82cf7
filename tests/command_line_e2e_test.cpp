// The command line of the real programs: usage and version, identify in its three formats
// against the dialogue's own report for the same results, bad isolate lines, and check.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "db/file_lookup.h"
#include "run/run_end.h"
#include "tests/scripted_run.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

// Runs the two real programs as child processes and compares their exit status, standard output
// and standard error with expected text. RunWith starts a program on given arguments, input and
// folder; Lines and FirstLine then cut its output up for the checks. Where a run has to share or
// redirect a stream in a way RunWith does not offer, the test goes through a shell command and
// decodes the wait status. The largest test takes the interactive dialogue as its reference:
// DialogueReport, RankedTable, MemberTexts and VerdictLineOf turn dialogue and json output into
// the text that report, csv and json must agree with. Input files are made in a TestFolder or
// taken from the source tree, so the tests share constants but no changing state.
const std::string kDataFolder = std::string(TALVORX_SOURCE_DIR) + "/data";

// The folder becomes the program's current folder, which is why the catalogue tests find it marked
// "(the current folder)". With the default, --row 1 finds its three files without a path.
Outcome RunWith(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& input = "", const std::string& folder = kDataFolder) {
  ScriptedOptions options;
  options.program = program;
  options.arguments = arguments;
  options.folder = folder;
  return RunScripted(input, options);
}

// Splits at LF and drops one CR before it, so LF and CR LF text give the same lines. Empty lines
// stay, and a final line end adds no entry: "a\r\n\r\nb\n" gives "a", "", "b". Empty text gives no
// lines, so callers check the size before they index.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Without a line end, find gives npos and the whole text is returned. An empty stream gives "",
// which is what the tables below expect of a stream that stays silent.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(CommandLine, HelpVersionAndUsageErrors) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string first_out;  // the first line on standard output
    std::string first_err;  // the first line on standard error
  };
  // Each row expects text on one stream and "" on the other, so a message that moves from standard
  // error to standard output fails both comparisons. Usage errors are 64; the one missing isolate
  // file is 2, as its command line was understood.
  const Case cases[] = {
      {{"--help"}, 0, "usage: talvorx2                  the interactive program", ""},
      {{"-h"}, 0, "usage: talvorx2                  the interactive program", ""},
      {{"--version"}, 0, "talvorx2 1.0.0", ""},
      {{"--verbose"}, 64, "", "talvorx2: unknown option --verbose"},
      {{"classify"}, 64, "", "talvorx2: unknown command classify"},
      {{"--version", "x"}, 64, "", "talvorx2: unexpected argument x"},
      {{"identify"}, 64, "", "talvorx2: identify needs either --row N or --files ORG TES DAT"},
      {{"identify", "--row"}, 64, "", "talvorx2: --row needs an argument"},
      {{"identify", "--row", "22"},
       64,
       "",
       "talvorx2: --row takes a catalogue row from 1 to 21, not 22"},
      {{"identify", "--row", "1x"},
       64,
       "",
       "talvorx2: --row takes a catalogue row from 1 to 21, not 1x"},
      {{"identify", "--files", "a", "b"}, 64, "", "talvorx2: --files needs three file names"},
      {{"identify", "--row", "1", "--files", "a", "b", "c"},
       64,
       "",
       "talvorx2: --row and --files exclude each other: give one of them"},
      {{"identify", "--row", "1", "--format", "xml"},
       64,
       "",
       "talvorx2: --format takes report, csv, tsv or json, not xml"},
      // Every isolate file is opened before anything is written.
      {{"identify", "--row", "1", "a", "b"}, 2, "", "talvorx2: File not found: a"},
      {{"check", "--row", "1", "--format", "csv"},
       64,
       "",
       "talvorx2: --format is not an option of check"},
      {{"check", "--row", "1", "isolates"}, 64, "", "talvorx2: unexpected argument isolates"},
      {{"check", "--row", "1", "--row", "2"}, 64, "", "talvorx2: --row given twice"},
      {{"identify", "--row", "1", "--format", "csv", "--format", "json"},
       64,
       "",
       "talvorx2: --format given twice"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith(TALVORX2_PROGRAM, c.arguments);
    // front() needs at least one argument, so a row without arguments cannot be put in this table.
    SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(FirstLine(run.out), c.first_out);
    EXPECT_EQ(FirstLine(run.err), c.first_err);
    // The line break in front of "usage:" makes sure that the message has a line of its own above
    // it. The check is left out for status 2, where the command line was understood.
    if (c.status == 64) {
      // One line, then the usage.
      EXPECT_NE(run.err.find("\nusage: talvorx2 "), std::string::npos) << run.err;
    }
  }
  // Compares the whole output, not just the first line, and shows that the other program gives its
  // own name.
  EXPECT_EQ(RunWith(TALVORX_PROGRAM, {"--version"}).out, "talvorx 1.0.0\n");
}

// --help ends with the exit statuses and the folders; the usage after an error stays short.
TEST(CommandLine, HelpListsTheExitStatusesAndTheFolders) {
  const Outcome help = RunWith(TALVORX2_PROGRAM, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("\nExit status:\n  0   success;"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("\n  64  the command line is not understood\n"), std::string::npos);
  // CatalogueFolders() is called in the test's own process, whose current folder need not be the
  // child's. So the first folder is spelt out from kDataFolder and just the last one is taken from
  // the list.
  const std::string folders = "\nCatalogue files are looked for in these folders, in order:\n  " +
                              kDataFolder + " (the current folder)\n  " +
                              CatalogueFolders().back().string() + "\n";
  // Compares the tail of the help. The min keeps the start position from wrapping below zero: when
  // the help is shorter than the expected tail the position is 0, and the comparison fails with
  // both texts shown.
  EXPECT_EQ(help.out.substr(help.out.size() - std::min(help.out.size(), folders.size())), folders);
  // After an error the usage is printed without the table of exit statuses, so the message is not
  // pushed away by a long help text.
  const Outcome wrong = RunWith(TALVORX2_PROGRAM, {"identify"});
  EXPECT_EQ(wrong.status, 64);
  EXPECT_EQ(wrong.err.find("Exit status"), std::string::npos);
  EXPECT_NE(wrong.err.find("usage: talvorx2"), std::string::npos);
}

// Every status either program can end with has its line under "Exit status:" in --help.
TEST(CommandLine, HelpExplainsEveryExitStatus) {
  const Outcome help = RunWith(TALVORX2_PROGRAM, {"--help"});
  ASSERT_EQ(help.status, 0);
  const size_t begin = help.out.find("\nExit status:\n");
  ASSERT_NE(begin, std::string::npos) << help.out;
  // The section runs up to the first empty line. The search starts one past begin so that the line
  // break that opens the match is not taken as half of an empty line. If no empty line follows,
  // the length becomes huge and substr stops at the end of the text.
  const std::string section = help.out.substr(begin, help.out.find("\n\n", begin + 1) - begin);
  // This list is kept by hand: a status added to ExitStatus is not tested here until it is added
  // to the array as well.
  const ExitStatus statuses[] = {ExitStatus::kSuccess,        ExitStatus::kFailure,
                                 ExitStatus::kDatabaseFile,   ExitStatus::kInternalError,
                                 ExitStatus::kHardcopyFailed, ExitStatus::kSummaryLost,
                                 ExitStatus::kUsage};
  for (const ExitStatus status : statuses) {
    const std::string number = std::to_string(ToInt(status));
    // The number is padded to four columns after two blanks, so 0 is looked for as "0" and three
    // blanks, 64 as "64" and two. The padding also keeps a one-digit status such as 6 from being
    // found in the line of 64.
    EXPECT_NE(section.find("\n  " + number + std::string(4 - number.size(), ' ')),
              std::string::npos)
        << number << " in\n"
        << section;
  }
  // Status 5 belongs to one command and means that its files do exist, so its wording is pinned
  // and not just its number.
  EXPECT_NE(section.find("\n  5   import: the files were written; the summary could not be\n"),
            std::string::npos)
      << section;
}

// Output that cannot be written fails every command, not only identify.
TEST(CommandLine, OutputThatCannotBeWrittenFailsEveryCommand) {
  // /dev/full accepts an open but fails writes for want of space. It has to be the child's
  // standard output itself, so the shell sets it up instead of RunWith.
  const std::string program = TALVORX2_PROGRAM;
  const std::string data = std::string(TALVORX_SOURCE_DIR) + "/data";
  for (const std::string arguments : {"--help", "--version", "check --row 1"}) {
    // The single quotes keep a folder or program path with blanks as one word. The arguments stay
    // outside quotes so that the shell splits "check --row 1" into three.
    const std::string command =
        "cd '" + data + "' && '" + program + "' " + arguments + " >/dev/full 2>/dev/null";
    // system returns a wait status, not an exit code. WEXITSTATUS has a meaning only after
    // WIFEXITED has held, which is why that check is an ASSERT.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << arguments;
    EXPECT_EQ(WEXITSTATUS(status), 1) << arguments;
  }
}

// Isolates of row 1 (18 tests), from a typical E. coli to profiles with many candidates and
// tests not done.
const char* const kIsolates[] = {
    "++-+--+-+-+----+-+", "+-+-+-+-+-+-+-+-+-", "000000000000000000",
    "++++++++++++++++++", "0-0+00+0-00+0-0000", "--+-++-++0+-+0+-00",
};

// The dialogue on row 1 with the vertical form and the evaluation; the report's lines from the
// heading to the another-isolate question, the pause left out as the command line leaves it.
std::string DialogueReport(const std::string& program, const std::string& results) {
  // The keys answer the dialogue's questions in their order, so a question added, dropped or moved
  // shifts the keys after it. The strain typed here does not matter to the result: the part cut
  // out below starts after it, and the caller writes its own STRAIN line.
  const Outcome run = RunWith(program, {}, "xnn1\nnyyS\n" + results + "\nkn");
  EXPECT_EQ(run.status, 0) << run.err;
  const size_t start = run.out.find("   **COMPUTER DIAGNOSIS**");
  // The two line breaks in the pattern are cut off with the question. A further line break before
  // them stays in the report, which lets the caller append the verdict line straight after it.
  const size_t end = run.out.find("\n\n*ANOTHER ISOLATE IDENTIFICATION*");
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns a string.
  EXPECT_TRUE(start != std::string::npos && end != std::string::npos) << run.out;
  std::string report = run.out.substr(start, end - start);
  // The pattern starts with the line break that ends the line before the pause. Erasing from one
  // past it turns "A", pause, "B" into "A\nB" instead of joining the two lines.
  const std::string pause = "\nHit any key to continue ...\n\n";
  const size_t pause_at = report.find(pause);
  EXPECT_NE(pause_at, std::string::npos) << report;
  // The pause and its empty line give way to the one line break before them.
  if (pause_at != std::string::npos) report.erase(pause_at + 1, pause.size() - 1);
  return report;
}

// Gives identify the same isolates that the dialogue gets one by one, with strains S1, S2 and so
// on in the order of kIsolates; the agreement test counts on that numbering. The first line has a
// comma like an isolate but starts with "#", so it must give no record. Lines end in CR LF to have
// that form read too.
std::string IsolateFile() {
  std::string text = "# strain,results\r\n";
  for (size_t k = 0; k < std::size(kIsolates); ++k) {
    text += 'S';
    text += std::to_string(k + 1);
    text += ',';
    text += kIsolates[k];
    text += "\r\n";
  }
  return text;
}

// The ranked table of a report: name, score text and perfect score text of each line.
struct TableLine {
  // The name without the blanks that pad it to the score column.
  std::string species;
  // Five characters as shown, such as "0.990"; kept as text because csv has to repeat them
  // exactly.
  std::string score;
  // The rest of the line with its blanks, such as " 1 ", which strtod reads as 1. It stays empty
  // when the table has no such column.
  std::string perfect;
};

std::vector<TableLine> RankedTable(const std::string& report, bool with_perfect) {
  std::vector<TableLine> table;
  const std::vector<std::string> lines = Lines(report);
  for (size_t k = 1; k < lines.size() && !lines[k].empty(); ++k) {
    std::string line = lines[k];
    // The score starts at column 39 where a perfect score follows and at 49 where none does. In
    // the first layout "Positive" is followed by 31 blanks, 8 + 31 = 39, and then its score.
    const size_t column = with_perfect ? 39 : 49;
    // A long name moves the score to the next line.
    if (line.size() <= column) line += lines[++k].substr(line.size());
    TableLine entry;
    // Looks backwards from the last character before the score column, so blanks inside a name
    // stay and the padding goes. If the whole field were blank, npos + 1 is 0 and the name is
    // empty.
    entry.species = line.substr(0, line.find_last_not_of(' ', column - 1) + 1);
    entry.score = line.substr(column, 5);
    // Past the five characters of the score and the 15 blanks between the two columns.
    if (with_perfect) entry.perfect = line.substr(column + 5 + 15);
    table.push_back(entry);
  }
  return table;
}

// The number texts of a json record's members named key, in order, as written: the shortest
// digits that a number parsed from them and written again need not keep.
std::vector<std::string> MemberTexts(const std::string& record, const std::string& key) {
  std::vector<std::string> texts;
  const std::string member = "\"" + key + "\":";
  for (size_t at = record.find(member); at != std::string::npos; at = record.find(member, at)) {
    // Moving past the key before the next search is what makes the loop advance; otherwise find
    // would return the same place again.
    at += member.size();
    texts.push_back(record.substr(at, record.find_first_of(",}", at) - at));
  }
  return texts;
}

// The verdict line of identify's report, from the json record of the same isolate at the
// default thresholds.
std::string VerdictLineOf(const std::string& record) {
  // The order matters: without results there is no score to quote, and an atypical isolate is
  // explained by its typicality whatever its score. In the remaining two cases the first
  // exact_score is that of the best candidate, as candidates are written in rank order. The limits
  // 0.999 and 0.001 are fixed text here, so the function does not fit runs with --accept or
  // --atypical. at(0) throws if the number is missing, which fails the test.
  const std::string verdict = nlohmann::json::parse(record)["verdict"];
  if (verdict == "no results") return "Verdict: no results";
  if (verdict == "atypical") {
    return "Verdict: atypical (typicality " + MemberTexts(record, "typicality").at(0) +
           ", below 0.001)";
  }
  return "Verdict: " + verdict + " (score " + MemberTexts(record, "exact_score").at(0) +
         (verdict == "identified" ? ", at least 0.999)" : ", below 0.999)");
}

// The parameter is the path of the program to run, so the one test body covers both programs.
class IdentifyAgreesWithTheDialogue : public ::testing::TestWithParam<const char*> {};

// Takes the dialogue's output for each isolate as the truth and walks report, csv and json beside
// it. The report is compared as a whole at the end; csv and json are compared candidate by
// candidate against the table parsed from the dialogue.
TEST_P(IdentifyAgreesWithTheDialogue, InEveryFormat) {
  const std::string program = GetParam();
  // Decides between the two layouts: talvorx2 shows a perfect score, while talvorx has to leave it
  // empty in csv and null in json.
  const bool current = program == TALVORX2_PROGRAM;
  const Outcome report = RunWith(program, {"identify", "--row", "1"}, IsolateFile());
  const Outcome csv =
      RunWith(program, {"identify", "--row", "1", "--format", "csv"}, IsolateFile());
  // This run names standard input as "-" while the other two leave it out; agreement between them
  // shows that both spellings read the same input.
  const Outcome json =
      RunWith(program, {"identify", "--row", "1", "--format", "json", "-"}, IsolateFile());
  ASSERT_EQ(report.status, 0) << report.err;
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(json.status, 0) << json.err;
  const std::vector<std::string> csv_lines = Lines(csv.out);
  ASSERT_FALSE(csv_lines.empty());
  EXPECT_EQ(csv_lines[0],
            "strain,rank,species,identification_score,perfect_score,typicality,verdict,"
            "exact_score");
  // Lines has removed the CR, so the header's length is also the position where its CR LF must
  // begin.
  EXPECT_EQ(csv.out.find("\r\n"), csv_lines[0].size()) << "RFC 4180 ends lines in CR LF";
  const std::vector<std::string> json_lines = Lines(json.out);
  // One record per isolate also shows that the "#" line at the top of the input gave none.
  ASSERT_EQ(json_lines.size(), std::size(kIsolates));

  std::string expected_report;
  // Row 0 is the header. The counter runs on across isolates, because their csv rows follow one
  // another, and must end at the number of lines so that no row is left unexplained.
  size_t csv_row = 1;
  for (size_t k = 0; k < std::size(kIsolates); ++k) {
    SCOPED_TRACE(kIsolates[k]);
    const std::string strain = "S" + std::to_string(k + 1);
    const std::string dialogue = DialogueReport(program, kIsolates[k]);
    // The dialogue's report, then the verdict and the numbers the json record decides it by.
    expected_report += (k > 0 ? "\n" : "") + ("STRAIN: " + strain + "\n") + dialogue +
                       VerdictLineOf(json_lines[k]) + "\n";
    const std::vector<std::string> exact_scores = MemberTexts(json_lines[k], "exact_score");

    const std::vector<TableLine> table = RankedTable(dialogue, current);
    const nlohmann::json object = nlohmann::json::parse(json_lines[k]);
    EXPECT_EQ(object["strain"], strain);
    // An ASSERT, because the loop below indexes the candidates by the table's ranks.
    ASSERT_EQ(object["candidates"].size(), table.size());
    for (size_t rank = 1; rank <= table.size(); ++rank) {
      const TableLine& line = table[rank - 1];
      // The first four fields with their closing comma, such as S1,1,Name,0.990, with the name
      // quoted if it holds a comma. What follows this prefix starts with the perfect score, which
      // the checks below rely on.
      const std::string expected_csv =
          strain + "," + std::to_string(rank) + "," +
          (line.species.find(',') != std::string::npos ? "\"" + line.species + "\""
                                                       : line.species) +
          "," + line.score + ",";
      ASSERT_LT(csv_row, csv_lines.size());
      const std::string& csv_line = csv_lines[csv_row++];
      EXPECT_EQ(csv_line.substr(0, expected_csv.size()), expected_csv);
      // The score as stored ends the row, as the json record writes it.
      ASSERT_EQ(exact_scores.size(), table.size());
      // The exact score is the last field and a plain number, so the last comma of the row always
      // stands right before it.
      EXPECT_EQ(csv_line.substr(csv_line.rfind(',') + 1), exact_scores[rank - 1]);
      // Three decimals are off by at most half of the last one. For example, 0.9899759 is shown as
      // 0.990, a difference of 0.0000241.
      EXPECT_NEAR(std::strtod(exact_scores[rank - 1].c_str(), nullptr),
                  std::strtod(line.score.c_str(), nullptr), 0.0005)
          << "within the rounding of " << line.score;
      const nlohmann::json& candidate = object["candidates"][rank - 1];
      EXPECT_EQ(candidate["rank"], rank);
      EXPECT_EQ(candidate["species"], line.species);
      // Exact equality of doubles holds because json stores the rounded score: "0.990" and the
      // json number name the same decimal and parse to the same double.
      EXPECT_EQ(candidate["identification_score"], std::strtod(line.score.c_str(), nullptr));
      if (current) {
        const double perfect = std::strtod(line.perfect.c_str(), nullptr);
        // strtod stops at the comma after the perfect score, so the rest of the row does no harm.
        EXPECT_EQ(std::strtod(csv_line.substr(expected_csv.size()).c_str(), nullptr), perfect);
        // Looks through the rest of the row, not just one field: a number in scientific notation
        // there may have a small e but no capital one.
        EXPECT_EQ(csv_line.substr(expected_csv.size()).find('E'), std::string::npos);
        EXPECT_EQ(candidate["perfect_score"], perfect);
      } else {
        // A comma directly after the prefix means that the perfect score field is there but empty,
        // so the later columns keep their places.
        EXPECT_EQ(csv_line.substr(expected_csv.size(), 1), ",");
        EXPECT_TRUE(candidate["perfect_score"].is_null());
      }
    }
    // An isolate without any result has no candidates but still takes one csv row, with rank 0 and
    // the species and score fields empty: S3,0,,,, and then typicality and verdict. Skipping the
    // rest is necessary, as the search below for the section heading has no bound of its own.
    if (table.empty()) {
      EXPECT_EQ(csv_lines[csv_row++], strain + ",0,,,," +
                                          MemberTexts(json_lines[k], "typicality").at(0) + "," +
                                          object["verdict"].get<std::string>() + ",");
      continue;
    }
    // Sections D and E: each json entry is one line of the report, in order.
    std::string sections;
    // Rebuilds a report line from the json entry: four characters of the test's name, four blanks,
    // five characters of the number, four blanks, the result. to_string writes six decimals, so
    // the first five characters cut the number instead of rounding it, as 0.987654 to "0.987".
    for (const nlohmann::json& entry : object["against"]) {
      sections += entry["test"].get<std::string>().substr(0, 4) + "    " +
                  std::to_string(entry["fraction"].get<double>()).substr(0, 5) + "    " +
                  entry["usual_result"].get<std::string>() + "\n";
    }
    // For the separating tests both sides are brought to a common form, the species and then "test
    // difference result;" for each entry, on one line per species. The headings and blanks of the
    // report then need no imitation.
    for (const nlohmann::json& other : object["separating"]) {
      sections += other["species"].get<std::string>() + ":";
      for (const nlohmann::json& entry : other["tests"]) {
        sections += entry["test"].get<std::string>().substr(0, 4) + " " +
                    std::to_string(entry["difference"].get<double>()).substr(0, 5) + " " +
                    entry["usual_result"].get<std::string>() + ";";
      }
      sections += "\n";
    }
    std::string shown;
    const std::vector<std::string> lines = Lines(dialogue);
    size_t at = 0;
    while (lines[at].rfind("*ISOLATE TEST RESULTS AGAINST ", 0) != 0) ++at;
    // Reads up to the empty line that ends the section. NONE is dropped because json says the same
    // with an empty array, which adds nothing to sections.
    for (++at; at < lines.size() && !lines[at].empty(); ++at) {
      if (lines[at] != "          NONE") shown += lines[at] + "\n";
    }
    // One block for each candidate after the best, in rank order, so the species is taken from the
    // table rather than from the heading.
    for (size_t other = 1; other < table.size(); ++other) {
      ++at;  // the empty line
      // A heading may run over several lines and ends at the line whose last character is "*". Its
      // text is collected just to find that end.
      std::string heading = lines[at++];
      while (heading.back() != '*') heading += lines[at++];
      shown += table[other].species + ":";
      for (; at < lines.size() && !lines[at].empty(); ++at) {
        if (lines[at] == "          NONE") continue;
        // Columns follow from the layout: the name at 0 to 3, the difference at 4 + 4 = 8 for five
        // characters, the result at 8 + 5 + 4 = 17.
        shown += lines[at].substr(0, 4) + " " + lines[at].substr(8, 5) + " " +
                 lines[at].substr(17, 1) + ";";
      }
      shown += "\n";
    }
    EXPECT_EQ(sections, shown);
  }
  EXPECT_EQ(report.out, expected_report);
  EXPECT_EQ(csv_row, csv_lines.size());
}

INSTANTIATE_TEST_SUITE_P(BothEditions, IdentifyAgreesWithTheDialogue,
                         ::testing::Values(TALVORX2_PROGRAM, TALVORX_PROGRAM));

// Bad lines between good ones: the run goes on past them, names each with file and line number on
// standard error, and ends with status 1 although the good isolates were written.
TEST(Identify, BadIsolateLinesAreNamedAndSkipped) {
  // The text opens with a UTF-8 byte order mark, which must not become part of the first strain.
  // The empty line and the indented comment are skipped without a message, and the last line has
  // blanks between its results that do not count as results.
  const std::string isolates =
      "\xEF\xBB\xBFgood one,++-+--+-+-+----+-+\n"
      "no comma at all\n"
      "bad,++-+--+-+-+----+-x\n"
      "short,++-\n"
      "long,++-+--+-+-+----+-++\n"
      "\n"
      "   # a comment\r\n"
      "a,b, c ,+ + - + - - + - + - + - - - - + - +\r\n";
  TestFolder folder;
  const std::string file = folder.Write("isolates.txt", isolates);
  const Outcome run =
      RunWith(TALVORX2_PROGRAM, {"identify", "--row", "1", "--format", "csv", file});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, file + ":2: no comma between strain and results\n" + file +
                         ":3: \"x\" is not a result (+, - or 0)\n" + file +
                         ":4: 3 results for 18 tests\n" + file + ":5: 19 results for 18 tests\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 11), "good one,1,");
  // Split at the last comma; the strain keeps its own commas.
  EXPECT_EQ(lines.back().substr(0, 9), "\"a,b, c\",");
  // The last line of the output may be a candidate of lower rank, so this looks for the row of
  // rank 1 on its own.
  EXPECT_NE(run.out.find("\r\n\"a,b, c\",1,"), std::string::npos) << run.out;
}

// The catalogue's rows with their state, the folders after them; in the data folder row 1 is
// installed there.
TEST(CommandLine, CatalogueSaysWhichRowsAreInstalledAndWhereItLooks) {
  TestFolder folder;
  // Row 19 gets one of its three files, so its state must name the other two. The file holds two
  // names, yet the row is expected to show 12: the counts in the table do not come from the files
  // found.
  folder.Write("CRPORG.dat", "A\r\nB\r\n");
  for (const char* name : {"CLNORG.dat", "CLNTES.dat", "CLNDAT.dat"}) {
    std::filesystem::copy_file(kDataFolder + "/" + name, folder.path() / name);
  }
  for (const char* program : {TALVORX2_PROGRAM, TALVORX_PROGRAM}) {
    const Outcome run = RunWith(program, {"catalogue"}, "", folder.path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // 22 is the heading and 21 rows, 2 the empty line and the sentence after it, followed by one
    // line per folder. The fixed indices 24 and 25 below fit a list of two folders.
    ASSERT_EQ(lines.size(), 22u + 2u + CatalogueFolders().size()) << run.out;
    EXPECT_EQ(lines[0], "row  answers  organism    tests       probabilities    S    T  state");
    EXPECT_EQ(lines[1],
              "  1  1        CLNORG.dat  CLNTES.dat  CLNDAT.dat      42   18  installed in " +
                  folder.path().string());
    EXPECT_EQ(lines[18],
              " 18  7 3 1    CRAORG.dat  CRATES.dat  CRADAT.dat      23   18  missing CRAORG.dat "
              "CRATES.dat CRADAT.dat");
    EXPECT_EQ(lines[19],
              " 19  7 3 2    CRPORG.dat  CRPTES.dat  CRPDAT.dat      12   12  missing "
              "CRPTES.dat CRPDAT.dat");
    EXPECT_EQ(lines[22], "");
    EXPECT_EQ(lines[23], "The files are looked for in these folders, in this order:");
    EXPECT_EQ(lines[24], "  " + folder.path().string() + " (the current folder)");
    EXPECT_EQ(lines[25], "  " + CatalogueFolders().back().string());
  }
}

// Every byte of text a terminal shows as it stands: no C0 but the line end, no DEL, no C1.
void ExpectNoControlCharacter(const std::string& text) {
  // CR counts as a control character here, so the function suits output that ends its lines in LF
  // and would fail on csv. A C1 control is looked for as its UTF-8 pair, 0xC2 and a byte from 0x80
  // to 0x9F. A byte in that range after another lead byte is part of an ordinary character and
  // passes, as does 0xC2 0xA0, the no-break space.
  for (size_t k = 0; k < text.size(); ++k) {
    // Plain char may be signed, and then 0xC2 would be negative and match none of the comparisons.
    const unsigned char byte = static_cast<unsigned char>(text[k]);
    const bool c1 = byte == 0xC2 && k + 1 < text.size() &&
                    static_cast<unsigned char>(text[k + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[k + 1]) < 0xA0;
    EXPECT_FALSE((byte < 0x20 && byte != '\n') || byte == 0x7F || c1)
        << "byte " << k << " of " << testing::PrintToString(text);
  }
}

// A folder's name with an OSC 52 clipboard write and a C1 CSI in it, and the same as the
// terminal is to see it.
const std::string kControlledName =
    "lab\x1B]52;c;aGk=\x07 \xC2\x9B"
    "2J";
// One "?" for each control character, not for each byte: the two bytes 0xC2 0x9B become a single
// "?". The printable rest of the sequence stays, as it does nothing without its escape.
const std::string kShownName = "lab?]52;c;aGk=? ?2J";

// The catalogue and --help name the folders they look in; their names reach the terminal with
// their control characters as "?".
TEST(CommandLine, CatalogueAndHelpShowNoControlCharacterOfAFolder) {
  TestFolder base;
  const std::filesystem::path folder = base.path() / kControlledName;
  std::filesystem::create_directory(folder);
  // With the files of row 1 in it the folder is named twice by the catalogue, in the row's state
  // and in the list of folders, and both places are checked.
  for (const char* name : {"CLNORG.dat", "CLNTES.dat", "CLNDAT.dat"}) {
    std::filesystem::copy_file(kDataFolder + "/" + name, folder / name);
  }
  // Just the last part of the path is replaced, which presumes that the folder made by TestFolder
  // has no control character in its own name.
  const std::string shown = base.path().string() + "/" + kShownName;
  const Outcome catalogue = RunWith(TALVORX2_PROGRAM, {"catalogue"}, "", folder.string());
  EXPECT_EQ(catalogue.status, 0) << catalogue.err;
  ExpectNoControlCharacter(catalogue.out);
  const std::vector<std::string> lines = Lines(catalogue.out);
  ASSERT_EQ(lines.size(), 22u + 2u + CatalogueFolders().size()) << catalogue.out;
  EXPECT_EQ(lines[1],
            "  1  1        CLNORG.dat  CLNTES.dat  CLNDAT.dat      42   18  installed in " + shown);
  EXPECT_EQ(lines[24], "  " + shown + " (the current folder)");
  const Outcome help = RunWith(TALVORX2_PROGRAM, {"--help"}, "", folder.string());
  EXPECT_EQ(help.status, 0);
  ExpectNoControlCharacter(help.out);
  EXPECT_NE(help.out.find("\n  " + shown + " (the current folder)\n"), std::string::npos)
      << help.out;
}

// identify's messages name files and quote what the user typed: the terminal sees no control
// character of theirs.
TEST(Identify, MessagesShowNoControlCharacterOfAFileOrAnArgument) {
  TestFolder folder;
  // The file exists under the raw name; shown_isolates is the path as messages must print it. The
  // one line in it serves twice, as an isolate line without a comma and, in the last case, as a
  // table of values that are no numbers.
  const std::string isolates = folder.Write(kControlledName, "no comma\n");
  const std::string shown_isolates = folder.File(kShownName);
  // An empty species file, so that the refusal comes from reading a file that was found. The names
  // ending in x are never written and give "File not found".
  folder.Write(kControlledName + "e", "");
  folder.Write("tes", "T1\r\n");
  folder.Write("dat", "5\r\n");
  // The first two cases run in the data folder and pass a path; the others run in the test folder
  // and pass bare names, which the messages repeat as given.
  const struct {
    std::vector<std::string> arguments;
    std::string folder;
    int status;
    std::string err;
  } cases[] = {
      {{"--row", "1", isolates},
       kDataFolder,
       1,
       shown_isolates + ":1: no comma between strain and results\n"},
      {{"--row", "1", isolates + "x"},
       kDataFolder,
       2,
       "talvorx2: File not found: " + shown_isolates + "x\n"},
      {{"--files", kControlledName + "x", "tes", "dat"},
       folder.path().string(),
       2,
       "talvorx2: File not found: " + kShownName + "x\n"},
      {{"--files", kControlledName + "e", "tes", "dat", "--format", "json"},
       folder.path().string(),
       2,
       "talvorx2: " + kShownName + "e: no names, or more than 16777216\n"},
      {{"--files", "tes", "tes", kControlledName},
       folder.path().string(),
       2,
       "talvorx2: " + kShownName + ":1: error: \"no\" is not a number (species 1, test 1)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"identify"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome run = RunWith(TALVORX2_PROGRAM, arguments, "", c.folder);
    EXPECT_EQ(run.status, c.status) << c.err;
    EXPECT_EQ(run.err, c.err);
  }
  // Here the control characters come from an option's value and not from a file name, so the usage
  // error has to replace them too.
  const Outcome usage =
      RunWith(TALVORX2_PROGRAM, {"identify", "--row", "1", "--format", kControlledName});
  EXPECT_EQ(usage.status, 64);
  EXPECT_EQ(FirstLine(usage.err),
            "talvorx2: --format takes report, csv, tsv or json, not " + kShownName);
}

// The four verdicts on row 1, and the thresholds taken from the options.
TEST(Identify, EveryIsolateGetsAVerdict) {
  const std::string isolates =
      "mirabilis,-++++++--++++-+---\n"   // a textbook Proteus mirabilis
      "klebsiella,--++-+-+----++++++\n"  // K. pneumoniae and K. variicola tie
      "nonsense,++++++++++++++++++\n"    // no species explains it
      "nothing,000000000000000000\n"     // no test done
      "coli,++-----+-0+---++0+\n";       // a typical E. coli at 0.990
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> verdicts;  // of the five isolates
  };
  // The same five isolates under three settings. The E. coli scores 0.9899759, below the default
  // 0.999 but above 0.98, so --accept alone turns it into identified. No typicality lies below 0,
  // so with --atypical=0 the nonsense profile is judged by its score instead and ends as low
  // discrimination. An isolate without results stays so under any of them.
  const Case cases[] = {
      {{}, {"identified", "low discrimination", "atypical", "no results", "low discrimination"}},
      {{"--accept", "0.98"},
       {"identified", "low discrimination", "atypical", "no results", "identified"}},
      {{"--atypical=0"},
       {"identified", "low discrimination", "low discrimination", "no results",
        "low discrimination"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"identify", "--row", "1", "--format", "json"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Outcome run = RunWith(TALVORX2_PROGRAM, arguments, isolates);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), c.verdicts.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      const nlohmann::json record = nlohmann::json::parse(lines[k]);
      EXPECT_EQ(record["verdict"], c.verdicts[k]) << lines[k];
    }
    const nlohmann::json first = nlohmann::json::parse(lines[0]);
    // empty() is tested first, since options[0] does not exist in the first case. Equality is
    // exact because the option and the literal are the same decimal.
    EXPECT_EQ(first["thresholds"]["accept"],
              c.options.empty() || c.options[0] != "--accept" ? 0.999 : 0.98);
    EXPECT_EQ(first["thresholds"]["atypical"],
              c.options == std::vector<std::string>{"--atypical=0"} ? 0.0 : 0.001);
    EXPECT_EQ(first["program"], "talvorx2 1.0.0");
    EXPECT_EQ(first["database"]["row"], 1);
  }
  // The two options have opposite open ends: --accept allows 1 but not 0, --atypical allows 0 but
  // not 1. Each is tried with the end it excludes.
  const Outcome bad = RunWith(TALVORX2_PROGRAM, {"identify", "--row", "1", "--accept", "0"});
  EXPECT_EQ(bad.status, 64);
  EXPECT_EQ(FirstLine(bad.err), "talvorx2: --accept takes a score above 0 and at most 1, not 0");
  const Outcome bad_atypical =
      RunWith(TALVORX2_PROGRAM, {"identify", "--row", "1", "--atypical", "1"});
  EXPECT_EQ(bad_atypical.status, 64);
  EXPECT_EQ(FirstLine(bad_atypical.err),
            "talvorx2: --atypical takes a typicality from 0 to below 1, not 1");
}

// Two isolates of row 1 whose best match, Pantoea agglomerans, both show 0.999: the score as
// stored, which every format now gives, tells why one is identified and the other is not.
TEST(Identify, TheSameShownScoreIsToldApartByTheStoredScore) {
  const std::string isolates = "id,+-++--+--0---++-++\nlow,-+++-++---+-0+++-+\n";
  const Outcome csv = RunWith(TALVORX2_PROGRAM, {"identify", "--row=1", "--format=csv"}, isolates);
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> rows = Lines(csv.out);
  // The header and one row per isolate, so neither isolate has a second candidate listed.
  ASSERT_EQ(rows.size(), 3u) << csv.out;
  // 0.999016 and 0.9989978 both round to 0.999, but just the first reaches the default threshold
  // of 0.999. The whole row is compared to pin the digits of each number.
  EXPECT_EQ(rows[1],
            "id,1,Pantoea agglomerans,0.999,0.9999663,0.0027573529411764747,identified,"
            "0.999016");
  EXPECT_EQ(rows[2],
            "low,1,Pantoea agglomerans,0.999,0.9999383,0.0034722222222222246,"
            "low discrimination,0.9989978");

  const Outcome json =
      RunWith(TALVORX2_PROGRAM, {"identify", "--row=1", "--format=json"}, isolates);
  ASSERT_EQ(json.status, 0) << json.err;
  const std::vector<std::string> records = Lines(json.out);
  ASSERT_EQ(records.size(), 2u) << json.out;
  // Comparing text and not parsed numbers makes sure that the digits are written as in csv, and
  // that the record holds one such member.
  EXPECT_EQ(MemberTexts(records[0], "exact_score"), std::vector<std::string>{"0.999016"});
  EXPECT_EQ(MemberTexts(records[1], "exact_score"), std::vector<std::string>{"0.9989978"});
  // The stored score reads back as the single-precision value itself.
  EXPECT_GE(nlohmann::json::parse(records[0])["candidates"][0]["exact_score"].get<float>(), 0.999f);

  const Outcome report = RunWith(TALVORX2_PROGRAM, {"identify", "--row=1"}, isolates);
  ASSERT_EQ(report.status, 0) << report.err;
  std::vector<std::string> verdicts;
  for (const std::string& line : Lines(report.out)) {
    // rfind with position 0 can match at the start alone, so this means "begins with".
    if (line.rfind("Verdict: ", 0) == 0) verdicts.push_back(line);
  }
  EXPECT_EQ(verdicts, (std::vector<std::string>{
                          "Verdict: identified (score 0.999016, at least 0.999)",
                          "Verdict: low discrimination (score 0.9989978, below 0.999)"}));
}

// The thresholds in every form a record writes a number in; the report's verdict line gives them
// in their shortest digits. A number too small to be held is refused, saying so.
TEST(Identify, ThresholdsInScientificNotation) {
  const std::string isolates = "coli,++-----+-0+---++0+\nnonsense,++++++++++++++++++\n";
  // One option takes its value as a separate argument and the other after "=", and both are in
  // scientific notation. The verdict lines must give them back as 0.98 and 0.1.
  const Outcome report =
      RunWith(TALVORX2_PROGRAM, {"identify", "--row", "1", "--accept", "9.8e-1", "--atypical=1e-1"},
              isolates);
  ASSERT_EQ(report.status, 0) << report.err;
  std::vector<std::string> verdicts;
  for (const std::string& line : Lines(report.out)) {
    if (line.rfind("Verdict: ", 0) == 0) verdicts.push_back(line);
  }
  EXPECT_EQ(verdicts, (std::vector<std::string>{
                          "Verdict: identified (score 0.9899759, at least 0.98)",
                          "Verdict: atypical (typicality 1.0515357919502393e-10, below 0.1)"}));
  // A report ends with its verdict line; an empty line parts it from the next.
  EXPECT_NE(report.out.find("\nVerdict: identified (score 0.9899759, at least 0.98)\n\nSTRAIN: "
                            "nonsense\n"),
            std::string::npos)
      << report.out;

  // 3.4e-900 is far below the smallest double and reads as 0. A typed 0 is a valid --atypical, so
  // the program must tell the two apart instead of quietly switching the limit off.
  const Outcome tiny =
      RunWith(TALVORX2_PROGRAM, {"identify", "--row", "1", "--atypical", "3.4e-900"}, isolates);
  EXPECT_EQ(tiny.status, 64);
  EXPECT_EQ(FirstLine(tiny.err),
            "talvorx2: --atypical takes a typicality from 0 to below 1, in decimal or scientific "
            "notation, not 3.4e-900, which reads as 0");
  EXPECT_EQ(tiny.out, "");
}

// The digest sha256sum prints for the file at path.
std::string Sha256sum(const std::string& path) {
  const std::string command = "sha256sum '" + path + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  char digest[65] = {};
  const size_t read = pipe != nullptr ? std::fread(digest, 1, 64, pipe) : 0;
  if (pipe != nullptr) pclose(pipe);
  // Built from the count read, so a short read gives a short string and not one padded with zero
  // bytes.
  return std::string(digest, read);
}

// Every json record says which program and which files, by their digests, it came from.
TEST(Identify, JsonRecordsNameTheirProgramAndDatabase) {
  const std::string own = std::string(TALVORX_SOURCE_DIR) + "/examples/own";
  struct Case {
    const char* program;
    std::vector<std::string> database;
    std::string folder;
    std::vector<std::string> files;  // as sha256sum is to read them
    std::string isolates;
  };
  // One case names its database by catalogue row, the other by three files relative to its folder.
  // The files for sha256sum are full paths, because that command runs in the test's current folder
  // and not in the program's.
  const Case cases[] = {
      {TALVORX2_PROGRAM,
       {"--row", "1"},
       kDataFolder,
       {kDataFolder + "/CLNORG.dat", kDataFolder + "/CLNTES.dat", kDataFolder + "/CLNDAT.dat"},
       "x,++-----+-0+---++0+\ny,000000000000000000\n"},
      {TALVORX_PROGRAM,
       {"--files", "STPORG.dat", "STPTES.dat", "STPDAT.dat"},
       own,
       {own + "/STPORG.dat", own + "/STPTES.dat", own + "/STPDAT.dat"},
       "x,---0-++---\ny,0000000000\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"identify", "--format=json"};
    arguments.insert(arguments.end(), c.database.begin(), c.database.end());
    const Outcome run = RunWith(c.program, arguments, c.isolates, c.folder);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.err;
    for (const std::string& line : lines) {
      const nlohmann::json record = nlohmann::json::parse(line);
      const nlohmann::json& database = record["database"];
      if (c.database[0] == "--row") {
        EXPECT_EQ(database["row"], 1);
        // A record names its database in one way: a row number, or else the file names as they
        // were typed.
        EXPECT_FALSE(database.contains("files"));
      } else {
        EXPECT_EQ(database["files"], nlohmann::json({"STPORG.dat", "STPTES.dat", "STPDAT.dat"}));
      }
      ASSERT_EQ(database["sha256"].size(), 3u);
      // The digests stand in the order species, tests, data, the same as in files.
      for (size_t k = 0; k < 3; ++k) EXPECT_EQ(database["sha256"][k], Sha256sum(c.files[k]));
    }
    // Wrapping one side in std::string compares the characters of the paths; two const char* would
    // compare addresses.
    EXPECT_EQ(nlohmann::json::parse(lines[0])["program"],
              std::string(c.program == std::string(TALVORX2_PROGRAM) ? "talvorx2" : "talvorx") +
                  " 1.0.0");
  }
}

// Several threads give the same bytes as one, messages included, in every format; a failed
// write stops them all.
TEST(Identify, JobsChangeNothingOfTheOutput) {
  std::string isolates;
  const char* const results[] = {"++-+--+-+-+----+-+", "000000000000000000", "++++++++++++++++++",
                                 "0-0+00+0-00+0-0000", "--+-++-++0+-+0+-00"};
  // The five profiles repeat in turn. A bad line follows k = 0, 701, 1402, 2103 and 2804, so
  // messages fall in widely separated places of the input.
  for (int k = 0; k < 3000; ++k) {
    isolates += 'S';
    isolates += std::to_string(k);
    isolates += ',';
    isolates += results[k % 5];
    isolates += '\n';
    if (k % 701 == 0) isolates += "bad line\n";
  }
  TestFolder folder;
  const std::string file = folder.Write("isolates", isolates);
  for (const char* format : {"report", "csv", "tsv", "json"}) {
    const Outcome one =
        RunWith(TALVORX2_PROGRAM, {"identify", "--row", "1", "--format", format, file});
    EXPECT_EQ(one.status, 1) << format;
    // Lines are counted over the whole file: k = 0 to 701 gives 702 isolate lines, the first bad
    // line makes 703, and so the second bad line is number 704.
    EXPECT_NE(one.err.find(":704: no comma"), std::string::npos) << one.err;
    for (const char* jobs : {"2", "5"}) {
      const Outcome many = RunWith(
          TALVORX2_PROGRAM, {"identify", "--row", "1", "--format", format, "--jobs", jobs, file});
      EXPECT_EQ(many.status, one.status) << format << " " << jobs;
      // EXPECT_TRUE on the comparison keeps a failure short; EXPECT_EQ would print both outputs of
      // some 3000 isolates.
      EXPECT_TRUE(many.out == one.out) << format << " --jobs " << jobs;
      EXPECT_EQ(many.err, one.err) << format << " --jobs " << jobs;
    }
  }
  // Here the write fails while several threads are at work. The run must still come to an end,
  // with status 1, instead of waiting for a thread.
  const std::string command = "cd '" + kDataFolder + "' && '" + TALVORX2_PROGRAM +
                              "' identify --row 1 --jobs 4 '" + file + "' >/dev/full 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// Several isolate files are one input, each named in its own messages; csv has one header.
TEST(Identify, SeveralIsolateFilesAreReadInOrderAsOneInput) {
  TestFolder folder;
  // This file ends its lines in CR alone, the second in CR LF and standard input in LF, and all
  // three forms must be read. Its second line gives the singular "1 result".
  const std::string first = folder.Write("first", "one,++-+--+-+-+----+-+\rbad,+\r");
  const std::string second = folder.Write("second", "two,++-+--+-+-+----+-+\r\n");
  // "-" puts standard input between the two files. Line numbers start again with each input, so
  // its bad line is reported as "-:2".
  const Outcome run =
      RunWith(TALVORX2_PROGRAM, {"identify", "--row=1", "--format=csv", first, "-", second},
              "three,++-+--+-+-+----+-+\nx\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            first + ":2: 1 result for 18 tests\n-:2: no comma between strain and results\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 6), "strain");
  std::vector<std::string> strains;
  for (const std::string& line : lines) {
    // ",1," picks the row of rank 1 of each isolate; the header has no such text. The strains must
    // come in the order of the arguments: one, three, two.
    if (line.find(",1,") != std::string::npos) strains.push_back(line.substr(0, line.find(',')));
  }
  EXPECT_EQ(strains, (std::vector<std::string>{"one", "three", "two"}));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind("strain,", 0) == 0; }),
            1);
  // A file that cannot be opened stops the run before anything is written.
  const Outcome missing =
      RunWith(TALVORX2_PROGRAM, {"identify", "--row", "1", first, "absent"}, "");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "talvorx2: File not found: absent\n");
}

// Input that cannot be read is a failure, not an end; output that cannot be written stops the
// reading at once.
TEST(Identify, UnreadableInputAndUnwritableOutputFail) {
  const std::string program = TALVORX2_PROGRAM;
  const std::string data = std::string(TALVORX_SOURCE_DIR) + "/data";
  // The shell can open the folder "." for reading, but a read from it fails. The program must
  // report that failure and not take it for an empty input, which would end with status 0.
  const std::string folder_input =
      "cd '" + data + "' && '" + program + "' identify --row 1 < . > /dev/null 2>/dev/null";
  int status = std::system(folder_input.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // The same with --jobs, so that the failure is seen to reach the exit status when threads share
  // the work.
  const std::string folder_input_jobs = "cd '" + data + "' && '" + program +
                                        "' identify --row 1 --jobs 3 < . > /dev/null 2>/dev/null";
  status = std::system(folder_input_jobs.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);

  TestFolder folder;
  std::string isolates;
  // 200000 lines of 26 bytes are 5200000 bytes, far more than a program needs to read before its
  // first failed write shows.
  for (int k = 0; k < 200000; ++k) isolates += "strain,++-+--+-+-+----+-+\n";
  const std::string file = folder.Write("isolates", isolates);
  const std::string report = folder.File("report");
  // The program and then cat share standard input: cat counts what the program left unread.
  const std::string command = "cd '" + data + "' && { '" + program +
                              "' identify --row 1 --format csv >/dev/full 2>/dev/null; echo $? "
                              "> '" +
                              report + "'; cat | wc -c >> '" + report + "'; } < '" + file + "'";
  status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  std::ifstream in(report);
  // If the shell wrote no report, both values keep their -1 and both checks below fail.
  int exit_status = -1;
  long left = -1;
  in >> exit_status >> left;
  EXPECT_EQ(exit_status, 1);
  // More than 2600000 bytes must be left for cat. A program that read its input to the end before
  // it noticed the failed write would leave 0.
  EXPECT_GT(left, static_cast<long>(isolates.size()) / 2);
}

TEST(Identify, DatabaseFailuresEndWithStatusTwo) {
  TestFolder folder;
  folder.Write("org", "A\r\nB\r\n");
  folder.Write("tes", "T1\r\nT2\r\n");
  // The 12 is a number but out of range, in the second line's first column: species 2, test 1.
  folder.Write("dat", "5,5\r\n12,5\r\n");
  folder.Write("short", "5,5,5\r\n");
  // A valid table, so in the case that uses it the failure comes from the isolate file named after
  // it and not from the database.
  folder.Write("good", "5,5\r\n1,9\r\n");
  folder.Write("typo", "5,9..5\r\n1,9O\r\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {{"--files", "org", "tes", "missing"}, "talvorx2: File not found: missing\n"},
      {{"--files", "org", "tes", "dat"},
       "talvorx2: dat:2: error: value 12 leaves a logarithm undefined: values lie above 0 and "
       "below 10 (species 2, test 1)\n"},
      {{"--files", "org", "tes", "short"},
       "talvorx2: short:1: error: 3 values for 2 species x 2 tests, 1 missing\n"},
      {{"--files", "org", "tes", "good", "missing"}, "talvorx2: File not found: missing\n"},
      // Read as 9 by the counts; refused as check names it.
      {{"--files", "org", "tes", "typo"},
       "talvorx2: typo:1: error: \"9..5\" is not a number (species 1, test 2)\n"},
      {{"--row", "19"},
       "talvorx2: File not found: CRPORG.dat (looked in " + folder.path().string() + ", " +
           CatalogueFolders().back().string() + ")\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"identify"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome run = RunWith(TALVORX2_PROGRAM, arguments, "x,++\n", folder.path().string());
    EXPECT_EQ(run.status, 2) << c.err;
    EXPECT_EQ(run.err, c.err);
    // Nothing may be written, not even a heading: the database is refused before the isolate on
    // standard input is reported.
    EXPECT_EQ(run.out, "");
  }
  // The earlier edition refuses what is not a number too, but tests no values.
  const Outcome typo = RunWith(TALVORX_PROGRAM, {"identify", "--files", "org", "tes", "typo"},
                               "x,++\n", folder.path().string());
  EXPECT_EQ(typo.status, 2);
  EXPECT_EQ(typo.err, "talvorx: typo:1: error: \"9..5\" is not a number (species 1, test 2)\n");
  // The value 12 that talvorx2 refuses passes here, and the run reports the isolate with status 0.
  const Outcome earlier = RunWith(TALVORX_PROGRAM, {"identify", "--files", "org", "tes", "dat"},
                                  "x,++\n", folder.path().string());
  EXPECT_EQ(earlier.status, 0) << earlier.err;
  EXPECT_EQ(FirstLine(earlier.out), "STRAIN: x");
}

// 2 species x 100 tests at the ends of the scale, every result "+": the sum of the relative
// likelihoods underflows, and the perfect match still shows 1.
TEST(Identify, APerfectMatchOfManyTestsShowsAPerfectScoreOfOne) {
  TestFolder folder;
  std::string tests, values;
  for (int j = 1; j <= 100; ++j) tests += "Test " + std::to_string(j) + "\r\n";
  // Gives the first species 9.99 for each test and the second 0.01. A comma follows each value but
  // the 100th, which ends the line, so each species takes one line.
  for (const char* value : {"9.99", "0.01"}) {
    for (int j = 1; j <= 100; ++j) values += std::string(value) + (j < 100 ? "," : "\r\n");
  }
  folder.Write("org", "Positive\r\nNegative\r\n");
  folder.Write("tes", tests);
  folder.Write("dat", values);
  const Outcome csv =
      RunWith(TALVORX2_PROGRAM, {"identify", "--files", "org", "tes", "dat", "--format", "csv"},
              "P," + std::string(100, '+') + "\n", folder.path().string());
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(Lines(csv.out).at(1), "P,1,Positive,1.000,1,1,identified,1");
  const Outcome report = RunWith(TALVORX2_PROGRAM, {"identify", "--files", "org", "tes", "dat"},
                                 "P," + std::string(100, '+') + "\n", folder.path().string());
  EXPECT_EQ(Lines(report.out).at(2),
            "Positive" + std::string(31, ' ') + "1.000" + std::string(15, ' ') + " 1 ");
}

TEST(Identify, OwnDatabaseOfTheExamplesFolder) {
  const std::string folder = std::string(TALVORX_SOURCE_DIR) + "/examples/own";
  const std::vector<std::string> files = {"--files", "STPORG.dat", "STPTES.dat", "STPDAT.dat"};
  for (const char* program : {TALVORX2_PROGRAM, TALVORX_PROGRAM}) {
    // The same three file arguments go to check and then to identify, so the database that is
    // found good is the one the isolate is identified with.
    std::vector<std::string> check = {"check"};
    check.insert(check.end(), files.begin(), files.end());
    const Outcome checked = RunWith(program, check, "", folder);
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;

    // A coagulase-negative, urease- and phosphatase-positive isolate.
    std::vector<std::string> identify = {"identify"};
    identify.insert(identify.end(), files.begin(), files.end());
    identify.insert(identify.end(), {"--format", "csv"});
    const Outcome identified = RunWith(program, identify, "S1,---0-++---\n", folder);
    EXPECT_EQ(identified.status, 0) << identified.err;
    const std::vector<std::string> rows = Lines(identified.out);
    ASSERT_GE(rows.size(), 2u) << identified.out;
    // A prefix match that stops after the species: the two programs differ in the later columns.
    EXPECT_EQ(rows[1].rfind("S1,1,Staphylococcus epidermidis,", 0), 0u) << identified.out;
  }
}

// Strains and names with quotes, backslashes, control characters and bytes that are not UTF-8
// stay valid JSON, RFC 4180 and tsv fields; csv and tsv show no control character, and a csv or
// tsv field a spreadsheet would run as a formula is kept as text.
TEST(Identify, AwkwardNamesAreEscaped) {
  TestFolder folder;
  // The first species tests quoting and the second control characters. The literal is split before
  // "B" because a hex escape takes every hex digit after it, and "\x07B" would be one character.
  folder.Write("org",
               "Quote \"q\" back\\slash\r\n\x1B]52;c;aGk=\x07"
               "B\r\n");
  folder.Write("tes", "T1\r\n");
  folder.Write("dat", "9\r\n1\r\n");
  const std::string isolates = "s\"1\x01\xFF,+\n";
  // Ends with --format, so each copy made of it below needs just the name of the format added.
  const std::vector<std::string> files = {"identify", "--files", "org", "tes", "dat", "--format"};
  std::vector<std::string> json = files;
  json.push_back("json");
  const Outcome as_json = RunWith(TALVORX2_PROGRAM, json, isolates, folder.path().string());
  EXPECT_EQ(as_json.status, 0) << as_json.err;
  const nlohmann::json object = nlohmann::json::parse(FirstLine(as_json.out));
  // The control character 0x01 is escaped and reads back as itself. The byte 0xFF is not valid
  // UTF-8 and cannot be kept in json, so U+FFFD, the bytes EF BF BD, stands in its place.
  EXPECT_EQ(object["strain"], "s\"1\x01\xEF\xBF\xBD");
  EXPECT_EQ(object["candidates"][0]["species"], "Quote \"q\" back\\slash");
  // DEL and the C1 controls are escaped as the others are, and read back as themselves.
  const Outcome controls =
      RunWith(TALVORX2_PROGRAM, json, "c\x7F\xC2\x85\xC2\x9F\xC2\xA0,+\n", folder.path().string());
  EXPECT_EQ(controls.status, 0) << controls.err;
  // Looks at the raw text, as parsing would hide the escapes. U+00A0 at the end is no control
  // character and stays as its two bytes.
  EXPECT_EQ(controls.out.rfind("{\"strain\":\"c\\u007f\\u0085\\u009f\xC2\xA0\",", 0), 0u)
      << controls.out;
  EXPECT_EQ(nlohmann::json::parse(FirstLine(controls.out))["strain"],
            "c\x7F\xC2\x85\xC2\x9F\xC2\xA0");
  std::vector<std::string> csv = files;
  csv.push_back("csv");
  const Outcome as_csv = RunWith(TALVORX2_PROGRAM, csv, isolates, folder.path().string());
  // In csv the control character becomes "?" instead of an escape, quotes inside the field are
  // doubled and the field is quoted. A backslash has no meaning in csv and stays single.
  EXPECT_NE(as_csv.out.find("\"s\"\"1?\xEF\xBF\xBD\",1,\"Quote \"\"q\"\" back\\slash\","),
            std::string::npos)
      << as_csv.out;

  // The strains begin with =, @, - and a tab. The result is "-", which makes the second species,
  // the one with control characters in its name, the best match.
  const std::string formulas = "=HYPERLINK(\"x\"),-\n@SUM(A1),-\n-1,-\n\ttab\tin,-\n";
  const Outcome guarded = RunWith(TALVORX2_PROGRAM, csv, formulas, folder.path().string());
  EXPECT_EQ(guarded.status, 0) << guarded.err;
  const std::vector<std::string> rows = Lines(guarded.out);
  // The header and two candidates for each of four strains, so the strains begin at rows 1, 3, 5
  // and 7.
  ASSERT_EQ(rows.size(), 9u) << guarded.out;
  // The apostrophe put before "=" makes a spreadsheet take the field as text. It comes inside the
  // quotes that the field needs for its own quotes.
  EXPECT_EQ(rows[1],
            "\"'=HYPERLINK(\"\"x\"\")\",1,?]52;c;aGk=?B,0.900,0.9,1,low discrimination,0.9");
  EXPECT_EQ(rows[3].substr(0, 12), "'@SUM(A1),1,");
  EXPECT_EQ(rows[5].substr(0, 6), "'-1,1,");
  // The strain loses its leading blanks first.
  EXPECT_EQ(rows[7].substr(0, 9), "tab?in,1,");

  std::vector<std::string> tsv = files;
  tsv.push_back("tsv");
  const Outcome as_tsv = RunWith(TALVORX2_PROGRAM, tsv, formulas, folder.path().string());
  EXPECT_EQ(as_tsv.status, 0) << as_tsv.err;
  // The inner find gives the end of the first line and the outer one the end of the second, so the
  // header and the first row are compared. Both end in LF alone, and the quotes in the strain are
  // neither doubled nor enclosed as in csv.
  EXPECT_EQ(as_tsv.out.substr(0, as_tsv.out.find('\n', as_tsv.out.find('\n') + 1) + 1),
            "strain\trank\tspecies\tidentification_score\tperfect_score\ttypicality\tverdict\t"
            "exact_score\n"
            "'=HYPERLINK(\"x\")\t1\t?]52;c;aGk=?B\t0.900\t0.9\t1\tlow discrimination\t0.9\n");
  // A tab inside a strain becomes a blank in tsv, where csv shows "?".
  EXPECT_NE(as_tsv.out.find("\ntab in\t1\t"), std::string::npos) << as_tsv.out;
}

// json escapes C1 and DEL as it escapes C0: a record shows the terminal no control character
// and still reads back to the very strain and names.
TEST(Identify, JsonRecordsEscapeEveryControlCharacter) {
  TestFolder folder;
  // The literal is split after \x9B because the "2" that follows is a hex digit and would be read
  // as part of the escape.
  folder.Write("org",
               "CSI \xC2\x9B"
               "2J\r\nB\r\n");
  folder.Write("tes", "T1\r\n");
  folder.Write("dat", "9\r\n1\r\n");
  const Outcome run =
      RunWith(TALVORX2_PROGRAM, {"identify", "--files", "org", "tes", "dat", "--format", "json"},
              "DEL\x7F NEL\xC2\x85,+\n", folder.path().string());
  EXPECT_EQ(run.status, 0) << run.err;
  // Checks the raw output, while the parsed values below must still hold the control characters:
  // together they show that these are escaped and not dropped or replaced.
  ExpectNoControlCharacter(run.out);
  EXPECT_NE(run.out.find("{\"strain\":\"DEL\\u007f NEL\\u0085\","), std::string::npos) << run.out;
  const nlohmann::json object = nlohmann::json::parse(FirstLine(run.out));
  EXPECT_EQ(object["strain"], "DEL\x7F NEL\xC2\x85");
  EXPECT_EQ(object["candidates"][0]["species"],
            "CSI \xC2\x9B"
            "2J");
}

}  // namespace
}  // namespace talvorx
