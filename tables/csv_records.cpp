#include "tables/csv_records.h"

namespace {
constexpr QChar quote = u'"';

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}
} // namespace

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
    , line(line)
{
}

bool CsvCursor::skipLineBreak()
{
    if (position >= text.size() || !isLineBreak(text[position]))
        return false;
    if (text[position] == u'\r' && position + 1 < text.size() && text[position + 1] == u'\n')
        ++position;
    ++position;
    ++line;
    return true;
}

std::variant<CsvRecord, CsvSyntaxError> CsvCursor::next()
{
    CsvRecord record;
    record.line = line;
    while (true) {
        const qsizetype index = record.fields.size();
        if (position < text.size() && text[position] == quote) {
            const int openedOn = line;
            QString field;
            ++position;
            while (true) {
                if (position >= text.size())
                    return CsvSyntaxError { openedOn, index,
                        QStringLiteral("引号没有结束（此行起的引号到文件末尾都没有配对）") };
                const QChar c = text[position];
                if (c == quote && position + 1 < text.size() && text[position + 1] == quote) {
                    field += quote;
                    position += 2;
                } else if (c == quote) {
                    ++position;
                    break;
                } else if (skipLineBreak()) {
                    field += u'\n';
                } else {
                    field += c;
                    ++position;
                }
            }
            while (position < text.size() && text[position] == u' ')
                ++position;
            if (position < text.size() && text[position] != separator
                && !isLineBreak(text[position]))
                return CsvSyntaxError { line, index,
                    QStringLiteral("右引号后还有字符（字段中的引号须写成两个引号）") };
            record.fields.append(field);
        } else {
            const qsizetype start = position;
            while (position < text.size() && text[position] != separator
                && !isLineBreak(text[position]))
                ++position;
            record.fields.append(text.sliced(start, position - start).toString());
        }
        if (position < text.size() && text[position] == separator) {
            ++position;
            continue;
        }
        skipLineBreak();
        return record;
    }
}
