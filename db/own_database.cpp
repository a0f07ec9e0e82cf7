#include "db/own_database.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "console/conventions.h"
#include "console/number_text.h"
#include "console/run_end.h"
#include "db/database_file.h"
#include "db/dos_text.h"
#include "db/item_reader.h"
#include "db/loader.h"

namespace talvorx {

namespace {

constexpr int kLargestCount = 32767;
// The accepted probabilities, both bounds included.
constexpr float kLowestValue = 0.01f;
constexpr float kHighestValue = 9.99f;

[[noreturn]] void EndRun() { throw DialogueEnd(); }

void EmptyLineAndText(Console& console, const char* text) {
  console.EndLine();
  console.Print(text);
  console.EndLine();
}

// Called on a failure to open or count the file just named. Returns when the user wants to name
// that file again; ends the run otherwise.
void AskFileRetry(Console& console, bool name_not_found) {
  if (name_not_found) EmptyLineAndText(console, "COULD NOT FIND THAT FILE NAME");
  EmptyLineAndText(console, "WANT TO TRY ANOTHER FILE NAME?");
  if (!AskYesNo(console)) EndRun();
}

// Asks for a file with question and reads it whole; retries until it can be read.
std::string AskForFile(Console& console, const char* question, std::string* bytes) {
  for (;;) {
    console.EndLine();
    console.Print(question);
    const std::string name = ReadEntry(console);
    FileContents contents = ReadDatabaseFile(std::filesystem::path(name));
    if (contents.status == FileStatus::kRead) {
      *bytes = std::move(contents.bytes);
      return name;
    }
    AskFileRetry(console, contents.status == FileStatus::kNameNotFound);
  }
}

// Counts the text items of a name file: the first item is read before the end is looked at,
// so an empty file gives 0, a failure. A count beyond 32,767 is a failure too (0).
int16_t CountNames(std::string_view bytes) {
  const std::string text = NameFileText(FileText(bytes));
  ItemReader reader(text);
  if (reader.AtEnd()) return 0;
  int count = 0;
  std::string item;
  do {
    reader.ReadText(&item);
    if (++count > kLargestCount) return 0;
  } while (!reader.AtEnd());
  return static_cast<int16_t>(count);
}

// One name-file step: the question, the count, the count line and the confirmation.
int16_t NameFileStep(Console& console, const char* question, const char* count_text,
                     std::string* name) {
  int16_t count = 0;
  for (;;) {
    std::string bytes;
    *name = AskForFile(console, question, &bytes);
    count = CountNames(bytes);
    if (count > 0) break;
    AskFileRetry(console, false);
  }
  console.EndLine();
  console.Print(NumberText(count));
  console.Print(count_text);
  console.EndLine();
  EmptyLineAndText(console, "IS THIS CORRECT?");
  if (!AskYesNo(console)) EndRun();
  return count;
}

}  // namespace

void DefineOwnDatabase(SessionContext& context) {
  Console& console = context.console;
  std::string organism_file;
  std::string test_file;
  const int16_t species_count = NameFileStep(console, "What is your ORGANISM NAME file",
                                             " MICROORGANISM NAMES", &organism_file);
  const int16_t test_count =
      NameFileStep(console, "What is your TEST NAME file", " TEST NAMES FOUND", &test_file);

  const int wanted = species_count * test_count;
  std::string probability_file;
  int16_t counted = 0;
  for (;;) {
    std::string bytes;
    probability_file = AskForFile(console, "What is your PROBABILITY DATA file", &bytes);
    ItemReader reader(FileText(bytes));
    if (wanted > kLargestCount || reader.AtEnd()) {
      AskFileRetry(console, false);
      continue;
    }
    counted = 0;
    while (counted < wanted) {
      float value;
      reader.ReadNumber(&value);
      ++counted;
      if (ChecksOwnDatabaseValues(context.edition) &&
          (value < kLowestValue || value > kHighestValue)) {
        console.Print("WRONG DATA FORMAT IN FILE ");
        console.Print(probability_file);
        console.EndLine();
        console.Print(NumberText(value));
        console.EndLine();
        EndRun();
      }
      if (reader.AtEnd()) break;
    }
    break;
  }

  if (counted == wanted) {
    EmptyLineAndText(console, "DATA ARE COMPLETE");
    LoadGroupDatabase(context, organism_file, test_file, probability_file, species_count,
                      test_count);
    return;
  }
  console.EndLine();
  console.Print("INSUFFICIENT DATA, YOU ARE MISSING ");
  console.Print(NumberText(static_cast<int16_t>(wanted - counted)));
  console.Print(" RESULTS");
  console.EndLine();
  console.EndLine();
  console.Print("THERE WERE ONLY ");
  console.Print(NumberText(counted));
  console.Print("DATA");
  console.EndLine();
  EndRun();
}

}  // namespace talvorx
