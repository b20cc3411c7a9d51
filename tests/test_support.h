#pragma once

// What the tests share: the controls a calculation reads and writes, the window's initial texts,
// sheet inputs made from them, what numberToText can write, and the Debian tools that read a PDF
// back. Written out here rather than taken from the program's tables, so that a handler, a layout
// or a reader that uses the wrong control or text shows up.

#include "model/numbers.h"
#include "model/sheet_inputs.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <cmath>
#include <utility>

// The six inputs in the order W1, W2, N, K, D, n.
inline constexpr std::array<QStringView, 6> inputBoxes { u"编辑框1", u"编辑框2", u"编辑框4",
    u"编辑框9", u"编辑框11", u"编辑框12" };

// The nine fields a calculation writes: W0, W, δ, f, δ again, fo, λ, η, T.
inline constexpr std::array<QStringView, 9> resultFields { u"编辑框3", u"标签11", u"标签27",
    u"标签31", u"标签33", u"标签35", u"标签37", u"标签39", u"标签41" };

// The texts the window starts with, control by control: the inputs and spring data, the empty
// model and results, the heading and the buttons.
inline constexpr std::array<std::pair<QStringView, QStringView>, 24> initialTexts { {
    { u"编辑框1", u"1680" },
    { u"编辑框2", u"1643" },
    { u"编辑框4", u"4" },
    { u"编辑框6", u"1000" },
    { u"编辑框7", u"1000" },
    { u"编辑框8", u"50" },
    { u"编辑框9", u"20" },
    { u"编辑框10", u"291" },
    { u"编辑框11", u"0.04" },
    { u"编辑框12", u"1450" },
    { u"编辑框5", u"" },
    { u"编辑框3", u"" },
    { u"标签11", u"" },
    { u"标签27", u"" },
    { u"标签31", u"" },
    { u"标签33", u"" },
    { u"标签35", u"" },
    { u"标签37", u"" },
    { u"标签39", u"" },
    { u"标签41", u"" },
    { u"标签1", u"Orvelan" },
    { u"按钮1", u"计算" },
    { u"按钮2", u"重置" },
    { u"按钮3", u"退出" },
} };

// The window's initial texts of W1, W2, N, K, D and n.
inline const QStringList initialInputs { QStringLiteral("1680"), QStringLiteral("1643"),
    QStringLiteral("4"), QStringLiteral("20"), QStringLiteral("0.04"), QStringLiteral("1450") };

// The window's initial texts of W1, W2, N, K, D and n with the one at `index` typed over.
inline QStringList initialInputsWith(qsizetype index, const QString& text)
{
    QStringList texts = initialInputs;
    texts[index] = text;
    return texts;
}

// The sheet's inputs as the window starts with them, with a spring model typed in and no lowest
// speed.
inline SheetInputs windowInputs()
{
    SheetInputs in;
    in.W1 = sheetFieldFromText(QStringLiteral("1680"));
    in.W2 = sheetFieldFromText(QStringLiteral("1643"));
    in.N = sheetFieldFromText(QStringLiteral("4"));
    in.K = sheetFieldFromText(QStringLiteral("20"));
    in.D = sheetFieldFromText(QStringLiteral("0.04"));
    in.n = sheetFieldFromText(QStringLiteral("1450"));
    in.A = SheetField { QStringLiteral("ZT-1000") };
    in.Wo = sheetFieldFromText(QStringLiteral("1000"));
    in.Ws = sheetFieldFromText(QStringLiteral("1000"));
    in.deltaMax = sheetFieldFromText(QStringLiteral("50"));
    in.H = sheetFieldFromText(QStringLiteral("291"));
    return in;
}

// windowInputs with some fields typed over, each edit "symbol=text"; "A", "tag", "nmin", "Hs",
// "Treq", the layout's "Lx" … "y2" and "points" (支座坐标), and the rigid body's "z1" … "az" and
// "KhK" (Kh/K) too.
inline SheetInputs inputsWith(const QStringList& edits)
{
    SheetInputs in = windowInputs();
    for (const QString& edit : edits) {
        const QString symbol = edit.section(u'=', 0, 0);
        const QString text = edit.section(u'=', 1);
        const SheetField field = sheetFieldFromText(text);
        SheetField* target = symbol == u"W1" ? &in.W1
            : symbol == u"W2"                ? &in.W2
            : symbol == u"N"                 ? &in.N
            : symbol == u"K"                 ? &in.K
            : symbol == u"D"                 ? &in.D
            : symbol == u"n"                 ? &in.n
            : symbol == u"Wo"                ? &in.Wo
            : symbol == u"Ws"                ? &in.Ws
            : symbol == u"δmax"              ? &in.deltaMax
            : symbol == u"H"                 ? &in.H
            : symbol == u"nmin"              ? &in.nMin
            : symbol == u"Hs"                ? &in.Hs
            : symbol == u"Treq"              ? &in.Treq
            : symbol == u"Lx"                ? &in.Lx
            : symbol == u"Ly"                ? &in.Ly
            : symbol == u"x1"                ? &in.x1
            : symbol == u"y1"                ? &in.y1
            : symbol == u"x2"                ? &in.x2
            : symbol == u"y2"                ? &in.y2
            : symbol == u"points"            ? &in.supportPoints
            : symbol == u"z1"                ? &in.z1
            : symbol == u"z2"                ? &in.z2
            : symbol == u"Bx"                ? &in.Bx
            : symbol == u"By"                ? &in.By
            : symbol == u"Bt"                ? &in.Bt
            : symbol == u"ax"                ? &in.ax
            : symbol == u"ay"                ? &in.ay
            : symbol == u"az"                ? &in.az
            : symbol == u"KhK"               ? &in.KhOverK
                                             : nullptr;
        if (target)
            *target = field;
        else if (symbol == u"A")
            in.A = SheetField { text };
        else if (symbol == u"tag")
            in.identification.tag = text;
        else
            qFatal("no field %s", qUtf8Printable(symbol));
    }
    return in;
}

// Whether text is one that numberToText can write: "∞", "-∞", "NaN", or a numeral that reads back
// as a number numberToText writes exactly so.
inline bool isWrittenByNumberToText(const QString& text)
{
    if (text == u"∞" || text == u"-∞")
        return true;
    const double value = textToNumber(text);
    if (std::isnan(value))
        return text == u"NaN";
    return !std::isinf(value) && numberToText(value) == text;
}

// Runs one of poppler's tools and returns what it wrote, or fails the test with what went wrong.
inline QByteArray runTool(const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        qFatal("%s is missing: install poppler-utils (scripts/install-deps.sh --test)",
            qUtf8Printable(tool));
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s %s failed: %s", qUtf8Printable(tool), qUtf8Printable(arguments.join(u' ')),
            process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

// The window's set as a rigid body on four corners of 1800 × 900 mm, pump and base centred over
// them: a slab 2000 × 1000 × 200 mm (z2 = 100 mm), the pump set 1400 × 600 × 800 mm with its
// centre of gravity 600 mm above the springs, Kh/K = 0.8. Its modes have closed forms (see
// test_rigid_body_modes: 1.659, 2.021, 2.446, 3.780, 3.994 and 4.096 Hz, the highest rocking
// about y).
inline const QStringList rigidBodyOnFourCorners { QStringLiteral("Lx=1800"),
    QStringLiteral("Ly=900"), QStringLiteral("x1=0"), QStringLiteral("y1=0"),
    QStringLiteral("z1=600"), QStringLiteral("z2=100"), QStringLiteral("Bx=2000"),
    QStringLiteral("By=1000"), QStringLiteral("Bt=200"), QStringLiteral("ax=1400"),
    QStringLiteral("ay=600"), QStringLiteral("az=800"), QStringLiteral("KhK=0.8") };
