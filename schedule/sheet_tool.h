#pragma once

#include "schedule/command_line.h"

#include <QDate>

// Runs orvelan-sheet on parsed options: reads the whole schedule, and only when every row is sound
// writes the PDF and the results table, each through a QSaveFile so that a failed run leaves an
// earlier file as it was. Messages go to stderr. Returns the exit status. Needs a QGuiApplication
// for the PDF's fonts.
int runSheetTool(const SheetToolOptions& options, QDate date);
