#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A file the tool reads, and what it is to the user, e.g. "水泵表".
struct NamedInput {
    QString path;
    QString what;
};

// Whether the outputs would overwrite an input or each other, checked before anything is read or
// written: an output that is an input (by the same path, a link or another spelling of it), two
// outputs that are one file, or two that both go to standard output ("-"). Returns the message of
// the usage error, or nothing. Empty outputs are the ones not asked for.
std::optional<QString> findOutputClash(const QList<NamedInput>& inputs, const QStringList& outputs);
