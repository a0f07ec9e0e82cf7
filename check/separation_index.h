// SeparationIndex finds, for one species at a time, the species after it that no test separates
// from it (by SeparationSign), without comparing it with each of them test by test.
#ifndef TALVORX_CHECK_SEPARATION_INDEX_H_
#define TALVORX_CHECK_SEPARATION_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "check/partner_set.h"

namespace talvorx {

// For each test the species in the order of their values, and for every 1/kBounds of that order
// the set of the species below it. The species a test cannot separate from a value are those
// of one stretch of its order, found by bisection with the rule itself; the set of a species'
// partners keeps, a word of 64 species at a time, only those below the bound past the stretch's
// end and not below the bound before its start, and the few species between a bound and the
// stretch are removed one by one. So each test costs a species about a word for every 128
// species after it and a few dozen single species, instead of a comparison with each.
//
// The sets below the bounds hold a bit for each cell of the database for each bound, about as
// much room as the values themselves (kBounds / 32 of them), and the orders four bytes a cell.
class SeparationIndex {
 public:
  // The number of bounds a test's order is cut at.
  static constexpr size_t kBounds = 32;

  // values holds species after species, tests values each, as the report shows them: finite, so
  // that the difference to a value grows with the other value. It must outlive the index and
  // stay unchanged.
  SeparationIndex(const float* values, size_t species, size_t tests);

  // The species after a (from 0) that no test separates from a, into *partners (made for the
  // index's species).
  void PartnersAfter(size_t a, PartnerSet* partners) const;

 private:
  // The first and one past the last position in test j's order of the species that the test does
  // not separate from value.
  struct Stretch {
    size_t first;
    size_t end;
  };
  Stretch UnseparatedStretch(size_t j, float value) const;
  // The value of the species at position r of test j's order.
  float ValueAt(size_t j, size_t r) const {
    return values_[static_cast<size_t>(order_[j * species_ + r]) * tests_ + j];
  }
  // The species at positions before bound m (1 to bounds_ - 1) of test j's order.
  const uint64_t* Below(size_t j, size_t m) const {
    return below_.data() + (j * (bounds_ - 1) + (m - 1)) * words_;
  }

  const float* values_;
  size_t species_;
  size_t tests_;
  size_t words_;        // of a set of species
  size_t bound_width_;  // positions between two bounds
  size_t bounds_;       // the bound after the last position is the last, bounds_ * bound_width_
  // For test j, at j S + r: the species at position r of its order, from the lowest value.
  std::vector<uint32_t> order_;
  // For test j and bound m, from (j (bounds_ - 1) + m - 1) words_: the species at positions
  // before m bound_width_.
  std::vector<uint64_t> below_;
};

}  // namespace talvorx

#endif  // TALVORX_CHECK_SEPARATION_INDEX_H_
