#include "check/separation_index.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ident/separation.h"

namespace talvorx {
namespace {

// The members of a set from species first on, in order.
std::vector<size_t> Members(const PartnerSet& set, size_t first) {
  std::vector<size_t> members;
  for (size_t i = set.NextFrom(first); i < set.species(); i = set.NextFrom(i + 1)) {
    members.push_back(i);
  }
  return members;
}

// The index's partners of every species in turn.
std::vector<std::vector<size_t>> IndexPartners(const std::vector<float>& values, size_t species,
                                               size_t tests) {
  const SeparationIndex index(values.data(), species, tests);
  PartnerSet partners(species);
  std::vector<std::vector<size_t>> all;
  for (size_t a = 0; a < species; ++a) {
    index.PartnersAfter(a, &partners);
    all.push_back(Members(partners, 0));
    EXPECT_EQ(partners.CountFrom(0), all.back().size()) << "species " << a;
  }
  return all;
}

// Every pair compared on every test with the rule itself.
std::vector<std::vector<size_t>> PairByPairPartners(const std::vector<float>& values,
                                                    size_t species, size_t tests) {
  std::vector<std::vector<size_t>> all(species);
  for (size_t a = 0; a < species; ++a) {
    for (size_t b = a + 1; b < species; ++b) {
      bool separated = false;
      for (size_t j = 0; j < tests; ++j) {
        separated = separated || SeparationSign(values[a * tests + j], values[b * tests + j]) != 0;
      }
      if (!separated) all[a].push_back(b);
    }
  }
  return all;
}

// A value as a probability file writes it with two decimals, read as the check reads it.
float TwoDecimals(int hundredths) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
  return std::strtof(text, nullptr);
}

TEST(SeparationIndexTest, TheRuleDecidesEachPairAtTheBound) {
  // 9.55 - 3.05 in single precision is 6.50000024 and separates; 9.99 - 3.49 is 6.49999976 and
  // does not; 9.5 - 3 is exactly the bound and does not.
  const struct {
    std::vector<float> values;  // one test
    std::vector<std::vector<size_t>> partners;
  } cases[] = {
      {{9.55f, 3.05f}, {{}, {}}},
      {{3.05f, 9.55f}, {{}, {}}},
      {{9.99f, 3.49f}, {{1}, {}}},
      {{9.5f, 3.0f}, {{1}, {}}},
      {{9.55f, 3.05f, 9.99f, 3.49f}, {{2, 3}, {3}, {3}, {}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IndexPartners(c.values, c.values.size(), 1), c.partners) << c.values.front();
  }
}

// Random databases of every kind of value the report can show, from a few species to several
// words and bounds' worth, with fewer and more tests than the index orders: the index finds
// exactly the partners the pair-by-pair rule finds.
TEST(SeparationIndexTest, FindsThePartnersThePairByPairRuleFinds) {
  const std::vector<float> edges = {9.55f, 3.05f, 9.99f, 3.49f, 3.5f,  10.0f, 0.0f,  6.5f,
                                    0.01f, 5.0f,  9.5f,  3.0f,  7.5f,  1.0f,  6.51f, 3.04f,
                                    9.54f, 3.06f, 9.56f, 3.48f, 9.98f, -0.0f, 6.49f};
  const std::vector<float> extremes = {FLT_MAX,      -FLT_MAX, 1e30f, -1e30f, FLT_MIN,
                                       FLT_TRUE_MIN, -3.0f,    13.0f, 16.5f,  -6.5f};
  enum Kind { kTwoDecimals, kEdges, kFewValues, kMixed };
  const struct {
    size_t species;
    size_t tests;
  } shapes[] = {{1, 1},    {2, 3},    {31, 1},   {32, 2},  {33, 1},   {63, 4},
                {64, 1},   {65, 5},   {97, 1},   {128, 3}, {129, 2},  {200, 1},
                {257, 10}, {300, 16}, {100, 17}, {70, 40}, {150, 25}, {40, 100}};
  std::mt19937 random(2027);
  for (const Kind kind : {kTwoDecimals, kEdges, kFewValues, kMixed}) {
    for (const auto& shape : shapes) {
      std::vector<float> values(shape.species * shape.tests);
      for (float& value : values) {
        switch (kind) {
          case kTwoDecimals:
            value = TwoDecimals(static_cast<int>(random() % 1001));
            break;
          case kEdges:
            value = edges[random() % edges.size()];
            break;
          case kFewValues:
            value = TwoDecimals(std::vector<int>{150, 500, 800, 999}[random() % 4]);
            break;
          case kMixed:
            if (random() % 4 == 0) {
              value = edges[random() % edges.size()];
            } else if (random() % 16 == 0) {
              value = extremes[random() % extremes.size()];
            } else {
              value = TwoDecimals(static_cast<int>(random() % 1001));
            }
            break;
        }
      }
      EXPECT_EQ(IndexPartners(values, shape.species, shape.tests),
                PairByPairPartners(values, shape.species, shape.tests))
          << "kind " << kind << ", " << shape.species << " x " << shape.tests;
    }
  }
}

}  // namespace
}  // namespace talvorx
