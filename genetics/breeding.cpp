#include "genetics/breeding.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "brain/section_search.h"
#include "genetics/breed_child.h"
#include "genetics/genotype_files.h"
#include "genetics/lsys_crossover.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/text_writer.h"
#include "settings/world_options.h"

namespace ravlox {

int BreedingThreads = 0;

namespace {

constexpr int kStandardParents = 60;
constexpr int kElitistParents = 59;
constexpr int kChildrenPerParent = 4;
static_assert(kStandardParents * kChildrenPerParent == kAnimats);
static_assert(4 + kElitistParents * kChildrenPerParent == kAnimats);

using ChildPlans = std::array<ChildPlan, kAnimats + 1>;

void StartPopulationWorkCopy(TextWriter& out, int next_generation) {
  out.WriteLine("[Main]");
  out.Write("PopulationName=");
  out.WriteLine(Population.PopulationName);
  out.Write("PopulationGeneration=");
  out.WriteInt(next_generation);
  out.EndLine();
  out.Write("GeneticAlphabetType=");
  out.WriteLine(WorldOptions.GeneticAlphabetType);
}

// Every child's partner rank and then its seed, in child order, from the process stream.
ChildPlans PlanChildren(const RankList& ranks, bool standard, Random& random) {
  ChildPlans plans{};
  int c = 0;
  auto add = [&](ChildPlan plan) {
    plan.seed = random.NextSeed();
    plans[static_cast<std::size_t>(++c)] = plan;
  };
  if (!standard) {
    for (int rank = 1; rank <= 2; ++rank) {
      add({ChildPlan::Kind::kCopy, ranks[rank], 0, 0, 0});
      add({ChildPlan::Kind::kMutatedCopy, ranks[rank], 0, 0, 0});
    }
  }
  const int parents = standard ? kStandardParents : kElitistParents;
  for (int k = 1; k <= parents; ++k) {
    for (int slot = 1; slot <= kChildrenPerParent; ++slot) {
      const int v = DrawPartnerRank(k, slot, random);
      add({ChildPlan::Kind::kCross, ranks[k], ranks[v], slot, 0});
    }
  }
  return plans;
}

int ThreadCount() {
  if (BreedingThreads > 0) return std::min(BreedingThreads, kAnimats);
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(std::min<unsigned>(cores, kAnimats)) : 1;
}

// The children made on worker threads, each filed as its NextGenotypeFile by the worker
// that made it, and handed to the caller in child order.
class ChildMakers {
 public:
  ChildMakers(const ChildPlans& plans, int g, int lsys_pieces, int threads)
      : plans_(plans), g_(g), lsys_pieces_(lsys_pieces) {
    for (int t = 0; t < threads; ++t) workers_.emplace_back([this] { Work(); });
  }
  // When breeding ends early, the NextGenotypeFiles of the children after the last one
  // handed out are removed, as if the children had been made one after another.
  ~ChildMakers() {
    stop_ = true;
    for (std::thread& w : workers_) w.join();
    const int picked = std::min<int>(next_ - 1, kAnimats);
    for (int c = handed_ + 1; c <= picked; ++c) {
      try {
        DeleteFileIfExists(NextGenotypeFile(c));
      } catch (const FileError&) {
        // a stray that cannot be removed is overwritten by the next breeding
      }
    }
  }

  // Waits for child c; rethrows what making it raised. A failure stops the workers from
  // starting more children, but those already under way finish, so that the caller meets
  // the first failure in child order.
  MadeChild& Wait(int c) {
    const auto index = static_cast<std::size_t>(c);
    std::unique_lock<std::mutex> lock(mutex_);
    made_.wait(lock, [&] { return done_[index]; });
    if (errors_[index]) std::rethrow_exception(errors_[index]);
    handed_ = c;
    return children_[index];
  }

 private:
  void Work() {
    TextBuffer scratch;
    for (int c = next_++; c <= kAnimats && !stop_; c = next_++) {
      const auto index = static_cast<std::size_t>(c);
      std::exception_ptr error;
      try {
        MakeChild(plans_[index], g_, lsys_pieces_, scratch, children_[index]);
        // on disk before the rotation marker can name it
        WriteSyncedTextFile(NextGenotypeFile(c), children_[index].text);
      } catch (...) {
        error = std::current_exception();
        stop_ = true;
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        errors_[index] = error;
        done_[index] = true;
      }
      made_.notify_all();
    }
  }

  const ChildPlans& plans_;
  const int g_;
  const int lsys_pieces_;
  std::atomic<int> next_{1};
  int handed_ = 0;  // the last child Wait returned
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable made_;
  std::array<bool, kAnimats + 1> done_{};
  std::array<std::exception_ptr, kAnimats + 1> errors_{};
  std::array<MadeChild, kAnimats + 1> children_{};
  std::vector<std::thread> workers_;
};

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
  TextWriter work_copy(Population.PopulationWorkCopy);
  StartPopulationWorkCopy(work_copy, g + 1);
  const bool standard = WorldOptions.UseStandardGeneticAlgorithm;
  window.Memo2Append(standard ? "Using Standard Genetic Algorithm"
                              : "Using Elitist Genetic Algorithm.");
  const ChildPlans plans = PlanChildren(ranks, standard, random);
  WorldOptions.num_cross_lsystem = CrossoverModeNumber(WorldOptions.LSystemCrossoverMode);
  const int lsys_pieces = CrossoverPieces(WorldOptions.num_cross_lsystem);
  // the work files end as the last child, and the last mutation, leave them
  int last_mutated = 0;
  std::string last_mutated_text;
  {
    ChildMakers makers(plans, g, lsys_pieces, ThreadCount());
    for (int c = 1; c <= kAnimats; ++c) {
      MadeChild& child = makers.Wait(c);
      work_copy.WriteLine(SectionHeader(c));
      work_copy.Write(child.text);
      work_copy.EndLine();
      if (child.mutated) last_mutated = c;
      if (c == kAnimats) {
        WriteTextFile(ChildWorkFile(), child.text);
        if (last_mutated == c) last_mutated_text = child.text;
      } else if (child.mutated) {
        last_mutated_text.swap(child.text);
      }
      std::string().swap(child.text);
      window.ProcessPendingEvents();
      window.ProgressBar1Step();
    }
  }
  if (last_mutated > 0) WriteTextFile(MutationWorkFile(), last_mutated_text);
  work_copy.Close();
}

}  // namespace ravlox
