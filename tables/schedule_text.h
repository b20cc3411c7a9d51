#pragma once

#include "tables/text_encoding.h"

#include <QByteArrayView>
#include <QString>
#include <variant>

// The text of a schedule file, whichever encoding a spreadsheet saved it in: UTF-8 with or without
// a byte order mark, UTF-16 with one, or else GB18030 (GBK, GB2312). Bytes that are not valid
// UTF-8 are taken for GB18030, since a file that happens to be both is almost never Chinese text.
struct ScheduleText {
    QString text; // without the byte order mark
    TextEncoding encoding = TextEncoding::Utf8;
};

// Where the bytes fail to decode, and how.
struct UndecodableLine {
    int line; // 1-based
    enum Fault {
        Neither, // the line is neither UTF-8 nor GB18030
        Mixed, // the line is GB18030 and others are UTF-8
        NotUtf8, // the file is marked as UTF-8 and the line is not
        NotUtf16, // the file is marked as UTF-16
    } fault;
};

std::variant<ScheduleText, UndecodableLine> decodeScheduleText(QByteArrayView bytes);

// What is wrong with the bytes, as a reader's message says it.
QString undecodableMessage(UndecodableLine::Fault fault);
