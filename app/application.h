#pragma once

// Gives the application its name, version, desktop entry and window icon, as the desktop shows
// them. Called once, right after the QApplication is made.
void describeApplication();
