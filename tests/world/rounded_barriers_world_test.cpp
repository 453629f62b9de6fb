/*
 * Checks the rounded-barriers builder over many seeds in two independent ways. One test uses
 * geometry alone: it searches for blob centres that could explain the barriers and holds them
 * against the smallest and widest ellipses. Another rebuilds each world with a plain reference and
 * compares both the cells and the next draw of the two generators. The others cover the
 * playfield's edge and repeatability.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/random.h"
#include "world/grid_helpers.h"
#include "world/world_builders.h"

namespace ravlox {
namespace {

using testing::IsBarrier;

struct Blob {
  int x, y, W, H;
};

constexpr Blob kBlobs[6] = {{12, 20, 6, 20},  {12, 60, 6, 20}, {47, 26, 6, 20},
                            {47, 60, 26, 10}, {80, 12, 21, 6}, {79, 52, 12, 6}};

// Normalised squared distance of (x, y) from a centre, for semi-axes scaled by `scale`.
double Reach(const Blob& blob, int cx, int cy, int x, int y, double scale) {
  const double ax = scale * blob.W / 2.0, ay = scale * blob.H / 2.0;
  const double dx = x - cx, dy = y - cy;
  return dx * dx / (ax * ax) + dy * dy / (ay * ay);
}

// Every cell that lies well inside the smallest core around (cx, cy) is a barrier.
bool CoreIsSolid(const WorldGridRecord& grid, const Blob& blob, int cx, int cy) {
  for (int x = cx - blob.W; x <= cx + blob.W; ++x) {
    for (int y = cy - blob.H; y <= cy + blob.H; ++y) {
      // Semi-axes shrink to 0.85 at the least and d below 0.92 needs no draw, so these cells are
      // barriers whatever was drawn. For W = 6 the semi-axis is 3 * 0.782 = 2.35: an offset of 2
      // columns gives 0.73 and is required, 3 gives 1.64 and is not.
      if (Reach(blob, cx, cy, x, y, 0.85 * 0.92) < 0.99 && !IsBarrier(grid, x, y)) return false;
    }
  }
  return true;
}

// The layout computed cell by cell in full, as a reference for the builder's shortcuts.
void BuildBlobsInFull(WorldGridRecord& grid, Random& random) {
  // Half the side of the scanned square, max(W, H) of each blob. It shapes the random stream too,
  // since each scanned cell costs two draws even where no barrier can appear.
  constexpr int kM[6] = {20, 20, 20, 26, 21, 12};
  ResetGrid(grid, CellFree);
  for (int k = 0; k < 6; ++k) {
    const Blob& blob = kBlobs[k];
    const int cx = blob.x + random.Below(9) - 4;
    const int cy = blob.y + random.Below(9) - 4;
    for (int x = cx - kM[k]; x <= cx + kM[k]; ++x) {
      for (int y = cy - kM[k]; y <= cy + kM[k]; ++y) {
        const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
        const float theta = static_cast<float>(std::atan2(double{dy}, double{dx}));
        const int r1 = random.Below(100);
        const float ex =
            static_cast<float>(blob.W / 2.0 * (1 + 0.15 * std::sin(3.7 * theta + r1 / 50.0)));
        const int r2 = random.Below(100);
        const float ey =
            static_cast<float>(blob.H / 2.0 * (1 + 0.15 * std::cos(2.3 * theta + r2 / 50.0)));
        const float d = static_cast<float>(
            std::sqrt(double{dx} * dx / (double{ex} * ex) + double{dy} * dy / (double{ey} * ey)));
        // Must stand before the fringe draw: a cell outside the playfield costs two draws, one
        // inside with d from 0.92 to below 1.08 costs three.
        if (!testing::InPlayfield(x, y)) continue;
        if (d < 0.92 || (d < 1.08 && random.Below(100) < 28)) grid.At(x, y).Kind = CellBarrier;
      }
    }
  }
  grid.StartClearance = 4;
}

struct Centre {
  int blob, x, y;
};

class RoundedBarriersWorldTest : public ::testing::Test {
 protected:
  // Starts full of barriers and is reused for each seed, so the tests also depend on the builder
  // resetting it.
  std::unique_ptr<WorldGridRecord> grid_ = testing::NewGrid(CellBarrier);
};

TEST_F(RoundedBarriersWorldTest, SolidCoresAndNoBarrierBeyondTheWidestEllipse) {
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    Random random(seed);
    BuildRoundedBarriersWorld(*grid_, random);
    ASSERT_EQ(testing::OpenBorderCells(*grid_), 0) << seed;
    ASSERT_EQ(grid_->StartClearance, 4);
    // the centres whose cores are solid; the true centre is among them
    std::vector<Centre> centres;
    for (int k = 0; k < 6; ++k) {
      const Blob& blob = kBlobs[k];
      bool any = false;
      for (int a = -4; a <= 4; ++a) {
        for (int b = -4; b <= 4; ++b) {
          // Fringe cells can make a neighbouring centre pass as well, so a blob may contribute
          // several centres; that only loosens the coverage check below.
          if (!CoreIsSolid(*grid_, blob, blob.x + a, blob.y + b)) continue;
          centres.push_back({k, blob.x + a, blob.y + b});
          any = true;
        }
      }
      ASSERT_TRUE(any) << "blob " << k + 1 << " has no solid core, seed " << seed;
    }
    for (int x = 1; x <= 100; ++x) {
      for (int y = 1; y <= 80; ++y) {
        if (!IsBarrier(*grid_, x, y)) continue;
        bool covered = false;
        for (const Centre& c : centres) {
          // For W = 6 the widest semi-axis is 3 * 1.242 = 3.73: an offset of 3 columns gives 0.65
          // and is covered, 4 gives 1.15 and is not.
          covered = covered || Reach(kBlobs[c.blob], c.x, c.y, x, y, 1.08 * 1.15) < 1.01;
        }
        ASSERT_TRUE(covered) << "stray barrier at " << x << "," << y << ", seed " << seed;
      }
    }
  }
}

TEST_F(RoundedBarriersWorldTest, SameCellsAndDrawsAsTheFullComputation) {
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    Random random(seed), replay(seed);
    BuildRoundedBarriersWorld(*grid_, random);
    auto reference = testing::NewGrid();
    BuildBlobsInFull(*reference, replay);
    ASSERT_TRUE(testing::SameKinds(*grid_, *reference)) << seed;
    // Equal next values show that both sides used up the same stretch of the stream, which equal
    // cells alone would not.
    ASSERT_EQ(random.Below(1000000), replay.Below(1000000)) << seed;
  }
}

TEST_F(RoundedBarriersWorldTest, BlobsStayWellInsideThePlayfield) {
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    Random random(seed);
    BuildRoundedBarriersWorld(*grid_, random);
    for (int x = 1; x <= 100; ++x) {
      // The first blob comes closest on the left: its centre is at least 8 and it reaches 3.73
      // columns, so it starts at column 5.
      ASSERT_FALSE(IsBarrier(*grid_, x, 1));
      ASSERT_FALSE(IsBarrier(*grid_, x, 80));
    }
    for (int y = 1; y <= 80; ++y) {
      ASSERT_FALSE(IsBarrier(*grid_, 1, y));
      ASSERT_FALSE(IsBarrier(*grid_, 100, y));
    }
  }
}

TEST_F(RoundedBarriersWorldTest, SameSeedSameWorldOtherSeedOtherFringe) {
  Random first(21), again(21), other(22);
  BuildRoundedBarriersWorld(*grid_, first);
  auto same = testing::NewGrid();
  BuildRoundedBarriersWorld(*same, again);
  EXPECT_TRUE(testing::SameKinds(*grid_, *same));
  auto different = testing::NewGrid();
  BuildRoundedBarriersWorld(*different, other);
  EXPECT_FALSE(testing::SameKinds(*grid_, *different));
}

}  // namespace
}  // namespace ravlox
