// Arbitrary text, as UTF-8, in every field of a sheet's head that a schedule gives it (the
// project, the tag, the equipment's name, the spring's model, the people and the standards
// followed), then the sheet drawn into a PDF: nothing may crash or hang, whatever scripts, lengths
// or control characters the text holds, and the sheet takes its pages. The fuzzer's time limit
// for one input catches a text that costs more than a moment to draw.
#include "sheet/calculation_sheet.h"
#include "sheet_pages/page_canvas.h"
#include "sheet_pages/sheet_document.h"
#include "sheet_pages/sheet_font.h"
#include "test_support.h"

#include <QBuffer>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace {
const SheetFont* face = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both live as long as the fuzzing process, and are never destroyed: at its exit, Qt's storage
    // for each thread is gone before statics would be.
    new QGuiApplication(*argc, *argv);
    face = new SheetFont;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SheetInputs inputs = windowInputs();
    SheetIdentification& id = inputs.identification;
    for (QString* field : { &id.projectName, &id.tag, &id.equipmentName, &id.calculatedBy,
             &id.checkedBy, &id.approvedBy, &id.revision, &id.basis })
        *field = text;
    inputs.A = SheetField { text };
    const CalculationSheet sheet = buildSheet(inputs);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter metrics(&buffer);
    setUpSheetPdf(metrics);
    PageTypesetter typesetter(metrics, *face);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    SheetDocument document(pdf, typesetter);
    if (document.addSheet(sheet) < 1 || !document.finish() || !pdf.data().startsWith("%PDF-"))
        std::abort();
    return 0;
}
