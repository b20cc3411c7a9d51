#pragma once

// The catalogue the program carries: a generic series made up for Orvelan and labelled as such
// (docs/catalogue-example.csv, compiled in), which the dialog uses until the engineer opens one
// of their own.

#include "selection/spring_catalogue.h"

#include <QByteArray>

// The file as it is installed beside the program's data.
QByteArray exampleCatalogueBytes();

// The example read as any catalogue is, named by its label.
SpringCatalogue exampleCatalogue();
