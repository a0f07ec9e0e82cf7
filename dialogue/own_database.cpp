#include "dialogue/own_database.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "console/conventions.h"
#include "db/database_file.h"
#include "db/own_count.h"
#include "run/run_end.h"
#include "text/number_text.h"

namespace talvorx {

namespace {

// Being noreturn, it can stand as the last statement of a function that has to return a value.
[[noreturn]] void EndRun() { throw DialogueEnd(); }

void EmptyLineAndText(Console& console, const char* text) {
  console.EndLine();
  console.Print(text);
  console.EndLine();
}

// Called on a failure to open or count the file just named. Returns when the user wants to name
// that file again; ends the run otherwise.
void AskFileRetry(Console& console, bool name_not_found) {
  // Only a missing name gets this extra line; a folder, an unreadable path or a file without a
  // usable count gets the retry question alone.
  if (name_not_found) EmptyLineAndText(console, "COULD NOT FIND THAT FILE NAME");
  EmptyLineAndText(console, "WANT TO TRY ANOTHER FILE NAME?");
  if (!AskYesNo(console)) EndRun();
}

// A file that an unfinished import was replacing is not offered for another try: the run ends
// as it ends for a catalogue file that cannot be read.
[[noreturn]] void EndRunOnHalfReplaced(Console& console, const std::string& name,
                                       const FileContents& contents) {
  Fault fault = *contents.fault;
  fault.file = name;
  const std::string report = FileFaultReport(fault);
  console.EndLine();
  console.Print(report);
  console.EndLine();
  throw DatabaseFileEnd(report, /*shown_on_console=*/true);
}

// Asks for a file with question and reads it whole; retries until it can be read.
std::string AskForFile(Console& console, const FileReader& read, const char* question,
                       std::string* bytes) {
  for (;;) {
    console.EndLine();
    console.Print(question);
    const std::string name = ReadEntry(console);
    FileContents contents = read(std::filesystem::path(name));
    if (!contents.fault) {
      *bytes = std::move(contents.bytes);
      return name;
    }
    if (contents.fault->kind == FaultKind::kHalfReplaced) {
      EndRunOnHalfReplaced(console, name, contents);
    }
    AskFileRetry(console, contents.fault->kind == FaultKind::kNameNotFound);
  }
}

// One name-file step: the question, the count, the count line and the confirmation.
std::vector<std::string> NameFileStep(Console& console, const FileReader& read,
                                      const char* question, const char* count_text,
                                      std::string* name) {
  std::vector<std::string> names;
  for (;;) {
    std::string bytes;
    *name = AskForFile(console, read, question, &bytes);
    names = CountNames(bytes, kDialogueLargestCount);
    if (!names.empty()) break;
    AskFileRetry(console, false);
  }
  console.EndLine();
  console.Print(NumberText(static_cast<int32_t>(names.size())));
  console.Print(count_text);
  console.EndLine();
  EmptyLineAndText(console, "IS THIS CORRECT?");
  if (!AskYesNo(console)) EndRun();
  return names;
}

}  // namespace

OwnDatabase DefineOwnDatabase(Console& console, Edition edition, const FileReader& read) {
  OwnDatabase own;
  own.items.species_names = NameFileStep(console, read, "What is your ORGANISM NAME file",
                                         " MICROORGANISM NAMES", &own.file_names[0]);
  own.species_count = static_cast<int32_t>(own.items.species_names.size());
  own.items.test_names = NameFileStep(console, read, "What is your TEST NAME file",
                                      " TEST NAMES FOUND", &own.file_names[1]);
  own.test_count = static_cast<int32_t>(own.items.test_names.size());

  // Each count is at most kDialogueLargestCount, so the product fits; beyond that limit
  // CountValues finds the probability file unusable.
  const int wanted = own.species_count * own.test_count;
  ValueCount count;
  for (;;) {
    std::string bytes;
    own.file_names[2] = AskForFile(console, read, "What is your PROBABILITY DATA file", &bytes);
    count = CountValues(bytes, wanted, kDialogueLargestCount, edition);
    if (count.usable) break;
    AskFileRetry(console, false);
  }
  if (count.refused) {
    console.Print("WRONG DATA FORMAT IN FILE ");
    console.Print(own.file_names[2]);
    console.EndLine();
    console.Print(NumberText(*count.refused));
    console.EndLine();
    EndRun();
  }
  const int counted = static_cast<int>(count.values.size());
  if (counted == wanted) {
    EmptyLineAndText(console, "DATA ARE COMPLETE");
    own.items.values = std::move(count.values);
    return own;
  }
  console.EndLine();
  console.Print("INSUFFICIENT DATA, YOU ARE MISSING ");
  console.Print(NumberText(static_cast<int32_t>(wanted - counted)));
  console.Print(" RESULTS");
  console.EndLine();
  console.EndLine();
  console.Print("THERE WERE ONLY ");
  console.Print(NumberText(static_cast<int32_t>(counted)));
  console.Print("DATA");
  console.EndLine();
  EndRun();
}

}  // namespace talvorx
