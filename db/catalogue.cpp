/*
 * Holds the constant table of group databases and hands out references into it by row number. The
 * counts in an entry, not the length of its files, set how many items the row takes, which is what
 * lets rows share files: rows 7 to 9 all name LACTES.dat, and row 4 uses the test file of row 2.
 * kCatalogueRows fixes the size of the table: an entry too many does not compile, but one too few
 * leaves a last row of empty names and zero counts without any error, so change the two together.
 */
#include "db/catalogue.h"

#include <array>
#include <cassert>

namespace talvorx {

namespace {

// Rows that share a file read only its leading items: row 7 takes the first 28 x 23 values of
// the probability file that row 9 reads to 34 x 23.
constexpr std::array<CatalogueEntry, kCatalogueRows> kCatalogue = {{
    {"CLNORG.dat", "CLNTES.dat", "CLNDAT.dat", 42, 18, "1", "Enterobacteriaceae"},
    {"CLEORG.dat", "CLETES.dat", "CLEDAT.dat", 61, 22, "2",
     "Vibrio, Aeromonas, Neisseriaceae, Pseudomonas (enteric tests) and related gram-negatives"},
    {"NEGORG.dat", "NEGTES.dat", "NEGDAT.dat", 14, 30, "3", "Pseudomonas (non-enteric tests)"},
    {"CLUORG.dat", "CLETES.dat", "CLUDAT.dat", 103, 22, "4",
     "Unknown gram-negative (groups 1-3 together)"},
    {"GRCORG.dat", "GRCTES.dat", "GRCDAT.dat", 21, 22, "5 1",
     "Gram-positive facultatives and aerobes: Streptococcus"},
    {"GRBORG.dat", "GRBTES.dat", "GRBDAT.dat", 22, 29, "5 2",
     "Gram-positive facultatives and aerobes: Bacillus"},
    {"LACORG.dat", "LACTES.dat", "LACDAT.dat", 28, 23, "5 3",
     "Gram-positive facultatives and aerobes: Lactobacillus"},
    {"LEUORG.dat", "LACTES.dat", "LEUDAT.dat", 6, 23, "5 4",
     "Gram-positive facultatives and aerobes: Leuconostoc"},
    {"LATORG.dat", "LACTES.dat", "LACDAT.dat", 34, 23, "5 5",
     "Gram-positive facultatives and aerobes: unknown lactic acid bacterium"},
    {"ANORG1.dat", "ANTES1.dat", "ANDAT1.dat", 33, 38, "6 1", "Anaerobic bacteria: coccus"},
    {"ANORG2.dat", "ANTES2.dat", "ANDAT2.dat", 64, 63, "6 2",
     "Anaerobic bacteria: gram-negative rod"},
    {"ANORG3.dat", "ANTES3.dat", "ANDAT3.dat", 89, 69, "6 3",
     "Anaerobic bacteria: gram-positive non-sporing rod"},
    {"ANORG4.dat", "ANTES4.dat", "ANDAT4.dat", 69, 56, "6 4",
     "Anaerobic bacteria: gram-positive sporing rod"},
    {"ANORG5.dat", "ANTES5.dat", "ANDAT5.dat", 13, 30, "6 5", "Anaerobic bacteria: spirochaete"},
    {"ANORG6.DAT", "ANTES6.DAT", "ANDAT6.DAT", 20, 13, "6 6",
     "Anaerobic bacteria: sulfate reducer"},
    {"SMYORG.dat", "SMYTES.dat", "SMYDAT.dat", 463, 23, "7 1", "Actinomycetales: Streptomyces"},
    {"MYCORG.dat", "MYCTES.dat", "MYCDAT.dat", 18, 17, "7 2", "Actinomycetales: Mycobacterium"},
    {"CRAORG.dat", "CRATES.dat", "CRADAT.dat", 23, 18, "7 3 1",
     "Actinomycetales: coryneform, animal isolate"},
    {"CRPORG.dat", "CRPTES.dat", "CRPDAT.dat", 12, 12, "7 3 2",
     "Actinomycetales: coryneform, plant isolate"},
    {"YEAORG.dat", "YEATES.dat", "YEADAT.dat", 27, 26, "8 1", "Yeasts: clinical"},
    {"YENORG.dat", "YENTES.dat", "YENDAT.dat", 434, 52, "8 2", "Yeasts: non-clinical"},
}};

}  // namespace

const CatalogueEntry& CatalogueRow(int row) {
  // With asserts on, a row outside 1..21 stops the program here. With NDEBUG the assert is gone
  // and the next two lines take over: row 0 gives row 1 and row 22 gives row 21, so the index
  // stays inside the table.
  assert(row >= 1 && row <= kCatalogueRows);
  if (row < 1) row = 1;
  if (row > kCatalogueRows) row = kCatalogueRows;
  // Rows count from 1 and the array from 0: row 7 is kCatalogue[6]. The table is constant and
  // lives as long as the program, so callers may keep the reference.
  return kCatalogue[row - 1];
}

}  // namespace talvorx
