#include <cmath>

#include "platform/random.h"
#include "world/world_builders.h"
#include "world/world_grid.h"

namespace ravlox {
namespace {

struct Blob {
  int x, y;  // base centre
  int W, H;  // nominal width and height of the ellipse
  int M;     // half-width of the examined square
};

constexpr Blob kBlobs[6] = {
    {12, 20, 6, 20, 20},  {12, 60, 6, 20, 20}, {47, 26, 6, 20, 20},
    {47, 60, 26, 10, 26}, {80, 12, 21, 6, 21}, {79, 52, 12, 6, 12},
};

constexpr double kRipple = 0.15;
constexpr double kWidthFrequency = 3.7;
constexpr double kHeightFrequency = 2.3;
constexpr double kCoreLimit = 0.92;
constexpr double kFringeLimit = 1.08;
constexpr int kFringeDensity = 28;

// Squared nominal distance beyond which no perturbation reaches, and below which every
// perturbation still gives a core cell.
constexpr double kSurelyOutside = (kFringeLimit * 1.15) * (kFringeLimit * 1.15) * (1 + 1e-6);
constexpr double kSurelyCore = (kCoreLimit * 0.85) * (kCoreLimit * 0.85) * (1 - 1e-6);

// Distance of a cell from the centre relative to the ellipse perturbed by the draws r1, r2,
// in 32-bit floats computed in double.
float BlobDistance(int dx_cells, int dy_cells, double half_width, double half_height, int r1,
                   int r2) {
  const float dx = static_cast<float>(dx_cells);
  const float dy = static_cast<float>(dy_cells);
  const float theta = static_cast<float>(std::atan2(double{dy}, double{dx}));
  const float ex = static_cast<float>(
      half_width * (1.0 + kRipple * std::sin(kWidthFrequency * theta + r1 / 50.0)));
  const float ey = static_cast<float>(
      half_height * (1.0 + kRipple * std::cos(kHeightFrequency * theta + r2 / 50.0)));
  const double ddx = dx, ddy = dy, dex = ex, dey = ey;
  return static_cast<float>(std::sqrt(ddx * ddx / (dex * dex) + ddy * ddy / (dey * dey)));
}

bool InPlayfield(int x, int y) {
  return x >= 1 && x <= kPlayfieldWidth && y >= 1 && y <= kPlayfieldHeight;
}

void LayBlob(WorldGridRecord& grid, Random& random, const Blob& blob) {
  const int cx = blob.x + random.Below(9) - 4;
  const int cy = blob.y + random.Below(9) - 4;
  const double half_width = blob.W / 2.0;
  const double half_height = blob.H / 2.0;
  for (int x = cx - blob.M; x <= cx + blob.M; ++x) {
    for (int y = cy - blob.M; y <= cy + blob.M; ++y) {
      // each cell is measured against its own randomly perturbed ellipse
      const int r1 = random.Below(100);
      const int r2 = random.Below(100);
      if (!InPlayfield(x, y)) continue;
      const int dx = x - cx, dy = y - cy;
      // the perturbed semi-axes lie within 0.85..1.15 of the nominal ones, so most cells
      // are settled without the trigonometry; the margins cover the float roundings
      const double q = double(dx) * dx / (half_width * half_width) +
                       double(dy) * dy / (half_height * half_height);
      if (q >= kSurelyOutside) continue;
      if (q < kSurelyCore) {
        grid.At(x, y).Kind = CellBarrier;
        continue;
      }
      const float d = BlobDistance(dx, dy, half_width, half_height, r1, r2);
      // the fringe draws only where the core did not already decide
      if (d < kCoreLimit || (d < kFringeLimit && random.Below(100) < kFringeDensity))
        grid.At(x, y).Kind = CellBarrier;
    }
  }
}

}  // namespace

void BuildRoundedBarriersWorld(WorldGridRecord& grid, Random& random) {
  ResetGrid(grid, CellFree);
  for (const Blob& blob : kBlobs) LayBlob(grid, random, blob);
  grid.StartClearance = 4;
}

}  // namespace ravlox
