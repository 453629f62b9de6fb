#include "genetics/breeding.h"

#include <string>

#include "genetics/breed_child.h"
#include "genetics/genotype_files.h"
#include "genetics/population_values.h"
#include "platform/text_writer.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

constexpr int kStandardParents = 60;
constexpr int kElitistParents = 59;
constexpr int kChildrenPerParent = 4;
static_assert(kStandardParents * kChildrenPerParent == kAnimats);
static_assert(4 + kElitistParents * kChildrenPerParent == kAnimats);

void StartPopulationWorkCopy(int next_generation) {
  TextWriter out(Population.PopulationWorkCopy);
  out.WriteLine("[Main]");
  out.Write("PopulationName=");
  out.WriteLine(Population.PopulationName);
  out.Write("PopulationGeneration=");
  out.WriteInt(next_generation);
  out.EndLine();
  out.Write("GeneticAlphabetType=");
  out.WriteLine(WorldOptions.GeneticAlphabetType);
  out.Close();
}

// Files the child in the work file as the next child number.
class ChildCounter {
 public:
  ChildCounter(const ChildWorkPaths& paths, MainWindow& window) : paths_(paths), window_(window) {}
  void Store() {
    ++c_;
    StoreChildGenotype(paths_.child, c_);
    window_.ProcessPendingEvents();
    window_.ProgressBar1Step();
  }

 private:
  const ChildWorkPaths& paths_;
  MainWindow& window_;
  int c_ = 0;
};

void BreedFourChildrenEach(const RankList& ranks, int parents, const ChildWorkPaths& paths, int g,
                           ChildCounter& counter, MainWindow& window, Random& random) {
  for (int k = 1; k <= parents; ++k) {
    for (int slot = 1; slot <= kChildrenPerParent; ++slot) {
      const int v = DrawPartnerRank(k, slot, random);
      BreedChildGenotype(paths, ranks[k], ranks[v], slot, g, window, random);
      counter.Store();
    }
  }
}

}  // namespace

RankList RankAnimats(AnimatRecordTable& animats) {
  // a mask rather than FoodEaten = -1 marks the ranked ones, so that no count is ever
  // overwritten and even a negative one is ranked
  std::array<bool, kAnimats + 1> ranked{};
  RankList ranks{};
  for (int rank = 1; rank <= kAnimats; ++rank) {
    int best = 0;
    for (int n = 1; n <= kAnimats; ++n) {
      if (!ranked[n] && (best == 0 || animats[n].FoodEaten > animats[best].FoodEaten)) best = n;
    }
    ranks[rank] = best;
    ranked[best] = true;
    animats[best].SavedFood = animats[best].FoodEaten;
  }
  return ranks;
}

int PartnerRankRange(int slot) {
  switch (slot) {
    case 1:
    case 2:
      return 80;
    case 3:
      return 120;
    default:
      return 200;
  }
}

int DrawPartnerRank(int k, int slot, Random& random) {
  const int range = PartnerRankRange(slot);
  int v = k;
  while (v == k) v = random.Below(range) + 1;
  return v;
}

void BreedNewGeneration(AnimatRecordTable& animats, int g, MainWindow& window, Random& random) {
  window.SetCaption("Ravlox - " + Population.PopulationName + " - Breeding new generation " +
                    std::to_string(g + 1));
  window.Memo2Append("----------------------------");
  window.Memo2Append("Generating animats for generation : " + std::to_string(g + 1));
  const RankList ranks = RankAnimats(animats);
  window.ProcessPendingEvents();
  const ChildWorkPaths paths = PopulationChildWorkPaths();
  StartPopulationWorkCopy(g + 1);
  ChildCounter counter(paths, window);
  if (WorldOptions.UseStandardGeneticAlgorithm) {
    window.Memo2Append("Using Standard Genetic Algorithm");
    BreedFourChildrenEach(ranks, kStandardParents, paths, g, counter, window, random);
    return;
  }
  window.Memo2Append("Using Elitist Genetic Algorithm.");
  for (int rank = 1; rank <= 2; ++rank) {
    CopyParentGenotype(paths.child, ranks[rank]);
    counter.Store();
    MutateChildGenotype(paths, g, window, random);
    counter.Store();
  }
  BreedFourChildrenEach(ranks, kElitistParents, paths, g, counter, window, random);
}

}  // namespace ravlox
