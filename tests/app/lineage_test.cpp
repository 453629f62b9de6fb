/*
 * Tests an index over rows of children and their parents, and two results derived from it: the
 * line of first parents and a family tree as Graphviz text. A row carries the scores of the
 * parents, not of the child, so the scores of generation 1 are found in the rows of generation 2.
 * The tests share one small table of two generations, which they copy before changing it.
 */
#include "app/lineage.h"

#include <gtest/gtest.h>

namespace ravlox {
namespace {

// A second parent of 0 stands for none and turns the scheme into copy. Bumps are ten times the
// food, so a test that expects 11 and 110 would notice the two values being swapped.
LineageRow Row(int g, int child, int p1, int p2, long long food1, long long food2 = 0) {
  LineageRow r;
  r.generation = g;
  r.child = child;
  r.scheme = p2 ? "cross" : "copy";
  r.parent1 = p1;
  r.parent2 = p2;
  r.parent1_food = food1;
  r.parent1_bumps = 10 * food1;
  r.parent2_food = food2;
  r.parent2_bumps = 10 * food2;
  return r;
}

// generation 1: child 1 of 5 and 9; generation 2: child 1 of 1 and 7, child 7 a copy of 3
const std::vector<LineageRow> kRows = {Row(1, 1, 5, 9, 50, 90), Row(1, 3, 9, 5, 90, 50),
                                       Row(1, 7, 4, 2, 40, 20), Row(2, 1, 1, 7, 11, 77),
                                       Row(2, 2, 3, 0, 33)};

TEST(LineageTest, LineOfDescentFollowsFirstParentsToTheFirstGeneration) {
  const LineageIndex index(kRows);
  EXPECT_EQ(index.LastGeneration(), 2);
  const std::vector<Ancestor> line = LineOfDescent(index, 2, 1);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[0].generation, 2);
  EXPECT_FALSE(line[0].scores);  // generation 2 was never a parent
  EXPECT_EQ(line[1].animat, 1);
  // Animat 1 of generation 1 gets its scores from the row of child 1 in generation 2, where it is
  // the first parent with food 11.
  EXPECT_EQ(line[1].scores, (std::pair<long long, long long>{11, 110}));
  // Generation 0 has no rows of its own and is known only through its children, so the line ends
  // there: 2/1, then 1/1, then 0/5.
  EXPECT_EQ(line[2].generation, 0);
  EXPECT_EQ(line[2].animat, 5);
  EXPECT_EQ(line[2].scores, (std::pair<long long, long long>{50, 500}));
}

TEST(LineageTest, ScoresGivenForAWholeGenerationNameAnimatsThatBredNothing) {
  LineageIndex index(kRows);
  EXPECT_FALSE(index.Scores(1, 200));
  // No row names animat 200 as a parent, so its scores exist only once they are added separately.
  index.AddScores(1, 200, 4, 44);
  EXPECT_EQ(index.Scores(1, 200), (std::pair<long long, long long>{4, 44}));
  EXPECT_FALSE(index.Scores(9, 1));
}

TEST(LineageTest, AnAnimatWithoutRowsIsItsOwnLine) {
  const LineageIndex index(kRows);
  EXPECT_EQ(LineOfDescent(index, 2, 100).size(), 1u);
  EXPECT_EQ(LineOfDescent(LineageIndex({}), 0, 1).size(), 1u);
}

TEST(LineageTest, FamilyTreeHasBothParentsOverTheDepthTheSecondDashed) {
  const LineageIndex index(kRows);
  const std::string dot = FamilyTreeDot(index, 2, 1, 2);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(dot.rfind("digraph lineage {", 0), 0u);
  EXPECT_NE(dot.find("g1a1 -> g2a1 [color=\"#D55E00\"];"), std::string::npos);
  EXPECT_NE(dot.find("g1a7 -> g2a1 [style=dashed, color=\"#D55E00\"];"), std::string::npos);
  EXPECT_NE(dot.find("g0a4 -> g1a7 [color=\"#D55E00\"];"), std::string::npos);
  EXPECT_NE(dot.find("g0a5 -> g1a1 [color=\"#D55E00\"];"), std::string::npos);
  // the legend names the schemes drawn, in their colours
  EXPECT_NE(dot.find("<font color=\"#D55E00\">&#9473;&#9473; cross</font>"), std::string::npos);
  // The one copy row belongs to child 2, which is outside this tree, so neither an edge nor the
  // legend may mention that scheme.
  EXPECT_EQ(dot.find("copy"), std::string::npos);
  const std::string copy = FamilyTreeDot(index, 2, 2, 1);
  EXPECT_NE(copy.find("g1a3 -> g2a2 [color=\"#0072B2\"];"), std::string::npos);
  EXPECT_NE(copy.find("<font color=\"#0072B2\">&#9473;&#9473; copy</font>"), std::string::npos);
  EXPECT_EQ(copy.find("cross"), std::string::npos);
  EXPECT_NE(dot.find("g1a1 [label=\"1\\nfood 11\"]"), std::string::npos);
  // depth 1 stops at the parents
  EXPECT_EQ(FamilyTreeDot(index, 2, 1, 1).find("g0a"), std::string::npos);
}

TEST(LineageTest, FamilyTreeShowsASchemeOfNoKnownNameAsWritten) {
  std::vector<LineageRow> rows = kRows;
  // Row 3 is child 1 of generation 2, the only row drawn at depth 1. Its unknown scheme falls back
  // to grey, and its markup characters must be escaped because the legend is HTML-like text.
  rows[3].scheme = "<b>&";
  const std::string dot = FamilyTreeDot(LineageIndex(rows), 2, 1, 1);
  EXPECT_NE(dot.find("g1a1 -> g2a1 [color=\"#999999\"];"), std::string::npos);
  EXPECT_NE(dot.find("&#9473;&#9473; &lt;b&gt;&amp;</font>"), std::string::npos);
}

}  // namespace
}  // namespace ravlox
