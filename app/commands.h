#pragma once
// The menu commands of the main window, shared by every front end. Each ends with a
// message box when an error stops it; none of them raises.

#include <string>

namespace ravlox {

class MainWindow;

// Start-up before the window opens: the generator seeded from the clock, the settings
// loaded from `options_folder` (created if missing), StopRequested set. Raises on failure.
void StartUp(const std::string& options_folder);

// New Run: asks for a name and a file, creates the population and its files.
void NewRunCommand(MainWindow& window);
// Open: asks for a population file and prepares it for Start.
void OpenCommand(MainWindow& window);
// Start: the run loop; returns when the run is stopped or an error ends it.
void StartCommand(MainWindow& window);

}  // namespace ravlox
