#include "check/partner_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvorx {
namespace {

std::vector<size_t> Members(const PartnerSet& set, size_t first) {
  std::vector<size_t> members;
  for (size_t i = set.NextFrom(first); i < set.species(); i = set.NextFrom(i + 1)) {
    members.push_back(i);
  }
  return members;
}

std::vector<size_t> Range(size_t first, size_t end) {
  std::vector<size_t> range;
  for (size_t i = first; i < end; ++i) range.push_back(i);
  return range;
}

// Every species after the one assigned, and no other, however the sets before it were left and
// wherever the words end.
TEST(PartnerSetTest, AssignAfterHoldsExactlyTheSpeciesAfter) {
  const struct {
    size_t species;
    std::vector<size_t> assigned;  // in turn; the last one is checked
  } cases[] = {
      {1, {0}},   {2, {0}},        {64, {0}},       {64, {62}},       {65, {63}},
      {65, {64}}, {130, {0, 129}}, {130, {127, 2}}, {130, {100, 64}}, {200, {150, 190, 10}},
  };
  for (const auto& c : cases) {
    PartnerSet set(c.species);
    for (const size_t a : c.assigned) {
      set.AssignAfter(a);
      // What an earlier species' scan leaves behind must not reach the next assignment.
      for (size_t i = 0; i < c.species; i += 3) set.Remove(i);
    }
    set.AssignAfter(c.assigned.back());
    const std::vector<size_t> after = Range(c.assigned.back() + 1, c.species);
    EXPECT_EQ(Members(set, 0), after) << c.species << " after " << c.assigned.back();
    EXPECT_EQ(set.CountFrom(0), after.size()) << c.species;
  }
}

// NextFrom and CountFrom start at any species, in a word or at its ends.
TEST(PartnerSetTest, NextAndCountFromAnySpecies) {
  PartnerSet set(150);
  set.AssignAfter(0);
  std::vector<size_t> kept;
  for (size_t i = 1; i < 150; ++i) {
    if (i % 7 == 0 || i == 63 || i == 64 || i == 149) {
      kept.push_back(i);
    } else {
      set.Remove(i);
    }
  }
  for (const size_t first : {0, 1, 7, 8, 63, 64, 65, 127, 128, 149, 150, 151}) {
    std::vector<size_t> expected;
    for (const size_t i : kept) {
      if (i >= first) expected.push_back(i);
    }
    EXPECT_EQ(Members(set, first), expected) << first;
    EXPECT_EQ(set.CountFrom(first), expected.size()) << first;
    EXPECT_EQ(set.NextFrom(first), expected.empty() ? 150 : expected.front()) << first;
  }
}

}  // namespace
}  // namespace talvorx
