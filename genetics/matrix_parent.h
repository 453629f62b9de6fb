#pragma once
// A Matrix parent's connection entries, read once for all the children it has.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "brain/animat_record.h"
#include "genetics/genotype_format.h"
#include "genetics/population_values.h"

namespace ravlox {

// The 65536 entries that follow the first line, as crossover reads them, each kept as the
// index of its (flag, value) pair in a table of the parent's distinct pairs.
class MatrixParent {
 public:
  // False, with nothing kept, when the file cannot be read so or holds more than 256
  // distinct pairs; the children of such a parent are then crossed from the file.
  bool Read(const std::string& path);
  const std::uint8_t* Codes() const { return codes_.data(); }
  const MatrixEntry* Pairs() const { return pairs_.data(); }

 private:
  std::vector<std::uint8_t> codes_;
  std::vector<MatrixEntry> pairs_;
};

// The parents of one breeding, each read from its GenotypeFile in `population` when a child first
// needs it; safe to use from several threads.
class MatrixParents {
 public:
  explicit MatrixParents(const PopulationValuesRecord& population) : population_(population) {}
  // The entries of animat n (1..240), or nullptr when they are to be read from the file.
  const MatrixParent* Get(int n);

 private:
  const PopulationValuesRecord& population_;
  std::array<std::once_flag, kAnimats + 1> read_;
  std::array<std::unique_ptr<MatrixParent>, kAnimats + 1> parents_;
};

}  // namespace ravlox
