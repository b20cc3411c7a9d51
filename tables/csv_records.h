#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <variant>

// Records of comma- or tab-separated text as spreadsheets write it: a field in double quotes may
// hold the separator, line breaks and doubled quotes; lines end in LF, CRLF or CR.

struct CsvRecord {
    int line = 0; // 1-based line of the file on which the record starts
    QList<QString> fields;
};

struct CsvSyntaxError {
    int line; // where the fault is
    qsizetype field; // 0-based index of the field it is in
    QString message;
};

// The separator of the first line that has any: a tab if it has at least as many tabs as commas
// outside quotes, else a comma.
QChar detectSeparator(QStringView text);

class CsvCursor {
public:
    // From the start of the text, or from a record found earlier: its position and line.
    CsvCursor(QStringView text, QChar separator, qsizetype position = 0, int line = 1);

    qsizetype offset() const { return position; }

    bool atEnd() const { return position >= text.size(); }
    // The record that starts at the cursor, which then moves past it.
    std::variant<CsvRecord, CsvSyntaxError> next();

private:
    QStringView text;
    QChar separator;
    qsizetype position = 0;
    int line = 1;

    // Steps over a line break at the cursor, if there is one.
    bool skipLineBreak();
};
