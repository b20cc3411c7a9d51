// Writes the calculation sheet of the window's initial inputs, with an example identification, to
// the PDF named on the command line: the picture in the README is page 1 of it. With --supports,
// the same pump set on six springs, its pump's centre of gravity 150 mm along the base: the last
// page holds the loads support by support, the README's second picture. With --modes, the window's
// set on four springs with its pump's centre of gravity 150 mm along the base, 600 mm above the
// springs, the base's and the pump set's blocks and Kh/K, at a lowest speed of 500 rpm: the page
// of its six modes is the README's third picture.

#include "sheet/calculation_sheet.h"
#include "sheet_pages/schedule_book.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const bool supports = argc == 3 && QByteArray(argv[2]) == "--supports";
    const bool modes = argc == 3 && QByteArray(argv[2]) == "--modes";
    if (argc != 2 && !supports && !modes) {
        std::fprintf(stderr, "usage: %s SHEET.pdf [--supports | --modes]\n", argv[0]);
        return 64;
    }
    SheetInputs inputs;
    inputs.W1 = sheetFieldFromText(QStringLiteral("1680"));
    inputs.W2 = sheetFieldFromText(QStringLiteral("1643"));
    inputs.N = sheetFieldFromText(QStringLiteral("4"));
    inputs.K = sheetFieldFromText(QStringLiteral("20"));
    inputs.D = sheetFieldFromText(QStringLiteral("0.04"));
    inputs.n = sheetFieldFromText(QStringLiteral("1450"));
    inputs.A = SheetField { QStringLiteral("ZTA-1000") };
    inputs.Wo = sheetFieldFromText(QStringLiteral("1000"));
    inputs.Ws = sheetFieldFromText(QStringLiteral("1000"));
    inputs.deltaMax = sheetFieldFromText(QStringLiteral("50"));
    inputs.H = sheetFieldFromText(QStringLiteral("291"));
    inputs.nMin = sheetFieldFromText(QStringLiteral("980"));
    inputs.identification.projectName = QStringLiteral("某办公楼空调水系统（示例）");
    inputs.identification.tag = QStringLiteral("CHWP-01");
    inputs.identification.equipmentName = QStringLiteral("冷冻水循环泵");
    inputs.identification.calculatedBy = QStringLiteral("张工");
    inputs.identification.date = QStringLiteral("2026-12-18");
    inputs.identification.revision = QStringLiteral("A");
    if (supports) {
        inputs.N = sheetFieldFromText(QStringLiteral("6"));
        inputs.K = sheetFieldFromText(QStringLiteral("30"));
        inputs.Wo = sheetFieldFromText(QStringLiteral("600"));
        inputs.Ws = sheetFieldFromText(QStringLiteral("810"));
        inputs.Lx = sheetFieldFromText(QStringLiteral("1800"));
        inputs.Ly = sheetFieldFromText(QStringLiteral("900"));
        inputs.x1 = sheetFieldFromText(QStringLiteral("150"));
        inputs.y1 = sheetFieldFromText(QStringLiteral("0"));
    }
    if (modes) {
        inputs.nMin = sheetFieldFromText(QStringLiteral("500"));
        inputs.Lx = sheetFieldFromText(QStringLiteral("1800"));
        inputs.Ly = sheetFieldFromText(QStringLiteral("900"));
        inputs.x1 = sheetFieldFromText(QStringLiteral("150"));
        inputs.y1 = sheetFieldFromText(QStringLiteral("0"));
        inputs.z1 = sheetFieldFromText(QStringLiteral("600"));
        inputs.z2 = sheetFieldFromText(QStringLiteral("100"));
        inputs.Bx = sheetFieldFromText(QStringLiteral("2000"));
        inputs.By = sheetFieldFromText(QStringLiteral("1000"));
        inputs.Bt = sheetFieldFromText(QStringLiteral("200"));
        inputs.ax = sheetFieldFromText(QStringLiteral("1400"));
        inputs.ay = sheetFieldFromText(QStringLiteral("600"));
        inputs.az = sheetFieldFromText(QStringLiteral("800"));
        inputs.KhOverK = sheetFieldFromText(QStringLiteral("0.8"));
    }

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qUtf8Printable(file.errorString()));
        return 1;
    }
    const CalculationSheet sheet = buildSheet(inputs);
    BookRequest request;
    request.title = QStringLiteral("隔振计算书 CHWP-01");
    request.sheetCount = 1;
    request.summary = false;
    request.sheetOf = [&sheet](qsizetype) { return BookSheet { sheet }; };
    if (writeScheduleBook(file, request) != BookOutcome::Written || !file.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qUtf8Printable(file.errorString()));
        return 1;
    }
    return 0;
}
