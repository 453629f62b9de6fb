#include "genetics/breeding.h"

#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "brain/section_search.h"
#include "genetics/breed_child.h"
#include "genetics/genotype_files.h"
#include "genetics/lineage_file.h"
#include "genetics/population_values.h"
#include "genetics/work_copy_room.h"
#include "platform/files.h"
#include "platform/parallel_for.h"
#include "platform/text_writer.h"
#include "settings/genetic_alphabet.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

constexpr int kStandardParents = 60;
constexpr int kElitistParents = 59;
constexpr int kChildrenPerParent = 4;
constexpr std::uint64_t kWriteOutBytes = 8 << 20;
static_assert(kStandardParents * kChildrenPerParent == kAnimats);
static_assert(4 + kElitistParents * kChildrenPerParent == kAnimats);

using ChildPlans = std::array<ChildPlan, kAnimats + 1>;

void StartPopulationWorkCopy(const WorldOptionsRecord& options,
                             const PopulationValuesRecord& population, TextBuffer& out,
                             int next_generation) {
  out.WriteLine("[Main]");
  out.Write("PopulationName=");
  out.WriteLine(population.PopulationName);
  out.Write("PopulationGeneration=");
  out.WriteInt(next_generation);
  out.EndLine();
  out.Write("GeneticAlphabetType=");
  out.WriteLine(options.GeneticAlphabetType);
}

// The animat of `rank` (1 is the best).
int Ranked(const RankList& ranks, int rank) {
  return ranks[static_cast<std::size_t>(rank)];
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
      add({ChildPlan::Kind::kCopy, Ranked(ranks, rank), 0, 0, 0});
      add({ChildPlan::Kind::kMutatedCopy, Ranked(ranks, rank), 0, 0, 0});
    }
  }
  const int parents = standard ? kStandardParents : kElitistParents;
  for (int k = 1; k <= parents; ++k) {
    for (int slot = 1; slot <= kChildrenPerParent; ++slot) {
      const int v = DrawPartnerRank(k, slot, random);
      add({ChildPlan::Kind::kCross, Ranked(ranks, k), Ranked(ranks, v), slot, 0});
    }
  }
  return plans;
}

// The parents of the crossed children, each once, in the order the children first name them
// (by rank, best first, for the first parents).
std::vector<int> CrossedParents(const ChildPlans& plans) {
  std::array<bool, kAnimats + 1> listed{};
  std::vector<int> parents;
  parents.reserve(kAnimats);
  for (int c = 1; c <= kAnimats; ++c) {
    const ChildPlan& plan = plans[static_cast<std::size_t>(c)];
    if (plan.kind != ChildPlan::Kind::kCross) continue;
    for (const int n : {plan.parent1, plan.parent2}) {
      if (listed[static_cast<std::size_t>(n)]) continue;
      listed[static_cast<std::size_t>(n)] = true;
      parents.push_back(n);
    }
  }
  return parents;
}

// A worker's scratch space, kept from child to child.
struct ChildScratch {
  TextBuffer scratch;
  MadeChild child;
};

// Every Matrix parent of the crossed children read, each by one worker, so that the
// children take alike long and no worker waits for another's read of a parent they share.
void ReadMatrixParents(const ChildPlans& plans, int threads, MatrixParents& parents) {
  const std::vector<int> crossed = CrossedParents(plans);
  const ParallelForEnd read = ParallelFor(
      static_cast<int>(crossed.size()), threads,
      [&](NoWorkerState&, int k) { parents.Get(crossed[static_cast<std::size_t>(k - 1)]); });
  if (read.failure) std::rethrow_exception(read.failure);
}

// The texts of the children made and not yet appended to the work copy, as far as they stay
// few: a child made while kKeptTexts others wait is appended from its file instead. No
// worker waits for the appending, which on a busy machine would cost more than the copy.
// An appended text's room goes back to the next worker that hands one over, so that no
// text is allocated or freed while the appending is the one thread at work.
class ChildTexts {
 public:
  static constexpr int kKeptTexts = 96;

  // Takes child c's text, leaving room for the next one, when few others are kept; false
  // otherwise.
  bool Keep(int c, std::string& text) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (kept_ >= kKeptTexts) return false;
    ++kept_;
    texts_[static_cast<std::size_t>(c)].swap(text);
    if (spare_count_ > 0) text.swap(spares_[static_cast<std::size_t>(--spare_count_)]);
    return true;
  }
  // Child c's text, empty when it was not kept.
  const std::string& Of(int c) const { return texts_[static_cast<std::size_t>(c)]; }
  // Child c is appended: a kept text's room becomes a spare.
  void Appended(int c) {
    std::string& text = texts_[static_cast<std::size_t>(c)];
    if (text.empty()) return;
    text.clear();
    const std::lock_guard<std::mutex> lock(mutex_);
    --kept_;
    text.swap(spares_[static_cast<std::size_t>(spare_count_++)]);
  }

 private:
  std::array<std::string, kAnimats + 1> texts_;
  // kept texts and spares together are never more than kKeptTexts
  std::array<std::string, kKeptTexts> spares_;
  int spare_count_ = 0;
  std::mutex mutex_;
  int kept_ = 0;
};

// The one writer of the work copy, taking the children in child order: writers of one file
// would wait on each other's lock.
class WorkCopyAppender {
 public:
  // `roomy` when the work copy had room set aside, which Finish gives back where unused
  WorkCopyAppender(const PopulationValuesRecord& population, std::uint64_t sections_start,
                   bool roomy)
      : population_(population), offset_(sections_start), roomy_(roomy) {}

  // Appends child c: `kept` when its text was kept, else what its NextGenotypeFile holds.
  // Both ways make the same writes, so that a write's number does not hang on the timing.
  void Append(int c, const std::string& kept) {
    const std::string& work_copy = population_.PopulationWorkCopy;
    const std::string header = SectionHeader(c) + "\r\n";
    const std::string_view text =
        kept.empty() ? ReadWholeFileInto(NextGenotypeFile(population_, c), read_) : kept;
    WriteTextsAt(work_copy, offset_, {header, text, "\r\n"});
    offset_ += header.size() + text.size() + 2;
    // the rotation flushes the work copy; the disk writes of a large one start here, beside
    // the work, a few megabytes at a time rather than a call per child
    if (offset_ - written_out_ >= kWriteOutBytes) {
      StartWritingOut(work_copy, written_out_, offset_ - written_out_);
      written_out_ = offset_;
    }
  }
  // Every child is appended: what was set aside past the end is given back.
  void Finish() {
    if (roomy_) TrimFileRoom(population_.PopulationWorkCopy);
  }

 private:
  const PopulationValuesRecord& population_;
  std::uint64_t offset_;
  std::uint64_t written_out_ = 0;
  std::string read_;  // room for a text read from its file
  bool roomy_;
};

// Makes the children on worker threads, each filed as its NextGenotypeFile by the worker
// that made it. The calling thread takes them in child order as they are done and appends
// each to the work copy, from memory where its text was kept, while the workers make the
// later ones. The work copy is what the rotation flushes to disk before its marker; a
// NextGenotypeFile that a power loss empties after the rotation differs from its section,
// and Open makes it again. A failed child stops the making of later ones, and their files
// are removed, as if the children had been made one after another. Returns the last
// mutated child, or 0.
int MakeChildren(const PhaseInputs& in, const ChildPlans& plans, ProgressWindow& window,
                 std::uint64_t sections_start, bool roomy) {
  const PopulationValuesRecord& population = in.Population;
  const int threads = WorkerThreads(in.Threads);
  MatrixParents parents(population);
  if (GeneticAlphabetOrMatrix(in.Options.GeneticAlphabetType) == GeneticAlphabet::kMatrix)
    ReadMatrixParents(plans, threads, parents);
  std::array<bool, kAnimats + 1> mutated{};
  int last_mutated = 0;
  WorkCopyAppender work_copy(population, sections_start, roomy);
  ChildTexts texts;
  ParallelForCalls calls;
  calls.consume = [&](int c) {
    const auto index = static_cast<std::size_t>(c);
    if (mutated[index]) last_mutated = c;
    work_copy.Append(c, texts.Of(c));
    texts.Appended(c);
    window.ProcessPendingEvents();
    window.ProgressBar1Step();
  };
  calls.discard = [&](int c) {
    try {
      DeleteFileIfExists(NextGenotypeFile(population, c));
    } catch (const FileError&) {
      // a stray that cannot be removed is overwritten by the next breeding
    }
  };
  const ParallelForEnd made = ParallelFor<ChildScratch>(
      kAnimats, threads,
      [&](ChildScratch& worker, int c) {
        const auto index = static_cast<std::size_t>(c);
        BreedChildGenotype(in, plans[index], worker.scratch, worker.child, &parents);
        WriteTextFile(NextGenotypeFile(population, c), worker.child.text);
        mutated[index] = worker.child.mutated;
        // an empty text is appended from its (empty) file
        if (!worker.child.text.empty()) texts.Keep(c, worker.child.text);
      },
      calls);
  if (made.failure) std::rethrow_exception(made.failure);
  work_copy.Finish();
  return last_mutated;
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
      if (!ranked[static_cast<std::size_t>(n)] &&
          (best == 0 || animats[n].FoodEaten > animats[best].FoodEaten))
        best = n;
    }
    ranks[static_cast<std::size_t>(rank)] = best;
    ranked[static_cast<std::size_t>(best)] = true;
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

void BreedNewGeneration(const PhaseInputs& in, AnimatRecordTable& animats, ProgressWindow& window,
                        Random& random) {
  const PopulationValuesRecord& population = in.Population;
  const int g = in.Generation;
  window.SetCaption("Ravlox - " + population.PopulationName + " - Breeding new generation " +
                    std::to_string(g + 1));
  window.Memo2Append("----------------------------");
  window.Memo2Append("Generating animats for generation : " + std::to_string(g + 1));
  const RankList ranks = RankAnimats(animats);
  window.ProcessPendingEvents();
  // a new file, as after a rotation the old one is also the population file: the one made
  // with room during the evaluation, or else one made here
  const bool roomy = TakeWorkCopyRoom(population);
  TextWriter work_copy(population.PopulationWorkCopy,
                       roomy ? TextWriter::Mode::kAppendExisting : TextWriter::Mode::kNewFile);
  TextBuffer main_section;
  StartPopulationWorkCopy(in.Options, population, main_section, g + 1);
  work_copy.Write(main_section.Text());
  work_copy.Close();
  const bool standard = in.Options.UseStandardGeneticAlgorithm;
  window.Memo2Append(standard ? "Using Standard Genetic Algorithm"
                              : "Using Elitist Genetic Algorithm.");
  const ChildPlans plans = PlanChildren(ranks, standard, random);
  const int last_mutated = MakeChildren(in, plans, window, main_section.Text().size(), roomy);
  // the work files end as the last child, and the last mutation, leave them
  CopyFile(NextGenotypeFile(population, kAnimats), ChildWorkFile(population));
  if (last_mutated > 0)
    CopyFile(NextGenotypeFile(population, last_mutated), MutationWorkFile(population));
  AppendLineageRows(LineageFile(population), g + 1, plans, animats);
}

}  // namespace ravlox
