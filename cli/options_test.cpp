/*
 * Calls ParseCommandLine and UsageText with fixed arguments and compares what they return; the
 * file names are mere strings, and nothing is opened. Most tests walk a table of cases, some that
 * must be understood, with the settings they give, and some that must be refused. A refusal is
 * compared as a whole message, so a change of wording in the parser has to be made here too. The
 * later tests also hold the usage text against the format names and the default codes, because
 * parts of it are written by hand.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "table/cell_value.h"

namespace talvorx {
namespace {

TEST(OptionsTest, UnderstoodLinesGiveTheirCommandAndSettings) {
  struct Case {
    std::vector<std::string> args;
    Command command;
    int row;
    // files[0] alone is compared, which is enough to tell whether --files was read.
    std::string first_file;
    OutputFormat format;
    std::vector<std::string> isolates;
  };
  // Between them the cases cover options before and after the operand, "-" as an operand, and the
  // empty line, which must give the dialogue with all defaults.
  const Case cases[] = {
      {{}, Command::kDialogue, 0, "", OutputFormat::kReport, {}},
      {{"-h"}, Command::kHelp, 0, "", OutputFormat::kReport, {}},
      {{"--version"}, Command::kVersion, 0, "", OutputFormat::kReport, {}},
      {{"identify", "--row", "21"}, Command::kIdentify, 21, "", OutputFormat::kReport, {}},
      {{"identify", "in.txt", "--format", "json", "--row", "1"},
       Command::kIdentify,
       1,
       "",
       OutputFormat::kJson,
       {"in.txt"}},
      {{"identify", "--files", "o", "t", "d", "--format", "csv", "-"},
       Command::kIdentify,
       0,
       "o",
       OutputFormat::kCsv,
       {"-"}},
      // Options take their argument after "=" too; several isolate files are read in order.
      {{"identify", "--row=3", "--format=csv", "a.txt", "-", "b.txt"},
       Command::kIdentify,
       3,
       "",
       OutputFormat::kCsv,
       {"a.txt", "-", "b.txt"}},
      {{"check", "--files", "ORG.TXT", "TES.TXT", "DAT.TXT"},
       Command::kCheck,
       0,
       "ORG.TXT",
       OutputFormat::kReport,
       {}},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    // Names the failing case by its last argument. The empty list has no last element, so back()
    // must not be called on it.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
    // An EXPECT and not an ASSERT, so one failing case does not hide those after it.
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.command_line.command, c.command);
    EXPECT_EQ(parsed.command_line.row, c.row);
    EXPECT_EQ(parsed.command_line.files[0], c.first_file);
    EXPECT_EQ(parsed.command_line.format, c.format);
    EXPECT_EQ(parsed.command_line.isolates, c.isolates);
  }
}

TEST(OptionsTest, MisusedOptionsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Some cases pin which of two faults is reported. "--files=o" is refused for its form before its
  // arguments are counted, and in "--row=" the value is empty, so the message ends after "not ".
  const Case cases[] = {
      {{"identify", "--row", "1", "--files", "o", "t", "d"},
       "--row and --files exclude each other: give one of them"},
      {{"import", "t.csv", "--row", "1", "--out", "A"},
       "--out and --row exclude each other: give one of them"},
      {{"import", "t.csv"}, "import needs either --out PREFIX or --row N"},
      {{"identify", "--files=o", "t", "d"}, "--files takes its three file names apart"},
      {{"identify", "--row="}, "--row takes a catalogue row from 1 to 21, not "},
      {{"identify", "--row=1", "--row=2"}, "--row given twice"},
      {{"check", "--row=1", "x"}, "unexpected argument x"},
      {{"identify", "--colour=red", "--row=1"}, "unknown option --colour"},
      {{"identify", "--row=1", "--format", "xml"},
       "--format takes report, csv, tsv or json, not xml"},
      {{"identify", "--row=1", "--format=CSV"}, "--format takes report, csv, tsv or json, not CSV"},
      {{"export", "--row=1", "--format", "json"}, "--format takes csv or tsv, not json"},
      {{"export", "--row=1", "--format=report"}, "--format takes csv or tsv, not report"},
      {{"tabulate"}, "tabulate needs STRAINS"},
      {{"tabulate", "s.csv", "t.csv"}, "unexpected argument t.csv"},
      {{"tabulate", "s.csv", "--format=json"}, "--format takes csv or tsv, not json"},
      {{"tabulate", "s.csv", "--row=1"}, "--row is not an option of tabulate"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args.back();
  }
}

// The thresholds are read in every form a record writes a typicality in, scientific notation
// included; what is refused says the range, and a number too small to be held says the form.
TEST(OptionsTest, ThresholdsInPlainOrScientificNotation) {
  const struct {
    const char* option;
    const char* value;
    // Both thresholds are given for each case, so it shows as well that setting one leaves the
    // other at its default, 0.999 or 0.001.
    double accept;
    double atypical;
  } taken[] = {
      {"--accept", "0.98", 0.98, 0.001},
      {"--accept", "1", 1.0, 0.001},
      {"--accept", "1e-9", 1e-9, 0.001},
      {"--accept", "9.99E-01", 0.999, 0.001},
      {"--atypical", "1e-1", 0.999, 0.1},
      {"--atypical", "5.2e-05", 0.999, 5.2e-05},
      {"--atypical", "0", 0.999, 0.0},
      {"--atypical", "0e-900", 0.999, 0.0},
      // Below the doubles' normal range, as a typicality may be written, but not 0.
      {"--atypical", "2.0e-310", 0.999, 2.0e-310},
  };
  // The doubles are compared exactly, not within a tolerance: "9.99E-01" has to give the very same
  // double as the literal 0.999.
  for (const auto& c : taken) {
    const ParsedCommandLine parsed =
        ParseCommandLine({"identify", "--row=1", std::string(c.option) + "=" + c.value});
    // These values are attached with "=", while the refused ones below stand as arguments of their
    // own, so both ways into TakeOption are used.
    EXPECT_EQ(parsed.error, "") << c.value;
    EXPECT_EQ(parsed.command_line.thresholds.accept, c.accept) << c.value;
    EXPECT_EQ(parsed.command_line.thresholds.atypical, c.atypical) << c.value;
  }
  // Three kinds of refusal meet here: text that is not wholly a number, a number outside the
  // range, and one above 0 that a double cannot hold. "2e-324" is of the last kind: it lies below
  // half the smallest positive double, about 4.9e-324, and so rounds to 0.
  const struct {
    const char* option;
    const char* value;
    const char* error;
  } refused[] = {
      {"--accept", "0", "--accept takes a score above 0 and at most 1, not 0"},
      {"--accept", "1.5e0", "--accept takes a score above 0 and at most 1, not 1.5e0"},
      {"--accept", "1e400", "--accept takes a score above 0 and at most 1, not 1e400"},
      {"--accept", "-1e-900", "--accept takes a score above 0 and at most 1, not -1e-900"},
      {"--accept", " 0.9", "--accept takes a score above 0 and at most 1, not  0.9"},
      {"--accept", "0.9 ", "--accept takes a score above 0 and at most 1, not 0.9 "},
      {"--accept", "0.9x", "--accept takes a score above 0 and at most 1, not 0.9x"},
      {"--accept", "1e", "--accept takes a score above 0 and at most 1, not 1e"},
      {"--accept", "nan", "--accept takes a score above 0 and at most 1, not nan"},
      {"--accept", "inf", "--accept takes a score above 0 and at most 1, not inf"},
      {"--accept", "0x1p-3", "--accept takes a score above 0 and at most 1, not 0x1p-3"},
      {"--accept", "", "--accept takes a score above 0 and at most 1, not "},
      {"--accept", "3.4e-900",
       "--accept takes a score above 0 and at most 1, in decimal or scientific notation, not "
       "3.4e-900, which reads as 0"},
      {"--atypical", "1", "--atypical takes a typicality from 0 to below 1, not 1"},
      {"--atypical", "-1e-3", "--atypical takes a typicality from 0 to below 1, not -1e-3"},
      {"--atypical", "+1e-3", "--atypical takes a typicality from 0 to below 1, not +1e-3"},
      {"--atypical", "-inf", "--atypical takes a typicality from 0 to below 1, not -inf"},
      {"--atypical", "3.4e-900",
       "--atypical takes a typicality from 0 to below 1, in decimal or scientific notation, not "
       "3.4e-900, which reads as 0"},
      {"--atypical", "2e-324",
       "--atypical takes a typicality from 0 to below 1, in decimal or scientific notation, not "
       "2e-324, which reads as 0"},
  };
  // "-1e-3" and "-inf" start with a dash but follow their option, so they must be read as its
  // value and not as unknown options.
  for (const auto& c : refused) {
    EXPECT_EQ(ParseCommandLine({"identify", "--row=1", c.option, c.value}).error, c.error)
        << c.value;
  }
}

TEST(OptionsTest, TheNextTestsAndThePrior) {
  // 50 is the last number --next takes; 51 is among the refused cases below.
  const ParsedCommandLine taken = ParseCommandLine(
      {"identify", "--row=1", "--next", "50", "--prior", "blood.csv", "--prior-default=0.5"});
  // Stops the test on an error, since the settings that come with one are blank and the checks
  // below would only repeat the failure.
  ASSERT_EQ(taken.error, "");
  EXPECT_EQ(taken.command_line.next_tests, 50);
  EXPECT_EQ(taken.command_line.prior, "blood.csv");
  EXPECT_EQ(taken.command_line.prior_default, 0.5);
  const ParsedCommandLine plain = ParseCommandLine({"identify", "--row=1"});
  EXPECT_EQ(plain.command_line.next_tests, 0);
  EXPECT_EQ(plain.command_line.prior, "");
  // Tests for absence: a weight of 0 would be a filled optional and fail here.
  EXPECT_FALSE(plain.command_line.prior_default);
  // The last two cases have values that are fine in themselves. One lacks the --prior it belongs
  // to, which CheckTogether finds; the other is given to the wrong command, which TakeOption
  // finds.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } refused[] = {
      {{"identify", "--row=1", "--next", "0"},
       "--next takes a number of tests from 1 to 50, not 0"},
      {{"identify", "--row=1", "--next=51"}, "--next takes a number of tests from 1 to 50, not 51"},
      {{"identify", "--row=1", "--next=2x"}, "--next takes a number of tests from 1 to 50, not 2x"},
      {{"identify", "--row=1", "--prior="}, "--prior takes a file name that is not empty"},
      {{"identify", "--row=1", "--prior=p", "--prior-default=-1"},
       "--prior-default takes a weight, a number at least 0, not -1"},
      {{"identify", "--row=1", "--prior-default=1"}, "--prior-default goes with --prior FILE"},
      {{"check", "--row=1", "--next=1"}, "--next is not an option of check"},
  };
  for (const auto& c : refused) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.error;
}

TEST(OptionsTest, ImportAndExportSettings) {
  // "( + )" has blanks inside and must come back as typed, "50%" shows that the sign may be
  // written, and --code appears twice because it is the one option that may.
  const ParsedCommandLine out =
      ParseCommandLine({"import", "t.csv", "--out", "lab/STP", "--code", "x=30", "--code",
                        "( + )=80.5", "--bounds", "0.1", "--missing", "50%", "--force"});
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.command_line.command, Command::kImport);
  EXPECT_EQ(out.command_line.table, "t.csv");
  EXPECT_EQ(out.command_line.out_prefix, "lab/STP");
  EXPECT_EQ(out.command_line.row, 0);
  // A percentage is stored in hundredths of the scale, ten to the percent: 30 becomes 300 and 80.5
  // becomes 805. The order is that of the command line.
  EXPECT_EQ(out.command_line.codes,
            (std::vector<std::pair<std::string, int>>{{"x", 300}, {"( + )", 805}}));
  // 0.1 percent, the least that --bounds takes, is 1 in this unit.
  EXPECT_EQ(out.command_line.bound, 1);
  EXPECT_EQ(out.command_line.missing, 500);
  EXPECT_TRUE(out.command_line.force);

  // The table stands between two options here; an operand need not come first.
  const ParsedCommandLine row = ParseCommandLine({"import", "--row", "7", "t.tsv", "--dir", "db"});
  EXPECT_EQ(row.error, "");
  EXPECT_EQ(row.command_line.row, 7);
  EXPECT_EQ(row.command_line.folder, "db");
  // Without --bounds the default of 1 percent holds, which is 10 hundredths.
  EXPECT_EQ(row.command_line.bound, 10);
  // Must be empty and not 0, because 0 is a percentage that --missing can set.
  EXPECT_EQ(row.command_line.missing, std::nullopt);
  EXPECT_FALSE(row.command_line.force);

  const ParsedCommandLine exported = ParseCommandLine({"export", "--row", "1", "--format", "tsv"});
  EXPECT_EQ(exported.error, "");
  EXPECT_EQ(exported.command_line.command, Command::kExport);
  EXPECT_EQ(exported.command_line.table_format, TableFormat::kTsv);

  const ParsedCommandLine tabulated = ParseCommandLine({"tabulate", "--format=tsv", "lab.csv"});
  EXPECT_EQ(tabulated.error, "");
  EXPECT_EQ(tabulated.command_line.command, Command::kTabulate);
  EXPECT_EQ(tabulated.command_line.strains, "lab.csv");
  EXPECT_EQ(tabulated.command_line.table_format, TableFormat::kTsv);
  // The default of tabulate, which shares the field table_format with export.
  EXPECT_EQ(ParseCommandLine({"tabulate", "lab.csv"}).command_line.table_format, TableFormat::kCsv);
}

TEST(OptionsTest, EveryFormatByItsName) {
  const struct {
    const char* name;
    OutputFormat format;
  } identify_cases[] = {
      {"report", OutputFormat::kReport},
      {"csv", OutputFormat::kCsv},
      {"tsv", OutputFormat::kTsv},
      {"json", OutputFormat::kJson},
  };
  // Each name of identify's formats is given as an argument of its own and must set format.
  for (const auto& c : identify_cases) {
    const ParsedCommandLine parsed = ParseCommandLine({"identify", "--row=1", "--format", c.name});
    EXPECT_EQ(parsed.error, "") << c.name;
    EXPECT_EQ(parsed.command_line.format, c.format) << c.name;
  }
  const struct {
    const char* name;
    TableFormat format;
  } export_cases[] = {
      {"csv", TableFormat::kCsv},
      {"tsv", TableFormat::kTsv},
  };
  // For export the same option writes table_format, a field of another type, so its names are
  // tried apart from those of identify.
  for (const auto& c : export_cases) {
    const ParsedCommandLine parsed = ParseCommandLine({"export", "--row=1", "--format", c.name});
    EXPECT_EQ(parsed.error, "") << c.name;
    EXPECT_EQ(parsed.command_line.table_format, c.format) << c.name;
  }
  // The usage offers the same names, and its help on --format names each of them.
  const std::string usage = UsageText("talvorx2");
  // The closing bracket and line end are part of the search, so a name added to the table but not
  // to this test makes it fail.
  EXPECT_NE(usage.find("[--format report|csv|tsv|json]\n"), std::string::npos);
  EXPECT_NE(usage.find("[--format csv|tsv]\n"), std::string::npos);
  // The two blanks before --format find the help's entry, as the forms above it have a bracket
  // there. The 160 characters cover about two lines, so the names must stand near the start of the
  // entry.
  const std::string help = usage.substr(usage.find("  --format "), 160);
  for (const auto& c : identify_cases) {
    EXPECT_NE(help.find(c.name), std::string::npos) << c.name << " in\n" << help;
  }
}

// The seed is the largest 64-bit value, which a signed type or a double on the way would spoil.
TEST(OptionsTest, EvaluateTakesItsSelfTestAndTheIdentifyThresholds) {
  const ParsedCommandLine parsed = ParseCommandLine(
      {"evaluate", "--files", "o", "t", "d", "--samples=50", "--seed", "18446744073709551615",
       "--jobs", "4", "--accept", "0.99", "--atypical", "1e-4", "--format", "json"});
  // The checks below read the settings, which are blank after an error.
  ASSERT_EQ(parsed.error, "");
  const CommandLine& line = parsed.command_line;
  EXPECT_EQ(line.command, Command::kEvaluate);
  // --files was given, so the row has to be 0.
  EXPECT_EQ(line.row, 0);
  EXPECT_EQ(line.files[2], "d");
  EXPECT_EQ(line.samples, 50);
  EXPECT_EQ(line.seed, 18446744073709551615u);
  EXPECT_EQ(line.jobs, 4);
  EXPECT_EQ(line.thresholds.accept, 0.99);
  EXPECT_EQ(line.thresholds.atypical, 1e-4);
  EXPECT_EQ(line.evaluation_format, EvaluationFormat::kJson);
  // The defaults: 1000 isolates a species, seed 1, text.
  const CommandLine defaults = ParseCommandLine({"evaluate", "--row", "1"}).command_line;
  EXPECT_EQ(defaults.samples, 1000);
  EXPECT_EQ(defaults.seed, 1u);
  EXPECT_EQ(defaults.evaluation_format, EvaluationFormat::kText);
  // json was tried above; these are the two names left, and text is given outright here because as
  // the default it could pass unread.
  for (const auto& [name, format] :
       {std::pair{"text", EvaluationFormat::kText}, std::pair{"csv", EvaluationFormat::kCsv}}) {
    EXPECT_EQ(
        ParseCommandLine({"evaluate", "--row=1", "--format", name}).command_line.evaluation_format,
        format)
        << name;
  }
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The numbers lie one step past each limit: 0 and 1000001 for --samples, -1 and 2 to the 64th
  // for --seed. The last case shows that evaluate takes no isolate file.
  const Case cases[] = {
      {{"evaluate"}, "evaluate needs either --row N or --files ORG TES DAT"},
      {{"evaluate", "--row=1", "--samples=0"},
       "--samples takes a number of isolates a species from 1 to 1000000, not 0"},
      {{"evaluate", "--row=1", "--samples", "1000001"},
       "--samples takes a number of isolates a species from 1 to 1000000, not 1000001"},
      {{"evaluate", "--row=1", "--seed=-1"},
       "--seed takes a whole number from 0 to 18446744073709551615, not -1"},
      {{"evaluate", "--row=1", "--seed=18446744073709551616"},
       "--seed takes a whole number from 0 to 18446744073709551615, not 18446744073709551616"},
      {{"evaluate", "--row=1", "--format=report"}, "--format takes text, csv or json, not report"},
      {{"identify", "--row=1", "--samples=5"}, "--samples is not an option of identify"},
      {{"evaluate", "--row=1", "isolates.txt"}, "unexpected argument isolates.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args.back();
  }
  EXPECT_NE(UsageText("talvorx2").find("talvorx2 evaluate (--row N | --files ORG TES DAT)"),
            std::string::npos);
}

// The help on --code lists the default codes as import reads them, "no data" among them.
TEST(OptionsTest, UsageListsTheDefaultCodesWithTheirValues) {
  // The codes in the usage are plain text, so the test takes them apart and looks each one up in a
  // CodeTable with nothing added to it.
  const std::string usage = UsageText("talvorx2");
  const size_t begin = usage.find("the defaults: ");
  // begin goes into substr next, so the test has to stop here if the words are gone. The 14 used
  // there is the length of "the defaults: ", and the text ends before "w as +", which has no
  // percentage to compare.
  ASSERT_NE(begin, std::string::npos) << usage;
  // "+ 95, (+) [+] 82, ...", over two lines: the symbols of a value, then the percentage.
  std::istringstream groups(usage.substr(begin + 14, usage.find(", w as +", begin) - begin - 14));
  const CodeTable codes;
  std::vector<std::string> listed;
  // std::ws skips the blank after a comma, and also the line break and indent in the middle of the
  // list, so "d v nd ND ? 50" begins at its d.
  for (std::string group; std::getline(groups >> std::ws, group, ',');) {
    // The last blank parts the symbols from their value: "(+) [+] 82" gives "(+) [+]" and 82.
    const size_t last = group.rfind(' ');
    // Whole percents times 10 are hundredths of the scale: 82 becomes 820. std::stoi would drop a
    // fraction, so the listed defaults have to be whole numbers.
    const int hundredths = std::stoi(group.substr(last + 1)) * 10;
    std::istringstream symbols(group.substr(0, last));
    for (std::string symbol; symbols >> symbol;) {
      EXPECT_EQ(codes.Find(symbol), hundredths) << symbol;
      listed.push_back(symbol);
    }
  }
  // The lookups alone would still pass if the usage lost a symbol, so the full list is compared as
  // well, in the order it is printed.
  EXPECT_EQ(listed, (std::vector<std::string>{"+", "(+)", "[+]", "d", "v", "nd", "ND", "?", "(-)",
                                              "[-]", "-"}));
}

TEST(OptionsTest, UsageNamesTheProgramOnEveryForm) {
  // A different name from the other tests' "talvorx2", which shows that the text uses its argument
  // and no fixed name.
  const std::string usage = UsageText("talvorx");
  // A search backwards from position 0 can match only at the start, so this says that the text
  // begins with these words.
  EXPECT_EQ(usage.rfind("usage: talvorx ", 0), 0u);
  EXPECT_NE(usage.find("talvorx identify (--row N | --files ORG TES DAT)"), std::string::npos);
  EXPECT_NE(usage.find("talvorx check (--row N | --files ORG TES DAT)"), std::string::npos);
  EXPECT_NE(usage.find("talvorx import TABLE (--out PREFIX | --row N [--dir DIR])"),
            std::string::npos);
  // The forms are searched with the program's name before them, so a line that left it out would
  // be noticed even if the rest were right.
  EXPECT_NE(usage.find("talvorx export (--row N | --files ORG TES DAT) [--format csv|tsv]"),
            std::string::npos);
  EXPECT_NE(usage.find("talvorx tabulate STRAINS [--format csv|tsv]"), std::string::npos);
}

}  // namespace
}  // namespace talvorx
