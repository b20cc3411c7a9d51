/*
 * Splits separated text into fields by moving a cursor over it. Each call of nextField consumes
 * one field with the separator or line break after it, and endsRecord marks the last field of a
 * record. Fields hold views, so the text has to outlive them; CsvField::text makes the value from
 * the view, undoing doubled quotes and turning line breaks within quotes into LF.
 */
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
    // The exact size of the result, as length counts a CRLF and a doubled quote as one each.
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
    // Stepping over the second character of a pair keeps it out of the next one: four quotes in a
    // row count as 2, where overlapping pairs would give 1.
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
    // The first line with a comma or tab outside quotes decides; lines before it with neither are
    // passed over. One of each gives tab, none gives comma. A doubled quote flips quoted twice,
    // changing nothing.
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

// Lines are counted on from the one given, so it has to be the line on which position stands.
CsvCursor::CsvCursor(QStringView text, QChar separator, qsizetype position, int line)
    : text_(text)
    , separator_(separator)
    , position_(position)
    , lineNumber_(line)
{
}

bool CsvCursor::skipLineBreak()
{
    if (position_ >= text_.size() || !isLineBreak(text_[position_]))
        return false;
    if (text_[position_] == u'\r' && position_ + 1 < text_.size() && text_[position_ + 1] == u'\n')
        ++position_;
    ++position_;
    ++lineNumber_;
    return true;
}

std::variant<CsvField, CsvSyntaxError> CsvCursor::nextField()
{
    CsvField field;
    field.index = fieldIndex_;
    if (position_ < text_.size() && text_[position_] == quote) {
        const int openedOn = lineNumber_;
        field.quoted = true;
        const qsizetype start = ++position_;
        while (true) {
            if (position_ >= text_.size())
                return CsvSyntaxError { openedOn, field.index,
                    QStringLiteral("引号没有结束（此行起的引号到文件末尾都没有配对）") };
            if (text_[position_] == quote) {
                if (position_ + 1 < text_.size() && text_[position_ + 1] == quote) {
                    position_ += 2;
                    continue;
                }
                break;
            }
            // Breaks inside quotes are counted too, or later faults would name too early a line.
            if (!skipLineBreak())
                ++position_;
        }
        field.raw = text_.sliced(start, position_ - start);
        ++position_; // the closing quote
        while (position_ < text_.size() && text_[position_] == u' ')
            ++position_;
        if (position_ < text_.size() && text_[position_] != separator_
            && !isLineBreak(text_[position_]))
            return CsvSyntaxError { lineNumber_, field.index,
                QStringLiteral("右引号后还有字符（字段中的引号须写成两个引号）") };
    } else {
        const qsizetype start = position_;
        while (position_ < text_.size() && text_[position_] != separator_
            && !isLineBreak(text_[position_]))
            ++position_;
        field.raw = text_.sliced(start, position_ - start);
    }
    // A separator means another field is due, even at the end of the text, where it comes out
    // blank and ends the record.
    if (position_ < text_.size() && text_[position_] == separator_) {
        ++position_;
        ++fieldIndex_;
    } else {
        skipLineBreak();
        field.endsRecord = true;
        fieldIndex_ = 0;
    }
    return field;
}

std::variant<CsvRecord, CsvSyntaxError> CsvCursor::next()
{
    CsvRecord record;
    record.line = lineNumber_;
    if (auto fault
        = readRecord([&record](const CsvField& field) { record.fields << field.text(); }))
        return std::move(*fault);
    return record;
}
