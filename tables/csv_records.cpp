#include "tables/csv_records.h"

namespace {
constexpr QChar quote = u'"';

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}
} // namespace

QString CsvField::text() const
{
    if (!quoted)
        return raw.toString();
    QString text;
    text.reserve(length());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == quote) {
            ++i; // the second of a doubled quote
        } else if (c == u'\r') {
            if (i + 1 < raw.size() && raw[i + 1] == u'\n')
                ++i;
            text += u'\n';
            continue;
        }
        text += c;
    }
    return text;
}

qsizetype CsvField::length() const
{
    if (!quoted)
        return raw.size();
    qsizetype length = raw.size();
    for (qsizetype i = 0; i + 1 < raw.size(); ++i) {
        if ((raw[i] == quote && raw[i + 1] == quote) || (raw[i] == u'\r' && raw[i + 1] == u'\n')) {
            --length;
            ++i;
        }
    }
    return length;
}

bool CsvField::isBlank() const
{
    // A line break is white space either way, and a doubled quote is a quote either way.
    return raw.trimmed().isEmpty();
}

QChar detectSeparator(QStringView text)
{
    qsizetype commas = 0;
    qsizetype tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == quote)
            quoted = !quoted;
        else if (!quoted && isLineBreak(c) && commas + tabs > 0)
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u'\t')
            ++tabs;
    }
    return tabs > 0 && tabs >= commas ? QChar(u'\t') : QChar(u',');
}

CsvCursor::CsvCursor(QStringView text, QChar separator, qsizetype position, int line)
    : text(text)
    , separator(separator)
    , position(position)
    , lineNumber(line)
{
}

bool CsvCursor::skipLineBreak()
{
    if (position >= text.size() || !isLineBreak(text[position]))
        return false;
    if (text[position] == u'\r' && position + 1 < text.size() && text[position + 1] == u'\n')
        ++position;
    ++position;
    ++lineNumber;
    return true;
}

std::variant<CsvField, CsvSyntaxError> CsvCursor::nextField()
{
    CsvField field;
    field.index = fieldIndex;
    if (position < text.size() && text[position] == quote) {
        const int openedOn = lineNumber;
        field.quoted = true;
        const qsizetype start = ++position;
        while (true) {
            if (position >= text.size())
                return CsvSyntaxError { openedOn, field.index,
                    QStringLiteral("引号没有结束（此行起的引号到文件末尾都没有配对）") };
            if (text[position] == quote) {
                if (position + 1 < text.size() && text[position + 1] == quote) {
                    position += 2;
                    continue;
                }
                break;
            }
            if (!skipLineBreak())
                ++position;
        }
        field.raw = text.sliced(start, position - start);
        ++position; // the closing quote
        while (position < text.size() && text[position] == u' ')
            ++position;
        if (position < text.size() && text[position] != separator && !isLineBreak(text[position]))
            return CsvSyntaxError { lineNumber, field.index,
                QStringLiteral("右引号后还有字符（字段中的引号须写成两个引号）") };
    } else {
        const qsizetype start = position;
        while (
            position < text.size() && text[position] != separator && !isLineBreak(text[position]))
            ++position;
        field.raw = text.sliced(start, position - start);
    }
    if (position < text.size() && text[position] == separator) {
        ++position;
        ++fieldIndex;
    } else {
        skipLineBreak();
        field.endsRecord = true;
        fieldIndex = 0;
    }
    return field;
}

std::variant<CsvRecord, CsvSyntaxError> CsvCursor::next()
{
    CsvRecord record;
    record.line = lineNumber;
    if (auto fault
        = readRecord([&record](const CsvField& field) { record.fields << field.text(); }))
        return std::move(*fault);
    return record;
}
