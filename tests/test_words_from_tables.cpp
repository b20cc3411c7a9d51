// Every name, symbol and unit the program prints comes from its row of the table of quantities (or
// of checks): this test reads the program's sources, outside the two tables, and finds the string
// literals that spell one by hand, the way a caption drifts once it is written twice ("弹簧刚度 K"
// where the table says 刚度, "弹簧型号" where it says 弹簧选型型号, "所需刚度（K）" written out by
// the results table). Each finding is listed as FILE:LINE with the rule it breaks and the literal.
//
// A literal breaks a rule when it
// - writes a table's unit beside a number or a space, or is a unit by itself: " mm", "kg/mm",
//   " rpm", " %", "(mm)", u"kg";
// - brackets a table's symbol or unit as a caption does: "（K）", "（%）";
// - writes a name with a symbol, where the name ends as that symbol's name in the table does
//   ("弹簧刚度 K", "阻尼比 D"): sheetNameAndSymbol says it from the row;
// - holds a run of Chinese that begins and ends like a name of the table but is not it: a variant
//   of the name ("弹簧型号" for 弹簧选型型号).
//
// ORVELAN_SOURCE_DIR in the environment points it at another tree, for instance a checkout of an
// earlier commit.

#include "model/checks.h"
#include "model/quantities.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The tables themselves, where every name and unit is written once: the quantities, the checks,
// and the spellings of the units a file may use.
const QStringList tables { u"model/quantities.h"_s, u"model/quantities.cpp"_s, u"model/checks.h"_s,
    u"model/checks.cpp"_s, u"model/file_units.h"_s, u"model/file_units.cpp"_s };

// Literals that spell a unit or a name on purpose, each with its reason: (file, text in the
// literal).
const QList<std::pair<QString, QString>> deliberate {
    // g is no quantity of the table: its unit is the method's, mm/s².
    { u"sheet/calculation_sheet.cpp"_s, u" mm/s²，2π 取 "_s },
    // The kN and N/mm a load and a stiffness are also given in, beside the table's kg and kg/mm:
    // the one place that pairs them.
    { u"sheet/calculation_sheet.cpp"_s, u"；kN、N/mm 按 1 kg = "_s },
    { u"sheet/calculation_sheet.cpp"_s, u"数值修约：kg、mm 保留"_s },
    // --help describes what a file may write: a few of the units and makers' short headers the
    // table of units and the table of quantities accept, as examples for a reader.
    { u"sheet_tool/command_line.cpp"_s,
        u"的简写（额定荷载、极限荷载、最大变形、自由高度、压并高度）"_s },
    { u"sheet_tool/command_line.cpp"_s, u"T_req 可带 %（90%）"_s },
    // "the model A of this sheet": prose naming the symbol, not the quantity's caption.
    { u"selection/spring_sheet.cpp"_s, u"本计算书的型号 A 及 "_s },
};

struct Literal {
    QString text;
    int line;
};

// The string literals of a C++ source, with the line each starts on: "…", u"…", u8"…", L"…",
// QStringLiteral("…"), and literals that stand next to each other as the one the compiler makes of
// them; comments and character literals are passed over.
class LiteralReader {
public:
    explicit LiteralReader(const QString& source)
        : source_(source)
    {
    }

    QList<Literal> literals()
    {
        QList<Literal> found;
        while (i_ < source_.size()) {
            const QChar c = source_[i_];
            if (startsComment()) {
                skipComment();
            } else if (c == u'\'') {
                skipQuoted(u'\'');
            } else if (c == u'"') {
                Literal literal { {}, line_ };
                do
                    literal.text += quoted();
                while (nextIsLiteral());
                found << literal;
            } else {
                advance();
            }
        }
        return found;
    }

private:
    QChar at(qsizetype offset = 0) const
    {
        return i_ + offset < source_.size() ? source_[i_ + offset] : QChar();
    }

    void advance()
    {
        if (source_[i_] == u'\n')
            ++line_;
        ++i_;
    }

    bool startsComment() const { return at() == u'/' && (at(1) == u'/' || at(1) == u'*'); }

    void skipComment()
    {
        const bool block = at(1) == u'*';
        advance();
        advance();
        while (i_ < source_.size()) {
            if (!block && at() == u'\n')
                return;
            if (block && at() == u'*' && at(1) == u'/') {
                advance();
                advance();
                return;
            }
            advance();
        }
    }

    void skipQuoted(QChar quote)
    {
        advance();
        while (i_ < source_.size() && at() != quote) {
            if (at() == u'\\')
                advance();
            advance();
        }
        advance();
    }

    // The text of the literal at the opening quote, its escapes read.
    QString quoted()
    {
        QString text;
        advance();
        while (i_ < source_.size() && at() != u'"') {
            if (at() == u'\\') {
                advance();
                const QChar escaped = at();
                text += escaped == u'n' ? QChar(u'\n') : escaped == u't' ? QChar(u'\t') : escaped;
            } else {
                text += at();
            }
            advance();
        }
        advance();
        // A suffix such as _s belongs to the literal.
        while (at().isLetterOrNumber() || at() == u'_')
            advance();
        return text;
    }

    // Whether another literal follows, with only spaces, line breaks and comments between: the
    // compiler joins the two. Stands at its opening quote when one does.
    bool nextIsLiteral()
    {
        while (i_ < source_.size()) {
            if (at().isSpace())
                advance();
            else if (startsComment())
                skipComment();
            else
                break;
        }
        for (const QString& prefix : { u"u8\""_s, u"u\""_s, u"U\""_s, u"L\""_s, u"\""_s }) {
            if (QStringView(source_).sliced(i_).startsWith(prefix)) {
                i_ += prefix.size() - 1;
                return true;
            }
        }
        return false;
    }

    const QString& source_;
    qsizetype i_ = 0;
    int line_ = 1;
};

bool isIdeograph(QChar c)
{
    return c.script() == QChar::Script_Han;
}

// The units of the table, and those a load and a stiffness are also given in; longest first, so
// that kg/mm is one unit and not kg.
QStringList unitsOfTheTables()
{
    QSet<QString> units;
    for (const Quantity& quantity : quantities) {
        if (quantity.unit.isEmpty())
            continue;
        units.insert(quantity.unit.toString());
        if (const auto force = forceUnitFor(quantity.unit))
            units.insert(force->unit.toString());
    }
    QStringList sorted = units.values();
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.size() > b.size() || (a.size() == b.size() && a < b);
    });
    return sorted;
}

// A unit spelled in the literal: beside a space, a digit or an opening bracket, and followed by
// nothing that would make it part of a longer word; or the whole literal.
QString spelledUnit(const QString& text, const QStringList& units)
{
    for (const QString& unit : units) {
        if (text == unit)
            return unit;
        for (qsizetype at = text.indexOf(unit); at >= 0; at = text.indexOf(unit, at + 1)) {
            const QChar before = at > 0 ? text[at - 1] : QChar();
            const qsizetype end = at + unit.size();
            const QChar after = end < text.size() ? text[end] : QChar();
            const bool spaced = before == u' ' || before.isDigit() || before == u'(';
            // "%1" is a placeholder, "只能" a word, "kg/mm" the stiffness's unit, not kg's.
            const bool ends = after.isNull()
                || (!after.isLetterOrNumber() && after != u'_' && after != u'/'
                    && !isIdeograph(after));
            if (spaced && ends)
                return unit;
        }
    }
    return {};
}

// A symbol or unit bracketed as a caption brackets it: "（K）", "（%）", "(mm)".
QString bracketed(const QString& text)
{
    for (const Quantity& quantity : quantities) {
        for (const QStringView word : { quantity.symbol, quantity.sheetSymbol, quantity.unit }) {
            if (word.isEmpty())
                continue;
            for (const QString& shape : { u"（%1）"_s, u"(%1)"_s })
                if (text.contains(shape.arg(word)))
                    return shape.arg(word);
        }
    }
    return {};
}

// The runs of Chinese in a literal.
QStringList ideographRuns(const QString& text)
{
    QStringList runs;
    QString run;
    for (const QChar c : text) {
        if (isIdeograph(c)) {
            run += c;
        } else if (!run.isEmpty()) {
            runs << run;
            run.clear();
        }
    }
    if (!run.isEmpty())
        runs << run;
    return runs;
}

// The length of the longest common ending of two texts.
qsizetype commonEnding(const QString& a, QStringView b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}

// A name and a symbol of the table, as a hand-written pair would spell them: Chinese, a space, the
// symbol.
struct NamePattern {
    const Quantity* quantity;
    QRegularExpression pattern;
};

QList<NamePattern> namePatterns()
{
    QList<NamePattern> patterns;
    for (const Quantity& quantity : quantities)
        if (!quantity.sheetSymbol.isEmpty() && quantity.sheetName.size() >= 2)
            patterns << NamePattern { &quantity,
                QRegularExpression(u"(\\p{Han}+) "_s
                    + QRegularExpression::escape(quantity.sheetSymbol.toString())
                    + u"(?![\\w,])"_s) };
    return patterns;
}

// A name written with a symbol of the table, where the name ends as that symbol's own does.
QString nameWithSymbol(const QString& text, const QList<NamePattern>& patterns)
{
    for (const NamePattern& name : patterns) {
        auto matches = name.pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            if (commonEnding(match.captured(1), name.quantity->sheetName) >= 2)
                return match.captured(0);
        }
    }
    return {};
}

// Whether a run holds a name of the table of three characters or more as it stands.
bool containsAName(const QString& run)
{
    for (const Quantity& quantity : quantities)
        if (quantity.sheetName.size() >= 3 && run.contains(quantity.sheetName))
            return true;
    return false;
}

// A run of Chinese that begins and ends like a name of the table, but is not it.
QString variantOfAName(const QString& text)
{
    for (const QString& run : ideographRuns(text)) {
        for (const Quantity& quantity : quantities) {
            const QStringView name = quantity.sheetName;
            if (name.size() < 4 || run.size() < 4 || containsAName(run))
                continue;
            if (run.startsWith(name.first(2)) && run.endsWith(name.last(2)))
                return run + u" (the table's "_s + name.toString() + u')';
        }
    }
    return {};
}

// Where in a long literal a finding stands, with a few words either side.
QString excerpt(const QString& text, const QString& found)
{
    constexpr qsizetype around = 24;
    const qsizetype at = std::max<qsizetype>(text.indexOf(found.section(u' ', 0, 0)), 0);
    const qsizetype from = std::max<qsizetype>(at - around, 0);
    QString shown = text.mid(from, found.size() + 2 * around).replace(u'\n', u' ');
    return (from > 0 ? u"…"_s : QString()) + shown
        + (from + shown.size() < text.size() ? u"…"_s : QString());
}

bool isDeliberate(const QString& file, const QString& text)
{
    for (const auto& [where, what] : deliberate)
        if (file == where && text.contains(what))
            return true;
    return false;
}

// The folders of the program's libraries: each folder whose CMakeLists.txt makes one.
QStringList programFolders(const QDir& root)
{
    QStringList folders;
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile build(root.filePath(folder + u"/CMakeLists.txt"_s));
        if (build.open(QIODevice::ReadOnly) && build.readAll().contains("orvelan_library("))
            folders << folder;
    }
    return folders;
}

QDir sourceTree()
{
    const QString given = qEnvironmentVariable("ORVELAN_SOURCE_DIR");
    return QDir(given.isEmpty() ? QStringLiteral(ORVELAN_SOURCE_DIR) : given);
}

} // namespace

class WordsFromTablesTest : public QObject {
    Q_OBJECT

private slots:
    void theRulesCatchHandWrittenWords_data();
    void theRulesCatchHandWrittenWords();
    void noSourceSpellsANameOrUnitByHand();
};

// Each rule on the forms it is meant to catch, and on what it must let through.
void WordsFromTablesTest::theRulesCatchHandWrittenWords_data()
{
    QTest::addColumn<QString>("literal");
    QTest::addColumn<bool>("caught");
    QTest::newRow("a unit after a space") << u" mm，超过 δmax = "_s << true;
    QTest::newRow("a stiffness's unit") << u"K = 20 kg/mm"_s << true;
    QTest::newRow("a percentage") << u"T ≥ 90 %（"_s << true;
    QTest::newRow("a speed") << u" rpm 时 "_s << true;
    QTest::newRow("a unit by itself") << u"kg"_s << true;
    QTest::newRow("a unit in brackets") << u"x (mm)"_s << true;
    QTest::newRow("a symbol bracketed as a caption") << u" % 所需刚度（K）"_s << true;
    QTest::newRow("a unit bracketed as a caption") << u"设计要求隔振效率 T_req（%）："_s << true;
    QTest::newRow("a name that drifted, with its symbol") << u"弹簧刚度 K 不为正"_s << true;
    QTest::newRow("a name with its symbol") << u"阻尼比 D 为 "_s << true;
    QTest::newRow("a name that drifted") << u"弹簧型号"_s << true;
    QTest::newRow("a placeholder is no percentage") << u"%1 行，每秒 %2 页"_s << false;
    QTest::newRow("只 in a word is no unit") << u" 只能给一次"_s << false;
    QTest::newRow("a symbol in prose") << u"额定荷载按最重支座 Pmax 校核"_s << false;
    QTest::newRow("a name of the table as it stands") << u"减振器压并高度"_s << false;
    QTest::newRow("a centre of stiffness is no stiffness") << u"刚度中心 ("_s << false;
}

void WordsFromTablesTest::theRulesCatchHandWrittenWords()
{
    QFETCH(QString, literal);
    QFETCH(bool, caught);
    const QString found = spelledUnit(literal, unitsOfTheTables()) + bracketed(literal)
        + nameWithSymbol(literal, namePatterns()) + variantOfAName(literal);
    QVERIFY2(found.isEmpty() != caught, qUtf8Printable(found));
}

void WordsFromTablesTest::noSourceSpellsANameOrUnitByHand()
{
    const QDir root = sourceTree();
    const QStringList units = unitsOfTheTables();
    const QList<NamePattern> names = namePatterns();
    QStringList findings;
    int files = 0;
    const QStringList folders = programFolders(root);
    QVERIFY2(
        folders.contains(u"sheet"_s) && folders.contains(u"app"_s), qUtf8Printable(root.path()));
    for (const QString& folder : folders) {
        const QDir dir(root.filePath(folder));
        for (const QString& name : dir.entryList({ u"*.cpp"_s, u"*.h"_s }, QDir::Files)) {
            const QString file = folder + u'/' + name;
            if (tables.contains(file))
                continue;
            QFile source(root.filePath(file));
            QVERIFY2(source.open(QIODevice::ReadOnly), qUtf8Printable(file));
            ++files;
            const QString text = QString::fromUtf8(source.readAll());
            for (const Literal& literal : LiteralReader(text).literals()) {
                if (isDeliberate(file, literal.text))
                    continue;
                const std::pair<QString, QString> rules[] = {
                    { u"unit"_s, spelledUnit(literal.text, units) },
                    { u"bracketed"_s, bracketed(literal.text) },
                    { u"name and symbol"_s, nameWithSymbol(literal.text, names) },
                    { u"variant of a name"_s, variantOfAName(literal.text) },
                };
                for (const auto& [rule, what] : rules)
                    if (!what.isEmpty())
                        findings << u"%1:%2: %3 %4 in \"%5\""_s.arg(file,
                            QString::number(literal.line), rule, what, excerpt(literal.text, what));
            }
        }
    }
    QVERIFY(files > 50);
    for (const QString& finding : findings)
        qWarning("%s", qUtf8Printable(finding));
    QVERIFY2(findings.isEmpty(),
        qUtf8Printable(
            QString::number(findings.size()) + u" literals spell a word of the tables"_s));
}

QTEST_GUILESS_MAIN(WordsFromTablesTest)
#include "test_words_from_tables.moc"
