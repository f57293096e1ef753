#pragma once
// Start-up: the fifteen windows, created once in registry order, hidden, each
// followed by its create handler (guarded on its own).
#include <QString>
#include <vector>

namespace app {

// Initialises the toolkit's application object (title, fonts) and creates the windows.
void createWindows();

// The set flags of a selection register by its driver name (environment,
// technique, origin, example, viewer, lesson, macros); false if unknown.
bool registerIndexes(const QString& name, std::vector<int>& indexes);

}  // namespace app
