#include "check/separation_index.h"

#include <algorithm>
#include <numeric>

#include "ident/separation.h"

namespace talvorx {

namespace {

constexpr size_t kWordBits = PartnerSet::kWordBits;

void AddSpecies(size_t i, uint64_t* words) {
  words[i / kWordBits] |= uint64_t{1} << (i % kWordBits);
}

// The partners narrowed to the species before one bound, not before another, or both: one loop
// each over the words from first on, so that each is a plain loop of vector instructions. The
// result tells whether any partner is left.
bool KeepBelow(const uint64_t* below, size_t first, size_t words, uint64_t* partners) {
  uint64_t left = 0;
  for (size_t w = first; w < words; ++w) {
    partners[w] &= below[w];
    left |= partners[w];
  }
  return left != 0;
}

bool KeepNotBelow(const uint64_t* below, size_t first, size_t words, uint64_t* partners) {
  uint64_t left = 0;
  for (size_t w = first; w < words; ++w) {
    partners[w] &= ~below[w];
    left |= partners[w];
  }
  return left != 0;
}

bool KeepBetween(const uint64_t* below_end, const uint64_t* below_start, size_t first, size_t words,
                 uint64_t* partners) {
  uint64_t left = 0;
  for (size_t w = first; w < words; ++w) {
    partners[w] &= below_end[w] & ~below_start[w];
    left |= partners[w];
  }
  return left != 0;
}

}  // namespace

SeparationIndex::SeparationIndex(const float* values, size_t species, size_t tests)
    : values_(values),
      species_(species),
      tests_(tests),
      indexed_tests_(species == 0 ? 0 : std::min(tests, kIndexedTests)),
      words_((species + kWordBits - 1) / kWordBits),
      bound_width_(std::max<size_t>(1, (species + kBounds - 1) / kBounds)),
      bounds_(std::max<size_t>(1, (species + bound_width_ - 1) / bound_width_)),
      order_(indexed_tests_ * species),
      bound_values_(indexed_tests_ * (bounds_ + 1)),
      below_(indexed_tests_ * (bounds_ - 1) * words_, 0) {
  std::vector<float> column(species_);
  for (size_t j = 0; j < indexed_tests_; ++j) {
    for (size_t i = 0; i < species_; ++i) column[i] = values_[i * tests_ + j];
    uint32_t* order = order_.data() + j * species_;
    std::iota(order, order + species_, uint32_t{0});
    std::sort(order, order + species_,
              [&](uint32_t a, uint32_t b) { return column[a] < column[b]; });
    float* bound_values = bound_values_.data() + j * (bounds_ + 1);
    for (size_t m = 0; m < bounds_; ++m) bound_values[m] = column[order[m * bound_width_]];
    bound_values[bounds_] = column[order[species_ - 1]];
    // Each bound's set is the one before it and the species between the two.
    for (size_t m = 1; m < bounds_; ++m) {
      uint64_t* below = below_.data() + (j * (bounds_ - 1) + (m - 1)) * words_;
      if (m > 1) std::copy_n(Below(j, m - 1), words_, below);
      for (size_t r = (m - 1) * bound_width_; r < m * bound_width_; ++r) {
        AddSpecies(order[r], below);
      }
    }
  }
}

size_t SeparationIndex::LastBoundSeparatedBelow(size_t j, float value) const {
  const float* bound_values = BoundValues(j);
  const float* after = std::partition_point(bound_values, bound_values + bounds_, [&](float bound) {
    return SeparationSign(bound, value) < 0;
  });
  return static_cast<size_t>(after - bound_values) - 1;
}

size_t SeparationIndex::FirstBoundSeparatedAbove(size_t j, float value) const {
  const float* bound_values = BoundValues(j);
  const float* first = std::partition_point(bound_values, bound_values + bounds_, [&](float bound) {
    return SeparationSign(bound, value) <= 0;
  });
  return static_cast<size_t>(first - bound_values);
}

bool SeparationIndex::NarrowByIndexedTest(size_t j, float value, PartnerSet* partners) const {
  // Along the order the difference to value grows, so the signs run -1 ... -1, 0 ... 0,
  // +1 ... +1; the species whose value this is lies among the zeros.
  const float* bound_values = BoundValues(j);
  const bool low_end = SeparationSign(bound_values[0], value) < 0;
  const bool high_end = SeparationSign(bound_values[bounds_], value) > 0;
  if (!low_end && !high_end) return true;
  const size_t before = low_end ? LastBoundSeparatedBelow(j, value) : 0;
  const size_t after = high_end ? FirstBoundSeparatedAbove(j, value) : bounds_;
  // The species before bound before and from bound after on are all separated: the sets drop
  // them a word at a time.
  const size_t first_word = partners->first_set_word();
  uint64_t* words = partners->words();
  bool left = true;
  if (before > 0 && after < bounds_) {
    left = KeepBetween(Below(j, after), Below(j, before), first_word, words_, words);
  } else if (after < bounds_) {
    left = KeepBelow(Below(j, after), first_word, words_, words);
  } else if (before > 0) {
    left = KeepNotBelow(Below(j, before), first_word, words_, words);
  }
  if (!left) return false;
  // The species between the bounds and the ends, tried one by one from the bounds inwards.
  if (low_end) {
    for (size_t r = before * bound_width_; SeparationSign(ValueAt(j, r), value) < 0; ++r) {
      partners->Remove(SpeciesAt(j, r));
    }
  }
  if (high_end) {
    for (size_t r = std::min(species_, after * bound_width_);
         SeparationSign(ValueAt(j, r - 1), value) > 0; --r) {
      partners->Remove(SpeciesAt(j, r - 1));
    }
  }
  return true;
}

void SeparationIndex::NarrowByOtherTests(size_t a, PartnerSet* partners) const {
  const float* row = values_ + a * tests_;
  for (size_t b = partners->NextFrom(a + 1); b < species_; b = partners->NextFrom(b + 1)) {
    const float* other = values_ + b * tests_;
    for (size_t j = indexed_tests_; j < tests_; ++j) {
      if (SeparationSign(row[j], other[j]) != 0) {
        partners->Remove(b);
        break;
      }
    }
  }
}

void SeparationIndex::PartnersAfter(size_t a, PartnerSet* partners) const {
  partners->AssignAfter(a);
  if (a + 1 >= species_) return;
  const float* row = values_ + a * tests_;
  for (size_t j = 0; j < indexed_tests_; ++j) {
    if (!NarrowByIndexedTest(j, row[j], partners)) return;
  }
  if (indexed_tests_ < tests_) NarrowByOtherTests(a, partners);
}

}  // namespace talvorx
