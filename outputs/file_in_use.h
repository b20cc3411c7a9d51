#pragma once

#include "outputs/error_causes.h"

#include <QString>
#include <optional>

// Whether another program holds a file open so that it cannot be written: on Windows, a
// spreadsheet keeps the file it has open locked against writing, and replacing it would fail only
// once the new file is whole. The system's error that says so, or nothing when the file can be
// written or is not there. Elsewhere no program locks a file this way, and nothing is found.
std::optional<SystemError> lockedByAnotherProgram(const QString& path);
