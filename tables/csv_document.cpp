/*
 * Holds a table's text as fixed bytes and characters plus a table of offsets, and layers edits
 * over them so that unchanged records can be written back byte for byte. parse walks the text with
 * a CsvCursor and stores where records, fields and line breaks stand; the reading methods look in
 * edits_ first and fall back on those offsets. A record's id is its index in records_, while
 * order_ alone says which records are in the file and where. Changing order_ or a record's line
 * count clears linesValid_, and findLines then rebuilds the line and position tables when next
 * asked.
 */
#include "tables/csv_document.h"

#include <QtGlobal>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr QChar quote = u'"';

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool isLineBreakByte(char c)
{
    return c == '\n' || c == '\r';
}

// The text of a field as written: what stands between its quotes, with its doubled quotes and line
// breaks as they are, made into the field's text as the records' reader makes it.
QString fieldText(QStringView written, bool quoted)
{
    if (!quoted)
        return written.toString();
    // The spaces after the closing quote go first, so that the slice drops exactly the two quotes:
    // "a""b" with one space after it is 7 characters, then 6, and the 4 between the outer quotes
    // read as a"b.
    while (written.endsWith(u' '))
        written.chop(1);
    CsvField field;
    field.raw = written.sliced(1, written.size() - 2);
    field.quoted = true;
    return field.text();
}

// The largest value the 31-bit length of a FieldSpan can hold; its 32-bit offset has room for it
// too.
constexpr qsizetype longestRecord = std::numeric_limits<qint32>::max();

} // namespace

int lineBreakCount(QStringView text)
{
    // CR, LF, CR gives 2: the first CR is passed over, its LF counts, and the last CR counts
    // alone.
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // CRLF counts once, at its LF.
        const bool crAlone = text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n');
        if (text[i] == u'\n' || crAlone)
            ++count;
    }
    return count;
}

std::variant<CsvDocument, CsvSyntaxError> CsvDocument::parse(
    QByteArray bytes, QString text, TextEncoding encoding)
{
    CsvDocument document;
    document.bytes_ = std::move(bytes);
    document.text_ = std::move(text);
    document.encoding_ = encoding;
    document.separator_ = detectSeparator(document.text_);
    // The cursor and the raw views of its fields point into document.text_, so the text is moved
    // in before either is made. What is stored below are offsets, which stay good when the
    // document itself is moved out.
    const QString& whole = document.text_;

    CsvCursor cursor(whole, document.separator_);
    while (!cursor.atEnd()) {
        Record record;
        record.start = cursor.offset();
        record.line = cursor.line();
        record.firstField = static_cast<qsizetype>(document.fields_.size());
        // Runs until a field ends the record, not until the text ends: a file ending in "a," still
        // owes a blank second field.
        while (true) {
            const qsizetype fieldStart = cursor.offset();
            auto next = cursor.nextField();
            if (auto* fault = std::get_if<CsvSyntaxError>(&next))
                return std::move(*fault);
            // raw views the same text, so the distance between the two data pointers is an offset.
            // For "ab" and one space at the start of the text, raw ends at 3, the closing quote
            // makes that 4 and the space 5.
            const CsvField& field = std::get<CsvField>(next);
            // A quoted field as written runs to its closing quote and the spaces after it.
            qsizetype writtenEnd = field.raw.data() - whole.data() + field.raw.size();
            if (field.quoted) {
                ++writtenEnd;
                while (writtenEnd < whole.size() && whole[writtenEnd] == u' ')
                    ++writtenEnd;
            }
            // Checked before the casts to 32 bits, which would silently cut a larger offset or
            // length.
            if (writtenEnd - record.start > longestRecord)
                return CsvSyntaxError { record.line, field.index,
                    u"此行超过 %1 个字符，无法编辑"_s.arg(longestRecord) };
            FieldSpan span;
            span.offset = static_cast<quint32>(fieldStart - record.start);
            span.length = static_cast<quint32>(writtenEnd - fieldStart);
            span.quoted = field.quoted ? 1 : 0;
            document.fields_.push_back(span);
            if (field.endsRecord) {
                record.breakStart = writtenEnd;
                break;
            }
        }
        record.end = cursor.offset();
        record.fieldCount = static_cast<qsizetype>(document.fields_.size()) - record.firstField;
        // A one-line last record without a line break leaves the cursor on the line it began on, a
        // difference of 0, yet it takes up a line.
        record.lines = std::max(1, cursor.line() - record.line);
        if (document.lineBreak_.isEmpty() && record.end > record.breakStart)
            document.lineBreak_ = document.breakOf(record).toString();
        document.records_.push_back(record);
    }
    if (document.lineBreak_.isEmpty())
        document.lineBreak_ = u"\r\n"_s;
    // The cursor refuses an unclosed quote, so a break character at the very end belongs to the
    // last record and not to a field. An empty text counts as ending in a break, so a record
    // inserted into it gets one.
    document.endsWithBreak_ = whole.isEmpty() || isLineBreak(whole.back());
    document.recordsRead_ = static_cast<qsizetype>(document.records_.size());
    document.order_.reserve(document.records_.size());
    // Ids start out ascending, which encoded relies on to recognise the order as read.
    for (qsizetype id = 0; id < document.recordsRead_; ++id)
        document.order_.push_back(id);
    return document;
}

qsizetype CsvDocument::positionOf(RecordId record) const
{
    // Has to come before the index: after an insertion positions_ is shorter than records_ until
    // it is rebuilt.
    findLines();
    return positions_[std::size_t(record)];
}

int CsvDocument::linesOf(RecordId record) const
{
    if (const auto edit = edits_.constFind(record); edit != edits_.constEnd())
        return edit->lines;
    return records_[std::size_t(record)].lines;
}

void CsvDocument::findLines() const
{
    if (linesValid_)
        return;
    lines_.resize(order_.size() + 1);
    positions_.assign(records_.size(), -1);
    int line = 1;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        lines_[i] = line;
        positions_[std::size_t(order_[i])] = qsizetype(i);
        line += linesOf(order_[i]);
    }
    lines_[order_.size()] = line;
    linesValid_ = true;
}

int CsvDocument::lineAt(qsizetype position) const
{
    findLines();
    return lines_[std::size_t(position)];
}

int CsvDocument::lineAsRead(RecordId record) const
{
    return records_[std::size_t(record)].line;
}

qsizetype CsvDocument::width(RecordId record) const
{
    if (const auto edit = edits_.constFind(record); edit != edits_.constEnd())
        return edit->edit.width;
    return records_[std::size_t(record)].fieldCount;
}

QStringView CsvDocument::writtenView(const Record& record, qsizetype field) const
{
    const FieldSpan& span = fields_[std::size_t(record.firstField + field)];
    return QStringView(text_).sliced(record.start + span.offset, span.length);
}

QStringView CsvDocument::breakOf(const Record& record) const
{
    return QStringView(text_).sliced(record.breakStart, record.end - record.breakStart);
}

QString CsvDocument::writtenText(RecordId record, qsizetype field) const
{
    if (const auto edit = edits_.constFind(record); edit != edits_.constEnd()) {
        if (const auto written = edit->edit.written.constFind(field);
            written != edit->edit.written.constEnd())
            return *written;
    }
    const Record& read = records_[std::size_t(record)];
    // An inserted record has no text to view, and a widened one has fields past those read; unless
    // written anew, both come out blank.
    if (read.start < 0 || field >= read.fieldCount)
        return {};
    return writtenView(read, field).toString();
}

QString CsvDocument::text(RecordId record, qsizetype field) const
{
    // An edit stores no quoted flag and needs none: writtenField puts quotes round any text that
    // holds one, so a stored form beginning with a quote is a quoted field.
    if (const auto edit = edits_.constFind(record); edit != edits_.constEnd()) {
        if (const auto written = edit->edit.written.constFind(field);
            written != edit->edit.written.constEnd())
            return fieldText(*written, written->startsWith(quote));
    }
    const Record& read = records_[std::size_t(record)];
    if (read.start < 0 || field >= read.fieldCount)
        return {};
    const FieldSpan& span = fields_[std::size_t(read.firstField + field)];
    return fieldText(writtenView(read, field), span.quoted);
}

bool CsvDocument::isBlank(RecordId record, qsizetype field) const
{
    return QStringView(text(record, field)).trimmed().isEmpty();
}

qsizetype CsvDocument::filledWidth(RecordId record) const
{
    // A record a,,"", has 4 fields and gives 3: the last is empty, while the third is written as
    // two quotes. isBlank would call that third field blank, since it looks at the text between
    // them.
    for (qsizetype field = width(record); field > 0; --field) {
        if (!QStringView(writtenText(record, field - 1)).trimmed().isEmpty())
            return field;
    }
    return 0;
}

bool CsvDocument::isEdited(RecordId record, qsizetype field) const
{
    const auto edit = edits_.constFind(record);
    return edit != edits_.constEnd() && edit->edit.written.contains(field);
}

QString CsvDocument::writtenField(const QString& text, QChar separator, bool quote)
{
    // The parameter quote hides the constant of that name here. The text a"b must be quoted and
    // becomes "a""b".
    const bool must = text.contains(separator) || text.contains(u'"') || text.contains(u'\n')
        || text.contains(u'\r');
    if (!must && !quote)
        return text;
    QString doubled = text;
    doubled.replace(u'"', u"\"\""_s);
    return u'"' + doubled + u'"';
}

// The entry starts from the record as read, so width and line count are the same before and after
// it is made. Its mere presence makes encoded write the record anew. The reference holds only
// until the next insertion into edits_, which can move the entries.
CsvDocument::Edit& CsvDocument::editFor(RecordId record)
{
    auto edit = edits_.find(record);
    if (edit == edits_.end()) {
        Edit fresh;
        fresh.edit.width = records_[std::size_t(record)].fieldCount;
        fresh.lines = records_[std::size_t(record)].lines;
        edit = edits_.insert(record, fresh);
    }
    return *edit;
}

void CsvDocument::updateLines(RecordId record)
{
    // Taken before edit.lines is overwritten, since linesOf reads that same value. A text with one
    // LF put into a one-line record that has its own break makes 1 + 1 = 2.
    const int before = linesOf(record);
    Edit& edit = editFor(record);
    const Record& read = records_[std::size_t(record)];
    // A record's own line break counts as one line; the last record of a file may have none.
    edit.lines = std::max(1,
        lineBreakCount(recordText(record))
            + (read.start < 0 || read.end > read.breakStart ? 1 : 0));
    // The lines of the records after it move only when its own count changes.
    if (edit.lines != before)
        linesValid_ = false;
}

void CsvDocument::setText(RecordId record, qsizetype field, const QString& text)
{
    const Record& read = records_[std::size_t(record)];
    // Quoting follows the field as read, not its latest edit: a field read without quotes drops
    // those an earlier text forced on it once the new text needs none.
    const bool wasQuoted = read.start >= 0 && field < read.fieldCount
        && fields_[std::size_t(read.firstField + field)].quoted;
    Edit& edit = editFor(record);
    edit.edit.width = std::max(edit.edit.width, field + 1);
    edit.edit.written.insert(field, writtenField(text, separator_, wasQuoted));
    // Last, because it counts the breaks of the record as it is now written.
    updateLines(record);
}

void CsvDocument::widen(RecordId record, qsizetype width)
{
    if (this->width(record) >= width)
        return;
    // Widening adds separators only, which hold no line break, so the line count and the line
    // table still stand.
    editFor(record).edit.width = width;
}

std::optional<RecordEdit> CsvDocument::editOf(RecordId record) const
{
    if (const auto edit = edits_.constFind(record); edit != edits_.constEnd())
        return edit->edit;
    return std::nullopt;
}

void CsvDocument::restoreEdit(RecordId record, const std::optional<RecordEdit>& edit)
{
    const int before = linesOf(record);
    // A record inserted since is nothing but its edit, which stays.
    if (!edit && records_[std::size_t(record)].start >= 0) {
        edits_.remove(record);
    } else {
        editFor(record).edit = edit.value_or(RecordEdit { 1, {} });
        updateLines(record);
    }
    // Removing the edit does not pass through updateLines, so a change of line count has to be
    // noticed here.
    if (linesOf(record) != before)
        linesValid_ = false;
}

RecordId CsvDocument::insertRecord(qsizetype position, qsizetype width)
{
    const RecordId id = static_cast<RecordId>(records_.size());
    // The default start of -1 marks a record without text of its own; all it holds is in its
    // edits_ entry, made next.
    records_.push_back(Record {});
    Edit& edit = editFor(id);
    edit.edit.width = std::max<qsizetype>(width, 1);
    edit.lines = 1;
    order_.insert(order_.begin() + position, id);
    linesValid_ = false;
    return id;
}

RecordId CsvDocument::removeAt(qsizetype position)
{
    // Only order_ lets go of the record. Its entries in records_ and edits_ stay, so
    // insertExisting needs no more than the id.
    const RecordId id = order_[std::size_t(position)];
    order_.erase(order_.begin() + position);
    linesValid_ = false;
    return id;
}

void CsvDocument::insertExisting(qsizetype position, RecordId record)
{
    order_.insert(order_.begin() + position, record);
    linesValid_ = false;
}

void CsvDocument::setOrder(std::vector<RecordId> order)
{
    // Each id should appear once: findLines keeps one position per id, so a repeated one would be
    // found only at its last place.
    order_ = std::move(order);
    linesValid_ = false;
}

QString CsvDocument::recordText(RecordId record) const
{
    QString text;
    const qsizetype fields = width(record);
    // Runs over the edited width: fields a and b widened to 4 give a,b,, with comma as separator.
    for (qsizetype field = 0; field < fields; ++field) {
        if (field > 0)
            text += separator_;
        text += writtenText(record, field);
    }
    return text;
}

void CsvDocument::findByteStarts() const
{
    // Filled once and kept, since it describes the bytes and records as read, which no edit
    // changes.
    if (!byteStarts_.empty() || recordsRead_ == 0)
        return;
    byteStarts_.resize(std::size_t(recordsRead_) + 1);
    const qsizetype mark = byteOrderMark(encoding_).size();
    if (encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE) {
        // A QChar is one 2-byte unit of UTF-16, so no search is needed: character 5 after a 2-byte
        // mark is byte 12.
        for (qsizetype id = 0; id < recordsRead_; ++id)
            byteStarts_[std::size_t(id)] = mark + 2 * records_[std::size_t(id)].start;
        byteStarts_[std::size_t(recordsRead_)] = bytes_.size();
        return;
    }
    // In UTF-8 and GB18030 the bytes of CR and LF are never part of another character, so the
    // n-th line break character of the text is the n-th line break byte, and every record but the
    // first begins right after one.
    qsizetype byte = mark;
    // Both counters carry on from record to record, so the text is walked once. For é, LF, b in
    // UTF-8 without a mark, the second record starts at character 2 and byte 3, the search for the
    // LF having passed the two bytes of é.
    qsizetype character = 0;
    for (qsizetype id = 0; id < recordsRead_; ++id) {
        const qsizetype start = records_[std::size_t(id)].start;
        for (; character < start; ++character) {
            if (!isLineBreak(text_[character]))
                continue;
            while (!isLineBreakByte(bytes_[byte]))
                ++byte;
            ++byte;
        }
        byteStarts_[std::size_t(id)] = character == 0 ? mark : byte;
    }
    byteStarts_[std::size_t(recordsRead_)] = bytes_.size();
}

QByteArrayView CsvDocument::bytesAsRead(RecordId record) const
{
    // Needs findByteStarts to have run and a record that was read, not inserted. The extra last
    // entry, the size of bytes_, closes the last record.
    const qsizetype start = byteStarts_[std::size_t(record)];
    return QByteArrayView(bytes_).sliced(start, byteStarts_[std::size_t(record) + 1] - start);
}

std::variant<QByteArray, CsvWriteFault> CsvDocument::encoded() const
{
    // An inserted record keeps an entry in edits_, so with none there, as many records as were
    // read and ascending ids, nothing has been added, removed or moved.
    const bool asRead = edits_.isEmpty() && qsizetype(order_.size()) == recordsRead_
        && std::is_sorted(order_.begin(), order_.end());
    if (asRead)
        return bytes_;
    findByteStarts();

    QByteArray bytes;
    bytes.reserve(bytes_.size() + 1024);
    bytes += byteOrderMark(encoding_);
    for (std::size_t position = 0; position < order_.size(); ++position) {
        const RecordId id = order_[position];
        const Record& read = records_[std::size_t(id)];
        const bool last = position + 1 == order_.size();
        // For a, LF, b with c inserted at the end, b gains a break because c follows, and c gets
        // none because the file had none at its end.
        const bool hasBreak = read.start >= 0 && read.end > read.breakStart;
        // A record that ended the file without a line break gains one when another follows it.
        const QString addedBreak = !last && !hasBreak ? lineBreak_ : QString();
        if (read.start >= 0 && !edits_.contains(id)) {
            bytes += bytesAsRead(id);
            if (!addedBreak.isEmpty())
                bytes += *encodeText(addedBreak, encoding_);
            continue;
        }
        const int line = lineAt(qsizetype(position));
        if (read.start >= 0) {
            // The fields left as they were are copied from the text, so they must encode to the
            // bytes they were read from.
            const QStringView asText = QStringView(text_).sliced(read.start, read.end - read.start);
            // A text that cannot be encoded at all gives an empty optional, which differs from the
            // bytes and ends here too.
            if (encodeText(asText, encoding_) != bytesAsRead(id))
                return CsvWriteFault { line,
                    u"此行按 %1 编码写回会改变未编辑的字符"_s.arg(encodingName(encoding_)) };
        }
        // A record inserted last ends as the file did.
        const bool breakAfter = !last || (read.start < 0 && endsWithBreak_);
        // A record read with a break keeps that one, even where it differs from lineBreak_.
        const QString text = recordText(id)
            + (hasBreak ? breakOf(read).toString() : (breakAfter ? lineBreak_ : QString()));
        const auto encoded = encodeText(text, encoding_);
        if (!encoded)
            return CsvWriteFault { line,
                u"此行有 %1 编码写不出的字符"_s.arg(encodingName(encoding_)) };
        bytes += *encoded;
    }
    return bytes;
}
