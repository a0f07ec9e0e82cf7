// PartnerSet is a set of a database's species (from 0), one bit each in words of 64: the
// partners of one species that no test separates from it, narrowed a word at a time.
#ifndef TALVORX_CHECK_PARTNER_SET_H_
#define TALVORX_CHECK_PARTNER_SET_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvorx {

class PartnerSet {
 public:
  static constexpr size_t kWordBits = 64;

  // An empty set of species 0 to species - 1.
  explicit PartnerSet(size_t species);

  // The species the set can hold.
  size_t species() const { return species_; }
  // Every species after a, and no other.
  void AssignAfter(size_t a);
  void Remove(size_t i) { words_[i / kWordBits] &= ~(uint64_t{1} << (i % kWordBits)); }
  bool Contains(size_t i) const { return (words_[i / kWordBits] >> (i % kWordBits)) & 1; }
  // The first member at or after i; species() when there is none.
  size_t NextFrom(size_t i) const;
  // How many members lie at or after i.
  size_t CountFrom(size_t i) const;

  // The words, species i at bit i % 64 of word i / 64; the bits beyond the last species are 0
  // and must stay so.
  uint64_t* words() { return words_.data(); }
  size_t word_count() const { return words_.size(); }
  // The words before this one are 0.
  size_t first_set_word() const { return first_set_word_; }

 private:
  size_t species_;
  std::vector<uint64_t> words_;
  // The set only ever loses members between assignments, so the words before the first one
  // AssignAfter set stay 0.
  size_t first_set_word_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_CHECK_PARTNER_SET_H_
