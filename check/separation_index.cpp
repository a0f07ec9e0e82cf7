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

// The partners narrowed to the species below one bound, not below another, or both: one loop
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

bool KeepBetween(const uint64_t* below_end, const uint64_t* below_first, size_t first, size_t words,
                 uint64_t* partners) {
  uint64_t left = 0;
  for (size_t w = first; w < words; ++w) {
    partners[w] &= below_end[w] & ~below_first[w];
    left |= partners[w];
  }
  return left != 0;
}

}  // namespace

SeparationIndex::SeparationIndex(const float* values, size_t species, size_t tests)
    : values_(values),
      species_(species),
      tests_(tests),
      words_((species + kWordBits - 1) / kWordBits),
      bound_width_(std::max<size_t>(1, (species + kBounds - 1) / kBounds)),
      bounds_(species == 0 ? 1 : (species + bound_width_ - 1) / bound_width_),
      order_(species * tests),
      below_(tests * (bounds_ - 1) * words_, 0) {
  for (size_t j = 0; j < tests_; ++j) {
    uint32_t* order = order_.data() + j * species_;
    std::iota(order, order + species_, uint32_t{0});
    std::sort(order, order + species_, [&](uint32_t a, uint32_t b) {
      return values_[a * tests_ + j] < values_[b * tests_ + j];
    });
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

SeparationIndex::Stretch SeparationIndex::UnseparatedStretch(size_t j, float value) const {
  // Along the order the difference to value grows, so the signs run -1 ... -1, 0 ... 0, +1 ... +1.
  size_t low = 0;
  size_t high = species_;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (SeparationSign(ValueAt(j, middle), value) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  const size_t first = low;
  high = species_;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (SeparationSign(ValueAt(j, middle), value) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return Stretch{first, low};
}

void SeparationIndex::PartnersAfter(size_t a, PartnerSet* partners) const {
  partners->AssignAfter(a);
  if (a + 1 >= species_) return;
  uint64_t* words = partners->words();
  const size_t first_word = (a + 1) / kWordBits;
  const float* row = values_ + a * tests_;
  for (size_t j = 0; j < tests_; ++j) {
    const Stretch stretch = UnseparatedStretch(j, row[j]);
    if (stretch.first == 0 && stretch.end == species_) continue;
    // The bounds at or before the stretch's start and at or after its end.
    const size_t before = stretch.first / bound_width_;
    const size_t after = std::min(bounds_, (stretch.end + bound_width_ - 1) / bound_width_);
    bool left = true;
    if (before == 0 && after == bounds_) {
      // Both ends lie between the first and the last bound: single species only.
    } else if (before == 0) {
      left = KeepBelow(Below(j, after), first_word, words_, words);
    } else if (after == bounds_) {
      left = KeepNotBelow(Below(j, before), first_word, words_, words);
    } else {
      left = KeepBetween(Below(j, after), Below(j, before), first_word, words_, words);
    }
    if (!left) return;
    const uint32_t* order = order_.data() + j * species_;
    for (size_t r = before * bound_width_; r < stretch.first; ++r) partners->Remove(order[r]);
    const size_t after_position = std::min(species_, after * bound_width_);
    for (size_t r = stretch.end; r < after_position; ++r) partners->Remove(order[r]);
  }
}

}  // namespace talvorx
