// SeparationIndex finds, for one species at a time, the species after it that no test separates
// from it (by SeparationSign), without comparing it with each of them on each test.
#ifndef TALVORX_CHECK_SEPARATION_INDEX_H_
#define TALVORX_CHECK_SEPARATION_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "check/partner_set.h"

namespace talvorx {

// For each of the first tests, its species in the order of their values, cut at kBounds
// bounds, with the value at each bound and the set of the species before it. The species such a
// test separates from a value are those at the two ends of its order: the sets keep, a word of
// 64 species at a time, only the partners between the last bound before the one end and the
// first bound after the other, and the species between a bound and an end are tried one by one
// with the rule itself. So each test costs a species about a word for every 128 species after it
// and a few dozen single species, instead of a comparison with each.
//
// The sets hold a bit a cell for each bound, about as much room as the values (kBounds / 32
// times), and the orders four bytes a cell: for the first kIndexedTests tests only. The partners
// left after them, few when there are many tests, are compared with the species on the other
// tests one by one.
class SeparationIndex {
 public:
  static constexpr size_t kBounds = 32;
  static constexpr size_t kIndexedTests = 16;

  // values holds species after species, tests values each, as the report shows them: finite, so
  // that the difference to a value grows with the other value. It must outlive the index and
  // stay unchanged.
  SeparationIndex(const float* values, size_t species, size_t tests);

  // The species after a (from 0) that no test separates from a, into *partners (made for the
  // index's species).
  void PartnersAfter(size_t a, PartnerSet* partners) const;

 private:
  // The partners narrowed to those test j (indexed) does not separate from value; false when none
  // is left.
  bool NarrowByIndexedTest(size_t j, float value, PartnerSet* partners) const;
  // Of indexed test j's bounds, the last whose value it separates below value (one must be), and
  // the first whose value it separates above value, bounds_ when none.
  size_t LastBoundSeparatedBelow(size_t j, float value) const;
  size_t FirstBoundSeparatedAbove(size_t j, float value) const;
  // The partners narrowed to those the tests not indexed do not separate from species a.
  void NarrowByOtherTests(size_t a, PartnerSet* partners) const;

  // The species at position r of test j's order, and its value.
  uint32_t SpeciesAt(size_t j, size_t r) const { return order_[j * species_ + r]; }
  float ValueAt(size_t j, size_t r) const {
    return values_[static_cast<size_t>(SpeciesAt(j, r)) * tests_ + j];
  }
  // The values at test j's bounds, 0 to bounds_ - 1, and at bounds_ the highest.
  const float* BoundValues(size_t j) const { return bound_values_.data() + j * (bounds_ + 1); }
  // The species at positions before bound m (1 to bounds_ - 1) of test j's order.
  const uint64_t* Below(size_t j, size_t m) const {
    return below_.data() + (j * (bounds_ - 1) + (m - 1)) * words_;
  }

  const float* values_;
  size_t species_;
  size_t tests_;
  size_t indexed_tests_;
  size_t words_;        // of a set of species
  size_t bound_width_;  // positions from one bound to the next
  size_t bounds_;       // at positions 0, bound_width_ ... before species_
  // For indexed test j, at j S + r: the species at position r of its order, lowest value first.
  std::vector<uint32_t> order_;
  std::vector<float> bound_values_;
  // For indexed test j and bound m, from (j (bounds_ - 1) + m - 1) words_: the species at the
  // positions before m bound_width_.
  std::vector<uint64_t> below_;
};

}  // namespace talvorx

#endif  // TALVORX_CHECK_SEPARATION_INDEX_H_
