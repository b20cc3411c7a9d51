/*
 * Turns the tool's arguments into one of three results, options to run with, a request for help or
 * a message about what is wrong, and builds the help text. The parser goes through the arguments
 * once, left to right, filling the options and returning at the first error. What depends on the
 * whole command line, such as the single input and the need for an output, is checked after that
 * pass, so the order of arguments does not matter to it. The help takes its two column lists from
 * the schedule's own column table, wrapped by display width because Chinese characters are twice
 * as wide.
 */
#include "sheet_tool/command_line.h"

#include "model/numbers.h"
#include "schedule/schedule_columns.h"

using namespace Qt::StringLiterals;

namespace {

// How many columns of a terminal a text takes: two for each wide (CJK) character.
qsizetype displayWidth(QStringView text)
{
    // Every UTF-16 unit from U+1100 up counts as two, so "n_min" takes 5 columns, "δ" 1 and "水泵"
    // 4.
    qsizetype width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// The column list of the help, from the columns the reader takes, wrapped to fit 80 columns.
QString columnsHelp(bool required)
{
    const QString indent = u"    "_s;
    QString text = indent;
    qsizetype width = displayWidth(indent);
    bool first = true;
    for (const QuantityId id : scheduleColumns()) {
        // Each column lands in exactly one of the two lists, as helpText calls this once with true
        // and once with false.
        if (isRequiredColumn(id) != required)
            continue;
        const Quantity& column = quantity(id);
        const QString name = column.symbol.isEmpty()
            ? column.caption.toString()
            : column.symbol.toString() + u' ' + column.caption.toString();
        const QString item = first ? name : u"，"_s + name;
        // The item's width includes its separator: at 70 columns, an item of 12 would reach 82, so
        // the comma ends the old line and the name starts a new one after the indent. The first
        // name never wraps, so no line holds the indent alone.
        if (!first && width + displayWidth(item) > 80) {
            text += u"，\n"_s + indent + name;
            width = displayWidth(indent) + displayWidth(name);
        } else {
            text += item;
            width += displayWidth(item);
        }
        first = false;
    }
    return text + u'\n';
}

} // namespace

std::variant<SheetToolOptions, ShowHelp, UsageError> parseCommandLine(const QStringList& arguments)
{
    SheetToolOptions options;
    QStringList inputs;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Help wins over whatever follows it, but an error in an earlier argument is returned
        // first, and in "-o --help" the word is taken as the file name.
        if (argument == u"-h" || argument == u"--help")
            return ShowHelp {};
        if (argument == u"--progress") {
            options.progress = true;
            continue;
        }
        // The thread count is gathered as text like the other values, so that one table of names
        // and fields serves all options; it becomes a number further down.
        QString jobs;
        QString* target = nullptr;
        QString value;
        bool valueGiven = false;
        for (const auto& [names, field] :
            { std::pair { QStringList { u"-o"_s, u"--output"_s }, &options.pdf },
                std::pair { QStringList { u"--csv"_s }, &options.csv },
                std::pair { QStringList { u"--target"_s }, &options.target },
                std::pair { QStringList { u"--catalogue"_s }, &options.catalogue },
                std::pair { QStringList { u"-j"_s, u"--jobs"_s }, &jobs } }) {
            for (const QString& name : names) {
                if (argument == name) {
                    // Only the long names take "=": "--csv=out.csv" gives "out.csv", while
                    // "-o=out.pdf" matches nothing here and ends as an unknown option.
                    target = field;
                } else if (name.startsWith(u"--") && argument.startsWith(name + u'=')) {
                    target = field;
                    value = argument.sliced(name.size() + 1);
                    valueGiven = true;
                }
            }
        }
        if (target) {
            // The field's address tells which kind of value the message should ask for.
            auto what = [&](const QString* field) {
                return field == &options.target ? u"百分数"_s
                    : field == &jobs            ? u"线程数"_s
                                                : u"文件名"_s;
            };
            if (!valueGiven) {
                if (i + 1 >= arguments.size())
                    return UsageError { argument + u" 后面缺少"_s + what(target) };
                // The next argument is taken whatever it looks like, which lets "-o -" name
                // standard output. Moving i on keeps the loop from reading it again as an option
                // or input.
                value = arguments[++i];
            }
            // Reached by "--csv=" or an empty argument. Refusing it here lets an empty field mean
            // "not given" below.
            if (value.isEmpty())
                return UsageError { argument + u" 后面缺少"_s + what(target) };
            if (target == &jobs) {
                // Accepted counts start at 1, so 0 still means that the option has not been seen.
                if (options.jobs != 0)
                    return UsageError { argument + u" 只能给一次"_s };
                bool whole = false;
                const int count = value.toInt(&whole);
                // The section before "=" is the bare option name: "--jobs=0" is reported as
                // "--jobs" with the value "0".
                if (!whole || count < 1 || count > maximumJobs)
                    return UsageError { u"%1 应是 1 到 %2 之间的整数，不是“%3”"_s.arg(
                        argument.section(u'=', 0, 0), QString::number(maximumJobs), value) };
                options.jobs = count;
                continue;
            }
            if (!target->isEmpty())
                return UsageError { argument + u" 只能给一次"_s };
            *target = value;
        } else if (argument.startsWith(u'-') && argument != u"-") {
            return UsageError { u"不认识的选项 "_s + argument };
        } else {
            // A lone "-" is not taken for an option and is kept as an input too.
            inputs << argument;
        }
    }
    if (inputs.isEmpty())
        return UsageError { u"缺少水泵表（CSV 文件）"_s };
    if (inputs.size() > 1)
        return UsageError { u"只能给一个水泵表，多出了 "_s + inputs[1] };
    if (options.pdf.isEmpty() && options.csv.isEmpty())
        return UsageError { u"缺少输出：用 -o 给出 PDF 计算书，或用 --csv 给出结果表"_s };
    if (!options.target.isEmpty()) {
        const double target = textToNumber(options.target);
        // Both ends are excluded, and the negated form also refuses NaN, for which every
        // comparison is false. The text itself stays in the options; the number serves only this
        // check.
        if (!(target > 0.0 && target < 100.0))
            return UsageError { u"--target 应是 0 与 100 之间的百分数，不是“"_s + options.target
                + u"”"_s };
    }
    options.schedule = inputs.front();
    return options;
}

QString helpText()
{
    // Only the column lists follow the code. Option names, the default of 90 and the exit statuses
    // are typed out here, so a change to any of them has to be repeated in this text.
    return u"用法：orvelan-sheet 水泵表.csv -o 计算书.pdf [--csv 结果.csv] [--target 百分数]\n"
           u"                     [--catalogue 型录.csv] [--jobs 线程数] [--progress]\n"
           u"\n"
           u"把水泵表（每行一台水泵机组）算成计算书。PDF 先是汇总页，每台一行：设备编号、\n"
           u"W、δ、fo、λ、T 与最差的校核结论；然后每台一页：输入、计算过程、校核、传递率曲线。\n"
           u"\n"
           u"  -o, --output 文件   写出 PDF 计算书\n"
           u"      --csv 文件      写出结果表：全部输入、结果（与窗口相同的 15 位有效数字）和\n"
           u"                      各项校核结论，UTF-8 带 BOM，电子表格可直接打开\n"
           u"      --target 百分数 T_req 列空白的各行的设计要求隔振效率（默认 90）；有最低转速\n"
           u"                      n_min 时按最低转速校核\n"
           u"      --catalogue 文件\n"
           u"                      弹簧型录（CSV）：A 与 K 都空白的行按型录选型，A 是型录中\n"
           u"                      型号的行用型录补全空白的 K、Wo、Ws、δmax、H、H_s；\n"
           u"                      给出型录时 K 列可以没有\n"
           u"  -j, --jobs 线程数   同时绘制计算书的线程数（默认为本机的处理器核数）；\n"
           u"                      线程数不影响写出的内容\n"
           u"      --progress      标准错误不是终端（管道、日志）时也显示进度：每秒至多\n"
           u"                      一行，每个输出写完时一行\n"
           u"  -h, --help          显示本说明\n"
           u"\n"
           u"水泵表是逗号或制表符分隔的 CSV，UTF-8（可带 BOM）、带 BOM 的 UTF-16（电子表格的\n"
           u"“Unicode 文本”）或 GB18030/GBK（中文电子表格默认的 CSV）皆可。表头是第一个写有\n"
           u"必需列名的行，其上的标题行不读；按表头找列，列序不限。表头写符号或窗口中的名称，\n"
           u"符号区分大小写（N 是弹簧数量，n 是转速）。符号、名称（可不带括号中的符号）或厂家\n"
           u"的简写（额定荷载、极限荷载、最大变形、自由高度、压并高度）后可带单位，如\n"
           u"n_min (r/min)、额定工作荷载(N)；括号全角、半角皆可。荷载的 t、N、kN 和刚度的\n"
           u"N/mm、kN/m、kg/cm 按 g = 9.8 m/s² 换算为 kg、kg/mm；不是该列单位的单位算作错误。\n"
           u"紧接表头的一行若只写单位，即为各列的单位，不是水泵。与表头相同的行（重复的表头）\n"
           u"和设备编号或设备名称为合计、小计、总计的行跳过，并在标准错误中指出。\n"
           u"  必需的列：\n"_s
        + columnsHelp(true)
        + u"  可选的列（弹簧数据不填时，相应校核为“无法校核”；n_min 是变频泵的最低转速，\n"
          u"  不填为定速泵）：\n"_s
        + columnsHelp(false)
        + u"其他列不读，在标准错误中列出一次（多于 20 列只列前 20 列和总数）。全空的行跳过。\n"
          u"\n"
          u"型录每行一个型号，表头写 A（或 型号）、Wo、K（必需）和 Ws、δmax、H、H_s、系列、\n"
          u"备注（可选），读法与水泵表相同。选型时每个型号代入该行的计算书，没有任何“要求”\n"
          u"类校核不满足或无法校核（型录缺少的列除外）即为满足；其中取 Wo 最小者，Wo 相同取\n"
          u"T 较大者，再按型录顺序。计算书加“弹簧选型”一节，结果表加“弹簧数据来源”列。\n"
          u"型录中没有的型号在标准错误中指出，该行按所填数据计算。\n"
          u"数值的读法与窗口相同：全角数字、前后空格都可以；另可带千位分隔符（1,680），\n"
          u"T_req 可带 %（90%）；不支持小数逗号（1,5 不是数字）。空白或不是数字的值\n"
          u"不算错误：计算书照样写出，值显示为 NaN，相应校核为“无法校核”。\n"
          u"\n"
          u"缺少必需的列、单位不对、编码无法识别、某行格式不对（引号不配对、字段数与\n"
          u"表头不符）时，或型录有误（型号重复、Wo 或 K 不是正数）时，在标准错误中写\n"
          u"“文件:行: 列: 原因”，不写出任何文件，已有的同名文件保持原样。\n"
          u"\n"
          u"输出写成 - 时写到标准输出，两个输出不能都是 -。普通文件先写在临时文件里，\n"
          u"全部写完才替换，失败时原有的文件保持原样；符号链接写到它所指的文件，链接本身\n"
          u"不变。已存在但不是普通文件的输出（设备、管道）直接写入，不替换它；这种输出\n"
          u"最后写：它写完了普通文件才替换，它写不出（磁盘已满、读取的一端已关闭）时\n"
          u"普通文件一个也不替换。写不出时在标准错误中写“文件: 无法写出：原因”。\n"
          u"输出不能是水泵表本身（经符号链接、硬链接也不行），两个输出也不能是同一个文件：\n"
          u"这算命令行有误，什么也不读、不写。\n"
          u"\n"
          u"标准错误是终端且运行超过一秒时，在一行中显示进度并随时更新：已写的行数和\n"
          u"总行数、每秒页数、剩余时间；写完一个输出时留下它的最终数字。\n"
          u"\n"
          u"退出状态：0 成功；2 水泵表或型录有误；64 命令行有误；66 无法读取水泵表或型录；\n"
          u"69 Qt 无法启动（找不到它的 offscreen 平台插件）；73 无法写出文件。\n"_s;
}
