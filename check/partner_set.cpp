#include "check/partner_set.h"

#include <algorithm>
#include <bit>

namespace talvorx {

namespace {

// The set bits of a word, counted in its bytes and then added up, in a form the compiler turns
// into vector instructions at the program's flags (a count instruction of its own is not part of
// them).
uint64_t BitsSet(uint64_t word) {
  word -= (word >> 1) & 0x5555555555555555u;
  word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return (word * 0x0101010101010101u) >> 56;
}

}  // namespace

PartnerSet::PartnerSet(size_t species)
    : species_(species), words_((species + kWordBits - 1) / kWordBits, 0) {}

void PartnerSet::AssignAfter(size_t a) {
  const size_t first = std::min(a + 1, species_);
  const size_t first_word = std::min(first / kWordBits, words_.size());
  // The words before the first set one are 0 already; of those since, the ones before a's.
  std::fill(words_.begin() + static_cast<std::ptrdiff_t>(std::min(first_set_word_, first_word)),
            words_.begin() + static_cast<std::ptrdiff_t>(first_word), 0);
  first_set_word_ = first_word;
  if (first == species_) {
    std::fill(words_.begin() + static_cast<std::ptrdiff_t>(first_word), words_.end(), 0);
    return;
  }
  words_[first_word] = ~uint64_t{0} << (first % kWordBits);
  std::fill(words_.begin() + static_cast<std::ptrdiff_t>(first_word) + 1, words_.end(),
            ~uint64_t{0});
  const size_t used_bits = species_ % kWordBits;
  if (used_bits != 0) words_.back() &= ~(~uint64_t{0} << used_bits);
}

size_t PartnerSet::NextFrom(size_t i) const {
  if (i >= species_) return species_;
  size_t word = i / kWordBits;
  uint64_t bits = words_[word] & (~uint64_t{0} << (i % kWordBits));
  while (bits == 0) {
    if (++word == words_.size()) return species_;
    bits = words_[word];
  }
  return word * kWordBits + static_cast<size_t>(std::countr_zero(bits));
}

size_t PartnerSet::CountFrom(size_t i) const {
  if (i >= species_) return 0;
  const size_t first_word = i / kWordBits;
  uint64_t count = BitsSet(words_[first_word] & (~uint64_t{0} << (i % kWordBits)));
  for (size_t word = first_word + 1; word < words_.size(); ++word) count += BitsSet(words_[word]);
  return static_cast<size_t>(count);
}

}  // namespace talvorx
