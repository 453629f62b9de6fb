#include "genetics/breeding.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "brain/section_search.h"
#include "genetics/breed_child.h"
#include "genetics/genotype_files.h"
#include "genetics/lineage_file.h"
#include "genetics/lsys_crossover.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/text_writer.h"
#include "settings/genetic_alphabet.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

constexpr int kStandardParents = 60;
constexpr int kElitistParents = 59;
constexpr int kChildrenPerParent = 4;
static_assert(kStandardParents * kChildrenPerParent == kAnimats);
static_assert(4 + kElitistParents * kChildrenPerParent == kAnimats);

using ChildPlans = std::array<ChildPlan, kAnimats + 1>;

void StartPopulationWorkCopy(const WorldOptionsRecord& options, TextBuffer& out,
                             int next_generation) {
  out.WriteLine("[Main]");
  out.Write("PopulationName=");
  out.WriteLine(Population.PopulationName);
  out.Write("PopulationGeneration=");
  out.WriteInt(next_generation);
  out.EndLine();
  out.Write("GeneticAlphabetType=");
  out.WriteLine(options.GeneticAlphabetType);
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

int ThreadCount(int threads) {
  if (threads > 0) return std::min(threads, kAnimats);
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(std::min<unsigned>(cores, kAnimats)) : 1;
}

// The children made on worker threads, each filed as its NextGenotypeFile by the worker
// that made it and then let go, so that no texts wait in memory. Once all are made, the
// workers fill the work copy with them, each section at its place, from those files.
class ChildMakers {
 public:
  ChildMakers(const WorldOptionsRecord& options, const ChildPlans& plans, int g, int lsys_pieces,
              int threads, const std::string& work_copy, std::uint64_t sections_start)
      : options_(options), plans_(plans), g_(g), lsys_pieces_(lsys_pieces), work_copy_(work_copy) {
    offsets_[1] = sections_start;
    for (int t = 0; t < threads; ++t) workers_.emplace_back([this] { Work(); });
  }
  // When breeding ends early, the NextGenotypeFiles of the children after the last one
  // handed out are removed, as if the children had been made one after another.
  ~ChildMakers() {
    Release(0);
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

  // Waits for child c; false when making it failed. A failure stops the workers from
  // starting more children, so that the caller meets the first failure in child order.
  bool Wait(int c) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return made_[static_cast<std::size_t>(c)]; });
    if (errors_[static_cast<std::size_t>(c)]) return false;
    handed_ = c;
    return true;
  }
  bool Mutated(int c) const { return mutated_[static_cast<std::size_t>(c)]; }

  // Children 1..count (all made) go into the work copy; then rethrows the first failure
  // in child order, of child `failed` if not 0 or of a section written.
  void Fill(int count, int failed) {
    for (int c = 1; c <= count; ++c) {
      const auto index = static_cast<std::size_t>(c);
      offsets_[index + 1] = offsets_[index] + SectionHeader(c).size() + 4 + sizes_[index];
    }
    Release(count);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return filled_ == count; });
    }
    for (int c = 1; c <= count; ++c) {
      if (fill_errors_[static_cast<std::size_t>(c)])
        std::rethrow_exception(fill_errors_[static_cast<std::size_t>(c)]);
    }
    if (failed != 0) std::rethrow_exception(errors_[static_cast<std::size_t>(failed)]);
  }

 private:
  // Lets the workers fill the first `count` sections (0: none, they end).
  void Release(int count) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (released_) return;
      released_ = true;
      fill_count_ = count;
    }
    changed_.notify_all();
  }

  void Work() {
    // every Matrix parent first, so that the children take alike long
    if (GeneticAlphabetOrMatrix(options_.GeneticAlphabetType) == GeneticAlphabet::kMatrix) {
      for (int c = next_parent_++; c <= kAnimats && !released_; c = next_parent_++) {
        const ChildPlan& plan = plans_[static_cast<std::size_t>(c)];
        if (plan.kind != ChildPlan::Kind::kCross) continue;
        parents_.Get(plan.parent1);
        parents_.Get(plan.parent2);
      }
    }
    TextBuffer scratch;
    MadeChild child;
    for (int c = next_++; c <= kAnimats && !released_ && !stop_; c = next_++) {
      const auto index = static_cast<std::size_t>(c);
      std::exception_ptr error;
      try {
        BreedChildGenotype(options_, plans_[index], g_, lsys_pieces_, scratch, child, &parents_);
        // on disk before the rotation marker can name it
        WriteSyncedTextFile(NextGenotypeFile(c), child.text);
      } catch (...) {
        error = std::current_exception();
        stop_ = true;
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        errors_[index] = error;
        sizes_[index] = child.text.size();
        mutated_[index] = child.mutated;
        made_[index] = true;
      }
      changed_.notify_all();
    }
    int count = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return released_.load(); });
      count = fill_count_;
    }
    for (int c = next_section_++; c <= count; c = next_section_++) {
      const auto index = static_cast<std::size_t>(c);
      std::exception_ptr error;
      try {
        const std::string header = SectionHeader(c) + "\r\n";
        CopyFileAt(NextGenotypeFile(c), work_copy_, offsets_[index], header, "\r\n");
        // the rotation flushes the work copy; its disk writes start here, beside the work
        StartWritingOut(work_copy_, offsets_[index], offsets_[index + 1] - offsets_[index]);
      } catch (...) {
        error = std::current_exception();
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        fill_errors_[index] = error;
        ++filled_;
      }
      changed_.notify_all();
    }
  }

  const WorldOptionsRecord& options_;
  const ChildPlans& plans_;
  const int g_;
  const int lsys_pieces_;
  const std::string& work_copy_;
  MatrixParents parents_;
  std::atomic<int> next_parent_{1};
  std::atomic<int> next_{1};
  int handed_ = 0;  // the last child Wait returned
  std::atomic<bool> stop_{false};
  std::atomic<int> next_section_{1};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> released_{false};  // set under mutex_, with fill_count_
  int fill_count_ = 0;
  int filled_ = 0;
  std::array<bool, kAnimats + 1> made_{};
  std::array<bool, kAnimats + 1> mutated_{};
  std::array<std::size_t, kAnimats + 1> sizes_{};
  std::array<std::uint64_t, kAnimats + 2> offsets_{};
  std::array<std::exception_ptr, kAnimats + 1> errors_{};
  std::array<std::exception_ptr, kAnimats + 1> fill_errors_{};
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

void BreedNewGeneration(WorldOptionsRecord& options, AnimatRecordTable& animats, int g, int threads,
                        MainWindow& window, Random& random) {
  window.SetCaption("Ravlox - " + Population.PopulationName + " - Breeding new generation " +
                    std::to_string(g + 1));
  window.Memo2Append("----------------------------");
  window.Memo2Append("Generating animats for generation : " + std::to_string(g + 1));
  const RankList ranks = RankAnimats(animats);
  window.ProcessPendingEvents();
  // a new file: after a rotation the old one is also the population file
  TextWriter work_copy(Population.PopulationWorkCopy, TextWriter::Mode::kNewFile);
  TextBuffer main_section;
  StartPopulationWorkCopy(options, main_section, g + 1);
  work_copy.Write(main_section.Text());
  work_copy.Close();
  const bool standard = options.UseStandardGeneticAlgorithm;
  window.Memo2Append(standard ? "Using Standard Genetic Algorithm"
                              : "Using Elitist Genetic Algorithm.");
  const ChildPlans plans = PlanChildren(ranks, standard, random);
  options.num_cross_lsystem = CrossoverModeNumber(options.LSystemCrossoverMode);
  const int lsys_pieces = CrossoverPieces(options.num_cross_lsystem);
  int last_mutated = 0;
  {
    ChildMakers makers(options, plans, g, lsys_pieces, ThreadCount(threads),
                       Population.PopulationWorkCopy, main_section.Text().size());
    int failed = 0;
    for (int c = 1; c <= kAnimats && failed == 0; ++c) {
      if (!makers.Wait(c)) {
        failed = c;
        break;
      }
      if (makers.Mutated(c)) last_mutated = c;
      window.ProcessPendingEvents();
      window.ProgressBar1Step();
    }
    makers.Fill(failed == 0 ? kAnimats : failed - 1, failed);
  }
  // the work files end as the last child, and the last mutation, leave them
  CopyFile(NextGenotypeFile(kAnimats), ChildWorkFile());
  if (last_mutated > 0) CopyFile(NextGenotypeFile(last_mutated), MutationWorkFile());
  AppendLineageRows(LineageFile(), g + 1, plans, animats);
}

}  // namespace ravlox
