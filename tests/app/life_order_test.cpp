#include "app/life_order.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

#include "genetics/lineage_file.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

class LifeOrderTest : public ::testing::Test {
 protected:
  void SetUp() override { file_ = (folder_ / "pop.lineage.tsv").string(); }
  void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

  testing::ScratchFolder folder_{"life-order"};
  std::string file_;
};

LifeOrder AnimatOrder() {
  LifeOrder order;
  std::iota(order.begin(), order.end(), 1);
  return order;
}

TEST_F(LifeOrderTest, AnimatOrderWithoutRowsOfTheGeneration) {
  EXPECT_EQ(ExpectedLongestFirst(file_, 0), AnimatOrder());  // no file
  Write(std::string(kLineageHeader) + "\r\n1\t5\tcross\t3\t4\t20\t1\t30\t1\r\n");
  EXPECT_EQ(ExpectedLongestFirst(file_, 2), AnimatOrder());
}

TEST_F(LifeOrderTest, ChildrenOfParentsThatAteMostBeginFirst) {
  // generation 2's rows: child 7 of a first parent that ate 10, child 3 a copy of one with 40,
  // child 9 of one with 45; a cut line and an older generation's row are not counted
  Write(std::string(kLineageHeader) + "\r\n" +
        "1\t1\tcross\t2\t3\t900\t1\t900\t1\r\n"
        "2\t9\tcross\t8\t4\t45\t0\t5\t0\r\n"
        "2\tgarbage\r\n"
        "2\t7\tcross+mutation\t3\t4\t10\t2\t50\t3\r\n"
        "2\t3\tcopy\t1\t\t40\t2\t\t\r\n");
  const LifeOrder order = ExpectedLongestFirst(file_, 2);
  EXPECT_EQ(order[0], 9);
  EXPECT_EQ(order[1], 3);
  EXPECT_EQ(order[2], 7);
  EXPECT_EQ(order[3], 1);  // the others as they come
  EXPECT_EQ(order[4], 2);
  EXPECT_EQ(order[kAnimats - 1], kAnimats);
}

TEST_F(LifeOrderTest, RowsOfTheGenerationFarFromTheEndAreRead) {
  // the generation's first row lies some hundred kilobytes before the end of the file
  std::string text = std::string(kLineageHeader) + "\r\n";
  for (int k = 0; k < 2000; ++k) text += "2\t9\tcross\t1\t2\t900\t1\t900\t1\r\n";
  text += "3\t5\tcross\t1\t2\t99\t1\t1\t1\r\n";
  for (int k = 0; k < 4000; ++k)
    text += "3\t" + std::to_string(k % 4 + 1) + "\tcross\t1\t2\t1\t1\t1\t1\r\n";
  ASSERT_GT(text.size(), 100000u);
  Write(text);
  const LifeOrder order = ExpectedLongestFirst(file_, 3);
  EXPECT_EQ(order[0], 5);
  EXPECT_EQ(order[1], 1);
  EXPECT_EQ(order[5], 6);  // those without rows after those that ate
}

}  // namespace
}  // namespace ravlox
