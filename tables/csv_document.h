#pragma once

// A table file kept as it was read, so that it can be written back with only what was changed
// changed: its bytes, their text and where every record and field of it stands. Edits, records
// inserted and records removed are kept beside the text; writing it back copies the bytes of every
// record that was not changed as they were read, and encodes only the records that were, in the
// file's own encoding, with its separator, its quoting and its line breaks.
//
// Records are addressed by an id that stays theirs while they are moved, removed and put back, so
// that an undo can put back exactly what was.

#include "tables/csv_records.h"
#include "tables/text_encoding.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>
#include <variant>
#include <vector>

using RecordId = qsizetype;

// What one record is changed to: how many fields it has, and those that were written anew, as
// they are to be written (quoted where they must be).
struct RecordEdit {
    qsizetype width = 0;
    QHash<qsizetype, QString> written;

    bool operator==(const RecordEdit&) const = default;
};

// Why a document cannot be written back.
struct CsvWriteFault {
    int line; // of the record that cannot be written
    QString message;
};

class CsvDocument {
public:
    // The records of a file's text, decoded from `bytes` in `encoding` (text without its byte
    // order mark); the first syntax error if a record is malformed.
    static std::variant<CsvDocument, CsvSyntaxError> parse(
        QByteArray bytes, QString text, TextEncoding encoding);

    TextEncoding encoding() const { return encoding_; }
    QChar separator() const { return separator_; }
    // The line break of the file's first record that has one, written after each new record:
    // CRLF where the file has none.
    const QString& lineBreak() const { return lineBreak_; }

    // The records as they stand, in the file's order.
    qsizetype recordCount() const { return static_cast<qsizetype>(order_.size()); }
    RecordId record(qsizetype position) const { return order_[std::size_t(position)]; }
    const std::vector<RecordId>& order() const { return order_; }
    // The position of a record as they stand, -1 when it is not there. Found in a table made
    // again after a change of order, so that asking for many costs one pass.
    qsizetype positionOf(RecordId record) const;
    // The line of the file, 1-based, on which the record at a position starts, as it would be
    // written now.
    int lineAt(qsizetype position) const;
    // The line of a record as it was read; 0 for a record inserted since.
    int lineAsRead(RecordId record) const;

    // How many fields a record has.
    qsizetype width(RecordId record) const;
    // A field's text: in quotes, a doubled quote is one and a line break is LF. Empty beyond the
    // record's fields.
    QString text(RecordId record, qsizetype field) const;
    bool isBlank(RecordId record, qsizetype field) const;
    // How many fields a record has up to its last one that holds anything as written, a pair of
    // quotes included (a reader takes `""` for a filled cell).
    qsizetype filledWidth(RecordId record) const;
    // Whether a field was written anew since the file was read.
    bool isEdited(RecordId record, qsizetype field) const;

    // Writes a field's text, quoted where it must be (it holds the separator, a quote or a line
    // break) or where the field was quoted; the record gains blank fields up to it where it has
    // fewer.
    void setText(RecordId record, qsizetype field, const QString& text);
    // Gives a record blank fields up to `width`; a record that has as many keeps them.
    void widen(RecordId record, qsizetype width);

    // What was changed in a record, for an undo; nothing while it is as read (or as inserted).
    std::optional<RecordEdit> editOf(RecordId record) const;
    void restoreEdit(RecordId record, const std::optional<RecordEdit>& edit);

    // A new record of `width` blank fields at a position (recordCount() for the end).
    RecordId insertRecord(qsizetype position, qsizetype width);
    // Takes the record at a position out of the file; it can be put back by its id.
    RecordId removeAt(qsizetype position);
    void insertExisting(qsizetype position, RecordId record);
    // The order of the records as a whole, for an undo of many moves at once.
    void setOrder(std::vector<RecordId> order);

    // The bytes of the file as it stands: the very bytes read when nothing was changed; else
    // every record not changed as its bytes were read, and every changed one encoded anew. A
    // record that cannot be written in the file's encoding is the fault.
    std::variant<QByteArray, CsvWriteFault> encoded() const;

    // A field's text as it is written into a record: quoted where it must be, or where `quote`.
    static QString writtenField(const QString& text, QChar separator, bool quote);

private:
    struct Record {
        qsizetype start = -1; // in the text; -1 for a record inserted since
        qsizetype breakStart = 0; // where its line break begins
        qsizetype end = 0; // where the next record begins
        qsizetype firstField = 0; // in fields_
        qsizetype fieldCount = 0;
        int line = 0; // as read
        int lines = 1; // the line breaks it holds, its own included, as read (at least 1)
    };
    // A field as written, its quotes and the spaces after them included, from its record's start.
    struct FieldSpan {
        quint32 offset;
        quint32 length : 31;
        quint32 quoted : 1;
    };
    struct Edit {
        RecordEdit edit;
        int lines = 1;
    };

    QByteArray bytes_;
    QString text_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    QChar separator_ = u',';
    QString lineBreak_;
    bool endsWithBreak_ = true; // the text's last record has its line break
    std::vector<Record> records_; // those read, in the file's order, then those inserted
    qsizetype recordsRead_ = 0;
    std::vector<FieldSpan> fields_;
    std::vector<RecordId> order_;
    QHash<RecordId, Edit> edits_;
    // The first line of each record as they stand, with one more for the end, and the position of
    // each record by its id (-1 where it is out); made again when asked for after a change.
    mutable std::vector<int> lines_;
    mutable std::vector<qsizetype> positions_;
    mutable bool linesValid_ = false;
    // Where each record read starts in the bytes, found when first written back.
    mutable std::vector<qsizetype> byteStarts_;

    QStringView writtenView(const Record& record, qsizetype field) const;
    QString writtenText(RecordId record, qsizetype field) const; // as it is to be written
    QString recordText(RecordId record) const; // its fields and separators, without line break
    QStringView breakOf(const Record& record) const;
    int linesOf(RecordId record) const;
    Edit& editFor(RecordId record);
    void updateLines(RecordId record);
    void findLines() const;
    void findByteStarts() const;
    QByteArrayView bytesAsRead(RecordId record) const;
};

// The line breaks a text holds, CRLF as one.
int lineBreakCount(QStringView text);
