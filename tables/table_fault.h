#pragma once

#include <QString>

// A fault of a table file as every reader of one words it: "FILE:LINE: column: what is wrong", or
// "FILE:LINE: what is wrong" where no column applies.
QString locatedMessage(
    const QString& fileName, int line, const QString& column, const QString& message);
