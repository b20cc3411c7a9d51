#pragma once

#include "sheet_tool/command_line.h"

#include <QDate>

// Runs orvelan-sheet on parsed options: reads the whole schedule, and only when every row is sound
// writes the PDF and the results table, a file through a QSaveFile so that a failed run leaves an
// earlier file as it was, a stream (standard output, a device, a FIFO) after every file is written
// and before any is committed. Messages and progress go to stderr. Returns the exit status. Needs
// a QGuiApplication for the PDF's fonts.
int runSheetTool(const SheetToolOptions& options, QDate date);
