/*
 * Splits a population file into one file per animat and builds the next population file out of
 * finished children. Section header lines are the boundaries in both directions, so extraction and
 * storing go through the animats in ascending order from 1.
 */
#include "genetics/genotype_files.h"

#include "brain/section_search.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/text_writer.h"

namespace ravlox {

void ExtractAnimatGenotype(TextReader& population, const std::string& target_path, int n) {
  TextWriter target(target_path);
  if (n == 1) population.SkipPastLineContaining(SectionHeader(1));
  population.CopyLinesUntilContaining(SectionHeader(n + 1), target);
  target.Close();
}

void StoreChildGenotype(const PopulationValuesRecord& population, const std::string& child_path,
                        int n) {
  const std::string next = NextGenotypeFile(population, n);
  CopyFile(child_path, next);
  const std::string content = ReadWholeFile(next);
  TextWriter work_copy(population.PopulationWorkCopy, TextWriter::Mode::kAppend);
  work_copy.WriteLine(SectionHeader(n));
  work_copy.Write(content);
  work_copy.EndLine();
  work_copy.Close();
}

void WriteTextFile(const std::string& path, std::string_view text) {
  TextWriter out(path);
  out.Write(text);
  out.Close();
}

std::string CopyParentGenotype(const PopulationValuesRecord& population, int n) {
  const std::string genotype_file = GenotypeFile(population, n);
  if (FileExists(genotype_file)) return ReadWholeFile(genotype_file);
  std::string text;
  TextReader population_file(population.PopulationFile);
  // A header that isn't there gives an empty text rather than an error, so the caller sees the
  // same result as for an empty section.
  if (!population_file.SkipPastLineContaining(SectionHeader(n))) return text;
  const std::string next_header = SectionHeader(n + 1);
  std::string line;
  while (population_file.ReadLine(line)) {
    // The last animat has no following header, so its section runs to the end of the file.
    if (line.find(next_header) != std::string::npos) break;
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace ravlox
