#pragma once

namespace ravlox {

class MainWindow;
struct PopulationValuesRecord;

// Extracts the 240 sections of PopulationFile into the GenotypeFiles, logging each.
void ExtractAllGenotypes(const PopulationValuesRecord& population, MainWindow& window);

}  // namespace ravlox
