/*
 * Creates a generation 0 population file by running one shared frame with a different genotype
 * writer for each kind of population. The frame writes the [Main] lines and then, per animat, a
 * section header followed by whatever the callback writes. The creators pass the same Random on
 * from animat to animat, so each genotype depends on the draws made before it, and changing the
 * order of draws changes the population.
 */
#include "genetics/initial_population.h"

#include <memory>
#include <string>

#include "brain/animat_record.h"
#include "brain/section_search.h"
#include "genetics/matrix_lsg_genotype.h"
#include "genetics/population_values.h"
#include "genetics/random_lsys_genotype.h"
#include "genetics/random_matrix_genotype.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {
constexpr std::string_view kFirstLine = "  Creating Initial Population . . .";
}  // namespace

// The callback writes straight into the open population file. It has to end its last line itself,
// because the next section header is written from wherever it stopped.
void WriteInitialPopulation(const PopulationValuesRecord& population, ProgressWindow& window,
                            std::string_view first_line, GeneticAlphabet alphabet,
                            CreatorProgress progress,
                            const std::function<void(TextWriter&, int n)>& write_genotype) {
  window.Memo2SetVisible(true);
  window.Memo2Clear();
  window.Memo2Append(first_line);
  TextWriter out(population.PopulationFile, TextWriter::Mode::kReplace);
  out.WriteLine("[Main]");
  out.Write("PopulationName=");
  out.WriteLine(population.PopulationName);
  out.WriteLine("PopulationGeneration=0");
  out.Write("GeneticAlphabetType=");
  out.WriteLine(GeneticAlphabetName(alphabet));
  out.EndLine();
  // Ascending order matters: readers of the file look for header n + 1 only after the section of
  // animat n.
  for (int n = 1; n <= kAnimats; ++n) {
    window.Memo2Append("Creating GNN Animat " + std::to_string(n) + ". . .");
    out.WriteLine(SectionHeader(n));
    write_genotype(out, n);
    // The bar moves before pending events run, so whatever those events do already sees this
    // animat counted.
    if (progress != CreatorProgress::kNone) window.ProgressBar1Step();
    if (progress == CreatorProgress::kStepAndEvents) window.ProcessPendingEvents();
  }
  out.Close();
}

void CreateAllRandomMatrixPopulation(const WorldOptionsRecord& options,
                                     const PopulationValuesRecord& population,
                                     ProgressWindow& window, Random& random) {
  WriteInitialPopulation(
      population, window, kFirstLine, GeneticAlphabet::kMatrix, CreatorProgress::kStep,
      [&](TextWriter& out, int) { WriteAllRandomMatrixGenotype(options, out, random); });
}

void CreateMatrixPopulation(const WorldOptionsRecord& options,
                            const RunParametersRecord& parameters,
                            const PopulationValuesRecord& population, ProgressWindow& window,
                            Random& random) {
  // Worked out once, before the population file is opened, so all the animats share the same
  // switches and differ only by their random draws.
  const ConnectivitySwitches switches =
      ConnectivityFromName(options, parameters, options.InitialPopulationNetworkConnectivity);
  WriteInitialPopulation(
      population, window, kFirstLine, GeneticAlphabet::kMatrix, CreatorProgress::kStep,
      [&](TextWriter& out, int) { WriteLayeredMatrixGenotype(options, out, switches, random); });
}

void CreateLsysPopulation(const WorldOptionsRecord& options,
                          const PopulationValuesRecord& population, ProgressWindow& window,
                          Random& random) {
  WriteInitialPopulation(
      population, window, kFirstLine, GeneticAlphabet::kLsys, CreatorProgress::kNone,
      [&](TextWriter& out, int) { WriteLsysGenotype(out, DrawLsysGenotype(options, random)); });
}

void CreateMatrixLsgPopulation(const WorldOptionsRecord& options,
                               const PopulationValuesRecord& population, ProgressWindow& window,
                               Random& random) {
  // the streams are large; one pair serves every animat
  auto flags = std::make_unique<GrammarStreams>();
  // Both streams and the folder name outlive the callback's use of them, since
  // WriteInitialPopulation makes its calls before it returns; that is why capturing them by
  // reference works.
  auto values = std::make_unique<GrammarStreams>();
  const std::string temp_folder = TempFolder(population);
  WriteInitialPopulation(
      population, window, "  Creating Initial Population (Matrix from Lsys) . . .",
      GeneticAlphabet::kMatrix, CreatorProgress::kStepAndEvents, [&](TextWriter& out, int) {
        WriteMatrixLsgGenotype(out, DrawLsysGenotype(options, random), temp_folder, *flags,
                               *values);
      });
}

}  // namespace ravlox
