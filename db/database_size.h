// How large a group database may be. The dialogue counts in 16 bits; the command line, the page
// and the import count in 32 bits and are held only by the memory the database needs.
#ifndef TALVORX_DB_DATABASE_SIZE_H_
#define TALVORX_DB_DATABASE_SIZE_H_

#include <cstdint>
#include <limits>

namespace talvorx {

// The most names the dialogue's group 9 counts in one file, and the most values (S x T) it
// loads: its counts are 16-bit.
inline constexpr int kDialogueLargestCount = 32767;

// The most values (S x T) any database holds: the counts are 32-bit.
inline constexpr int64_t kLargestValueCount = std::numeric_limits<int32_t>::max();
// The most species a database holds: the score table keeps each species number as a
// single-precision value, which is exact up to 2^24.
inline constexpr int64_t kLargestSpeciesCount = int64_t{1} << 24;

// The most test names a database holds, far beyond any use: the names and the lines of a name
// file are counted in 32 bits, up to one name beyond the limit.
inline constexpr int64_t kLargestTestCount = int64_t{1} << 30;

// The most names a name file and the most values a probability file may give.
struct CountLimits {
  int64_t species = 0;
  int64_t tests = 0;
  int64_t values = 0;
};

// The dialogue's limits, and those of every other front end.
inline constexpr CountLimits kDialogueLimits{kDialogueLargestCount, kDialogueLargestCount,
                                             kDialogueLargestCount};
inline constexpr CountLimits kCommandLineLimits{kLargestSpeciesCount, kLargestTestCount,
                                                kLargestValueCount};

// S x T without overflow: both counts are at most 32-bit, so their product fits in 64 bits.
constexpr int64_t ValueCountOf(int64_t species, int64_t tests) { return species * tests; }

}  // namespace talvorx

#endif  // TALVORX_DB_DATABASE_SIZE_H_
