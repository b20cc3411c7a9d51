#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <variant>

// Records of comma- or tab-separated text as spreadsheets write it: a field in double quotes may
// hold the separator, line breaks and doubled quotes; lines end in LF, CRLF or CR.

// One field of a record as the text holds it. It is read without being copied, so that a record
// of a million empty fields costs no more than its separators; only a field that is wanted is
// made into a string.
struct CsvField {
    // The field as written: for a quoted one, what stands between its quotes, with its doubled
    // quotes and line breaks as they are in the file.
    QStringView raw;
    bool quoted = false;
    qsizetype index = 0; // 0-based in its record
    bool endsRecord = false; // the last field of its record

    // The field's text: in quotes, a doubled quote is one quote and a line break (CRLF, CR) is LF.
    QString text() const;
    // The length of text(), without making it.
    qsizetype length() const;
    // Whether text() is nothing but white space (or nothing).
    bool isBlank() const;
};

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

    qsizetype offset() const { return position_; }
    // The line the cursor is on: after a whole record, the line of the next one.
    int line() const { return lineNumber_; }

    bool atEnd() const { return position_ >= text_.size(); }

    // The field at the cursor, which then moves past it, and past the line break that ends its
    // record. The field's views point into the text.
    std::variant<CsvField, CsvSyntaxError> nextField();

    // Calls onField(const CsvField&) for each field of the record at the cursor, which then moves
    // past it. Returns the record's syntax error, if it has one; the cursor is not to be used
    // after that.
    template <typename OnField> std::optional<CsvSyntaxError> readRecord(OnField&& onField)
    {
        while (true) {
            auto next = nextField();
            if (auto* fault = std::get_if<CsvSyntaxError>(&next))
                return std::move(*fault);
            const CsvField& field = std::get<CsvField>(next);
            onField(field);
            if (field.endsRecord)
                return std::nullopt;
        }
    }

    // The record at the cursor with every field made into a string, for records known to be small.
    std::variant<CsvRecord, CsvSyntaxError> next();

private:
    QStringView text_;
    QChar separator_;
    qsizetype position_ = 0;
    int lineNumber_ = 1;
    qsizetype fieldIndex_ = 0; // of the next field in its record

    // Steps over a line break at the cursor, if there is one.
    bool skipLineBreak();
};
