/*
 * Loads a parent's matrix into a compact form, one byte per entry pointing into a table of
 * distinct pairs, and caches it so that each parent is read at most once per breeding unless
 * reading throws. A parent that does not fit this form is reported by a null pointer.
 */
#include "genetics/matrix_parent.h"

#include <array>
#include <exception>
#include <utility>

#include "genetics/genotype_format.h"
#include "genetics/population_values.h"
#include "platform/text_reader.h"

namespace ravlox {

namespace {

bool Same(const MatrixEntry& a, const MatrixEntry& b) {
  return a.flag == b.flag && a.value == b.value;
}

}  // namespace

bool MatrixParent::Read(const std::string& path) {
  codes_.assign(kConnectionEntries, 0);
  pairs_.clear();
  // the code of each usual entry once it has one, so that no table is searched for them
  std::array<int, kUsualEntries> usual_codes;
  usual_codes.fill(-1);
  bool kept = true;
  try {
    TextReader file(path);
    file.SkipLine();
    for (int entry = 0; entry < kConnectionEntries && kept; ++entry) {
      MatrixEntry read;
      file.ReadIntPairLine(read.flag, read.value);
      const int usual = UsualEntryNumber(read.flag, read.value);
      int* known = usual < 0 ? nullptr : &usual_codes[static_cast<std::size_t>(usual)];
      std::size_t code = 0;
      // A usual pair seen before gets its code directly; other pairs are searched for in the table
      // and appended when new.
      if (known && *known >= 0) {
        code = static_cast<std::size_t>(*known);
      } else {
        while (code < pairs_.size() && !Same(pairs_[code], read)) ++code;
        if (code == pairs_.size()) pairs_.push_back(read);
        if (known) *known = static_cast<int>(code);
      }
      // The 257th distinct pair would get code 256, which does not fit in a byte. The loop then
      // stops, and the cut-off code stored below is cleared with the rest.
      kept = code < 256;
      codes_[static_cast<std::size_t>(entry)] = static_cast<std::uint8_t>(code);
    }
  } catch (const std::exception&) {
    // the cross from the file meets the same problem and reports it
    kept = false;
  }
  if (!kept) {
    codes_.clear();
    pairs_.clear();
  }
  return kept;
}

const MatrixParent* MatrixParents::Get(int n) {
  const auto index = static_cast<std::size_t>(n);
  // Threads asking for the same parent wait for the first one to finish reading, while other
  // parents have their own flags. A Read that returns false still uses up the flag, so the pointer
  // stays null and the file is not tried again.
  std::call_once(read_[index], [&] {
    auto parent = std::make_unique<MatrixParent>();
    if (parent->Read(GenotypeFile(population_, n))) parents_[index] = std::move(parent);
  });
  return parents_[index].get();
}

}  // namespace ravlox
