#include "app/life_order.h"

#include <algorithm>
#include <numeric>

#include "genetics/lineage_file.h"
#include "platform/files.h"
#include "platform/mapped_file.h"

namespace ravlox {

LifeOrder ExpectedLongestFirst(const std::string& lineage_file, int generation) {
  LifeOrder order;
  std::iota(order.begin(), order.end(), 1);
  if (!RegularFileExists(lineage_file)) return order;
  std::array<long long, kAnimats + 1> expected{};
  {
    const MappedFile file(lineage_file);
    const std::string_view text = file.Text();
    // the rows of a generation are the last ones: only their pages are read
    std::size_t end = text.size();
    while (end > 0) {
      const std::size_t nl = end >= 2 ? text.rfind('\n', end - 2) : std::string_view::npos;
      const std::size_t start = nl == std::string_view::npos ? 0 : nl + 1;
      std::string_view line = text.substr(start, end - start);
      end = start;
      if (line.ends_with('\n')) line.remove_suffix(1);
      const std::optional<LineageRow> row = ParseLineageRow(line);
      if (!row || row->generation > generation) continue;
      if (row->generation < generation) break;
      expected[static_cast<std::size_t>(row->child)] = row->parent1_food;
    }
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return expected[static_cast<std::size_t>(a)] > expected[static_cast<std::size_t>(b)];
  });
  return order;
}

}  // namespace ravlox
