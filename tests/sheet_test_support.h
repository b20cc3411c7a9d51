#pragma once

// For the sheet tests: inputs as the window starts with them, typed over field by field, and the
// Debian tools that read a PDF back.

#include "sheet/sheet_inputs.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtGlobal>

// The window's initial texts, with a spring model and a lowest speed left out.
inline SheetInputs windowInputs()
{
    SheetInputs in;
    in.W1 = sheetFieldFromText(QStringLiteral("1680"));
    in.W2 = sheetFieldFromText(QStringLiteral("1643"));
    in.N = sheetFieldFromText(QStringLiteral("4"));
    in.K = sheetFieldFromText(QStringLiteral("20"));
    in.D = sheetFieldFromText(QStringLiteral("0.04"));
    in.n = sheetFieldFromText(QStringLiteral("1450"));
    in.A = QStringLiteral("ZT-1000");
    in.Wo = sheetFieldFromText(QStringLiteral("1000"));
    in.Ws = sheetFieldFromText(QStringLiteral("1000"));
    in.deltaMax = sheetFieldFromText(QStringLiteral("50"));
    in.H = sheetFieldFromText(QStringLiteral("291"));
    return in;
}

// windowInputs with some fields typed over, each edit "symbol=text"; "A", "tag" and "nmin" too.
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
                                             : nullptr;
        if (target)
            *target = field;
        else if (symbol == u"nmin")
            in.nMin = field;
        else if (symbol == u"A")
            in.A = text;
        else if (symbol == u"tag")
            in.identification.tag = text;
        else
            qFatal("no field %s", qUtf8Printable(symbol));
    }
    return in;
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
