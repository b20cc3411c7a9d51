#include "outputs/output_clash.h"

#include "outputs/file_identity.h"

#include <QDir>
#include <QFileInfo>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

const QString standardOutputName = u"-"_s;

// A file by its identity where it has one, else by its absolute path, which is the best left when
// even its folder cannot be looked at: such a file cannot be written anyway.
using FileKey = std::variant<FileIdentity, QString>;

FileKey keyOfPath(const QString& path)
{
    if (const auto identity = identityOfPath(path))
        return *identity;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Standard output that is no file (a terminal, a pipe) or is closed clashes with nothing.
std::optional<FileKey> keyOfOutput(const QString& output)
{
    if (output != standardOutputName)
        return keyOfPath(output);
    if (const auto identity = identityOfStandardOutput())
        return FileKey(*identity);
    return std::nullopt;
}

QString shown(const QString& output)
{
    return output == standardOutputName ? u"-（标准输出）"_s : output;
}

} // namespace

std::optional<QString> findOutputClash(const QList<NamedInput>& inputs, const QStringList& outputs)
{
    QStringList wanted;
    for (const QString& output : outputs) {
        if (!output.isEmpty())
            wanted << output;
    }
    if (wanted.count(standardOutputName) > 1)
        return u"只能有一个输出写到标准输出（-）"_s;

    QList<FileKey> inputKeys;
    for (const NamedInput& input : inputs)
        inputKeys << keyOfPath(input.path);
    QList<std::pair<QString, FileKey>> earlier;
    for (const QString& output : wanted) {
        const auto key = keyOfOutput(output);
        if (!key)
            continue;
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            if (*key == inputKeys[i])
                return u"输出文件 %1 就是%2 %3"_s.arg(
                    shown(output), inputs[i].what, inputs[i].path);
        }
        for (const auto& [other, otherKey] : earlier) {
            if (*key == otherKey)
                return u"输出文件 %1 与 %2 是同一个文件"_s.arg(shown(output), shown(other));
        }
        earlier.append({ output, *key });
    }
    return std::nullopt;
}
