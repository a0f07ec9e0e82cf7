#include "dialogue/group_menu.h"

#include <cmath>
#include <string>

#include "console/conventions.h"
#include "db/typed_number.h"

namespace talvorx {

namespace {

// One line of the menu: a label such as "(1)-->" and five blanks before the group text, or a
// continuation that starts at the tab stop of column 12. Both kinds end the line.
void MenuLine(Console& console, const char* label, const char* text) {
  if (label != nullptr) {
    console.Print(label);
    console.Blanks(5);
  } else {
    console.TabTo(12);
  }
  console.Print(text);
  console.EndLine();
}

void ShowMenu(Console& console) {
  console.EndLine();
  console.Print("GROUP NO.");
  console.Blanks(2);
  console.Print("MICROORGANISMS");
  console.EndLine();
  console.Print("---------");
  console.Blanks(2);
  console.Print("--------------");
  console.EndLine();
  MenuLine(console, "(1)-->", "Enterobacteriaceae");
  console.EndLine();
  MenuLine(console, "(2)-->", "Vibrio,Aeromonas,Neisseriaceae,Pseudomonas(enteric tests),");
  MenuLine(console, nullptr, "Alcaligenes,Achromobacter,Flavobacterium,Chromobacterium");
  MenuLine(console, nullptr, "Pasteurella,Brucella,Bordetella,Cardiobacterium,Eikenella");
  console.EndLine();
  MenuLine(console, "(3)-->", "Pseudomonas(non-enteric tests)");
  console.EndLine();
  MenuLine(console, "(4)-->", "Unknown gram-negative (Groups 1-3 simultaneously)");
  console.EndLine();
  MenuLine(console, "(5)-->", "Gram positive facultatives & aerobes(Bacillus,");
  MenuLine(console, nullptr, "Streptococcus,Lactobacillus,Leuconostoc)");
  console.EndLine();
  MenuLine(console, "(6)-->", "Anaerobic Bacteria");
  console.EndLine();
  MenuLine(console, "(7)-->", "Actinomycetales(Streptomyces,Mycobacterium,Corynebacterium");
  MenuLine(console, nullptr, "Listeria,Rothia,Arachnia,Bacterionema,Erysipelothrix)");
  console.EndLine();
  MenuLine(console, "(8)-->", "Yeasts(clinical & non-clinical)");
  console.EndLine();
  MenuLine(console, "(9)-->", "Your Own Data Base");
  console.EndLine();
  console.Print("*YOUR GROUP NUMBER*--> ");
}

// Rounds a single-precision value to the nearest whole number, a half to the even neighbour
// (the default rounding mode), kept in double so that no value can overflow.
double RoundHalfEven(float value) { return std::nearbyint(static_cast<double>(value)); }

struct SubMenu {
  const char* first_line;
  const char* second_line;  // from column 8, or nullptr for a one-line question
  float highest_answer;
  const char* out_of_range_message;
};

constexpr SubMenu kLacticMenu = {"*ENTER 1) Streptococcus, 2) Bacillus, 3), Lactobacillus,",
                                 "4) Leuconostoc, 5) Unknown lactic acid bacterium* ", 5.0f,
                                 "*PLEASE ENTER A NUMBER FROM 1-5*"};
constexpr SubMenu kAnaerobeMenu = {"*ENTER 1) coccus, 2) G- rod, 3) G+ nonsporing rod,",
                                   "4) G+ sporing rod, 5) spirochaete, 6)Sulfate reducer ", 6.0f,
                                   "*PLEASE ENTER A NUMBER FROM 1-6*"};
constexpr SubMenu kActinomyceteMenu = {"*ENTER 1) Streptomyces, 2) Mycobacterium, 3) coryneform* ",
                                       nullptr, 3.0f, "*PLEASE ENTER A NUMBER FROM 1-3*"};
constexpr SubMenu kIsolateSourceMenu = {"*ENTER 1) Animal or 2) Plant isolate* ", nullptr, 2.0f,
                                        "*PLEASE ENTER A 1 OR 2*"};
constexpr SubMenu kYeastMenu = {"*ENTER 1) Clinical, 2) Non-clinical* ", nullptr, 2.0f,
                                "*PLEASE ENTER A 1 OR 2*"};

// Asks a sub-menu question until the answer lies within 1 and its highest answer, both
// inclusive and compared in single precision; returns the answer as stored (single precision).
float AskSubMenu(Console& console, const SubMenu& menu) {
  for (;;) {
    console.EndLine();
    console.Print(menu.first_line);
    if (menu.second_line != nullptr) {
      console.EndLine();
      console.Blanks(7);
      console.Print(menu.second_line);
    }
    const double value = TypedNumberValue(ReadEntry(console));
    if (value == 0.0) continue;
    const float answer = ToSingle(value);
    if (answer < 1.0f || answer > menu.highest_answer) {
      console.Print(menu.out_of_range_message);
      console.EndLine();
      continue;
    }
    return answer;
  }
}

// The row is base + answer, formed in single precision and rounded half to even.
int RowFrom(float base, float answer) {
  const float row = ToSingle(static_cast<double>(base) + static_cast<double>(answer));
  return static_cast<int>(RoundHalfEven(row));
}

// Reads group numbers until one is valid and returns the group 1..9. A value below 1 is
// refused; at the top the rounded group must not exceed 9, so 9.4 is group 9 and 9.5 refused.
int AskGroupNumber(Console& console) {
  for (;;) {
    ShowMenu(console);
    const double value = TypedNumberValue(ReadEntry(console));
    const float group_value = ToSingle(value);
    if (value != 0.0 && group_value >= 1.0f) {
      const double group = RoundHalfEven(group_value);
      if (group <= 9.0) return static_cast<int>(group);
    }
    console.EndLine();
    console.Print("*PLEASE ENTER A NUMBER FROM 1-9");
    console.EndLine();
  }
}

}  // namespace

GroupChoice ChooseGroup(Console& console) {
  GroupChoice choice;
  const int group = AskGroupNumber(console);
  switch (group) {
    case 5:
      choice.catalogue_row = RowFrom(4.0f, AskSubMenu(console, kLacticMenu));
      break;
    case 6:
      choice.catalogue_row = RowFrom(9.0f, AskSubMenu(console, kAnaerobeMenu));
      break;
    case 7: {
      const float answer = AskSubMenu(console, kActinomyceteMenu);
      if (answer == 3.0f) {
        choice.catalogue_row = RowFrom(17.0f, AskSubMenu(console, kIsolateSourceMenu));
      } else {
        choice.catalogue_row = RowFrom(15.0f, answer);
      }
      break;
    }
    case 8:
      choice.catalogue_row = RowFrom(19.0f, AskSubMenu(console, kYeastMenu));
      break;
    case 9:
      choice.own_database = true;
      break;
    default:
      choice.catalogue_row = group;
      break;
  }
  return choice;
}

}  // namespace talvorx
