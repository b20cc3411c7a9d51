/*
 * Loads the bundled example through readCatalogue, then puts the example label in place of its
 * file identity. If the resource can't be opened, the reader gets empty bytes.
 */
#include "selection/example_catalogue.h"

#include "selection/catalogue_reader.h"

#include <QFile>

using namespace Qt::StringLiterals;

QByteArray exampleCatalogueBytes()
{
    QFile file(u":/selection/catalogue-example.csv"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

SpringCatalogue exampleCatalogue()
{
    auto read = readCatalogue(exampleCatalogueBytes(), u"catalogue-example.csv"_s);
    // The example is the program's own file, which its tests read: it is always sound.
    Q_ASSERT(std::holds_alternative<SpringCatalogue>(read));
    // Where asserts are compiled out, a failed read gives a catalogue without models.
    SpringCatalogue catalogue = std::holds_alternative<SpringCatalogue>(read)
        ? std::get<SpringCatalogue>(std::move(read))
        : SpringCatalogue {};
    catalogue.fileName.clear();
    catalogue.name = exampleCatalogueLabel.toString();
    catalogue.example = true;
    return catalogue;
}
