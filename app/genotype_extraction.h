#pragma once

namespace ravlox {

class MainWindow;

// Extracts the 240 sections of PopulationFile into the GenotypeFiles, logging each.
void ExtractAllGenotypes(MainWindow& window);

}  // namespace ravlox
