/*
 * Merges the pages of finished PDF files into one new PDF by copying their objects as text.
 * PdfPart::read notes where a file's objects lie and which of them are pages; PdfAssembly gives
 * the copied objects new numbers and writes them straight to the device, recording their byte
 * offsets. A page can also become a form under a number from reserveForm, which addPages has other
 * pages draw beneath or above their own content. finish comes last: it writes the page tree in the
 * caller's order and the cross-reference table made from the recorded offsets.
 */
#include "sheet_pages/pdf_assembly.h"

#include <QDateTime>
#include <algorithm>
#include <cstdio>

namespace {

// The second line is a PDF comment of four bytes above 127, which marks the file as binary for
// programs that would otherwise treat it as text.
constexpr QByteArrayView header = "%PDF-1.4\n%\xc3\xa2\xc3\xa3\n";
// The name a page's resources give the form drawn first on it.
constexpr QByteArrayView formName = "/OvForm";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number after `key` in text ("/Size 49" gives 49), or -1.
qsizetype numberAfter(QByteArrayView text, QByteArrayView key)
{
    // The key is matched as plain text and its first occurrence counts. An array such as
    // "/Contents [5 0 R]" gives -1 like a missing key, since no digit follows the key, so a test
    // for more than 0 covers both.
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return -1;
    qsizetype i = at + key.size();
    while (i < text.size() && text[i] == ' ')
        ++i;
    qsizetype value = 0;
    const qsizetype first = i;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = value * 10 + (text[i] - '0');
    return i > first ? value : -1;
}

// Each "N 0 R" in text: where its number starts and ends, and the number.
struct Reference {
    qsizetype start;
    // The end of the number alone: " 0 R" lies outside, so replacing start to end swaps the number
    // and keeps the rest of the reference.
    qsizetype end;
    int number;
};

std::vector<Reference> referencesIn(QByteArrayView text)
{
    std::vector<Reference> found;
    for (qsizetype at = text.indexOf(" 0 R"); at >= 0; at = text.indexOf(" 0 R", at + 4)) {
        // Walks back over the digits before " 0 R": in "[12 0 R 7 0 R]" the first match is at 3
        // and gives start 1, end 3, number 12; the second is at 9 and gives start 8, end 9, number
        // 7.
        qsizetype start = at;
        while (start > 0 && isDigit(text[start - 1]))
            --start;
        if (start == at
            || (start > 0 && text[start - 1] != ' ' && text[start - 1] != '['
                && text[start - 1] != '\n' && text[start - 1] != '<'))
            continue;
        const qsizetype after = at + 4;
        if (after < text.size() && text[after] != ' ' && text[after] != '\n' && text[after] != ']'
            && text[after] != '>' && text[after] != '/')
            continue;
        found.push_back({ start, at, text.sliced(start, at - start).toInt() });
    }
    return found;
}

// The dictionary of an object's text: all of it, or what comes before its stream.
qsizetype dictionaryEnd(QByteArrayView object)
{
    // The 3 takes in ">>" and its newline. Stream data stays outside, because bytes in it that
    // happened to look like a reference would be rewritten, spoiling the data and its /Length.
    const qsizetype stream = object.indexOf(">>\nstream\n");
    return stream < 0 ? object.size() : stream + 3;
}

QByteArray pdfString(const QString& text)
{
    // As Qt writes a text string: UTF-16 with a byte order mark, its brackets and backslashes
    // escaped.
    if (text.isEmpty())
        return "()";
    QByteArray bytes("(\xfe\xff");
    for (const QChar c : text) {
        // High byte first, as the mark FE FF announces. The escape is decided per byte, not per
        // character: U+5C0F has the high byte 5C, a backslash, and needs one before it although
        // the character is no backslash.
        for (const char part : { char(c.unicode() >> 8), char(c.unicode() & 0xff) }) {
            if (part == '(' || part == ')' || part == '\\')
                bytes.append('\\');
            bytes.append(part);
        }
    }
    return bytes + ')';
}

QByteArray creationDate()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    char text[64];
    std::snprintf(text, sizeof text, "(D:%d%02d%02d%02d%02d%02d", d.year(), d.month(), d.day(),
        t.hour(), t.minute(), t.second());
    QByteArray date(text);
    const int offset = now.offsetFromUtc();
    // Both divisions round toward zero and keep the sign, so the sign is written once and the
    // parts without it: -12600 s gives -3 and -30, written as -03'30'.
    const int hours = offset / 3600;
    const int minutes = (offset / 60) % 60;
    if (offset == 0)
        return date + "Z)";
    std::snprintf(text, sizeof text, "%c%02d'%02d')", offset < 0 ? '-' : '+', std::abs(hours),
        std::abs(minutes));
    return date + text;
}

} // namespace

// Accepts the plain layout the rest relies on: a cross-reference table beginning at object 0, and
// objects that open with "N 0 obj" on a line of its own. A check that fails gives nullopt. The
// part keeps its bytes and stores offsets into them, not views, so it can be moved.
std::optional<PdfPart> PdfPart::read(QByteArray bytes)
{
    PdfPart part;
    part.bytes_ = std::move(bytes);
    const QByteArrayView text(part.bytes_);
    const qsizetype trailer = text.lastIndexOf("trailer\n");
    const qsizetype start = text.lastIndexOf("startxref\n");
    if (trailer < 0 || start < trailer)
        return std::nullopt;
    const QByteArrayView trailerText = text.sliced(trailer, start - trailer);
    const qsizetype size = numberAfter(trailerText, "/Size");
    part.info_ = int(numberAfter(trailerText, "/Info"));
    part.catalog_ = int(numberAfter(trailerText, "/Root"));
    const qsizetype xref = numberAfter(text.sliced(start), "startxref\n");
    if (size <= 0 || part.info_ <= 0 || part.catalog_ <= 0 || xref <= 0 || xref >= text.size())
        return std::nullopt;
    // "xref\n0 N\n" and then twenty bytes an entry, the first for object 0.
    const qsizetype table = text.indexOf('\n', text.indexOf('\n', xref) + 1) + 1;
    if (table <= 0 || table + 20 * size > text.size())
        return std::nullopt;
    std::vector<std::pair<qsizetype, int>> starts;
    for (qsizetype i = 1; i < size; ++i) {
        // In an entry like "0000000017 00000 n" the first ten characters are the offset and index
        // 17 is the letter: n for an object in use, f for a free one, whose slot in objects_ stays
        // empty.
        const QByteArrayView entry = text.sliced(table + 20 * i, 20);
        if (entry[17] != 'n')
            continue;
        starts.emplace_back(entry.first(10).toLongLong(), int(i));
    }
    // The table says where objects start but not where they end. In order of offset, an object
    // ends where the next begins, and the last at the table: object 2 at 400, object 1 at 900 and
    // the table at 1500 give 400 to 900 and 900 to 1500.
    std::sort(starts.begin(), starts.end());
    part.objects_.resize(std::size_t(size));
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto [at, number] = starts[i];
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1].first : xref;
        const QByteArray opening = QByteArray::number(number) + " 0 obj\n";
        if (at <= 0 || end > text.size() || !text.sliced(at).startsWith(opening))
            return std::nullopt;
        part.objects_[std::size_t(number)] = Object { at, end };
    }
    auto objectText = [&part, text](int number) -> QByteArrayView {
        if (number <= 0 || number >= int(part.objects_.size()) || !part.objects_[number])
            return {};
        const Object& object = *part.objects_[std::size_t(number)];
        return text.sliced(object.start, object.end - object.start);
    };
    // Without /Pages the number is -1, for which objectText returns nothing, so the search for
    // /Kids fails and the file is refused.
    part.pageTree_ = int(numberAfter(objectText(part.catalog_), "/Pages"));
    const QByteArrayView tree = objectText(part.pageTree_);
    const qsizetype kids = tree.indexOf("/Kids");
    const qsizetype kidsEnd = tree.indexOf(']', kids);
    if (kids < 0 || kidsEnd < 0)
        return std::nullopt;
    // The kids are taken as the pages themselves, in page order, so the tree has to be one level
    // deep.
    for (const Reference& kid : referencesIn(tree.sliced(kids, kidsEnd - kids)))
        part.pages_.push_back(kid.number);
    // addPages and addForms dereference the page objects without asking, so a page that has no
    // object must be refused here.
    for (const int page : part.pages_)
        if (objectText(page).isEmpty())
            return std::nullopt;
    return part;
}

// The device has to be open for writing and at its start, since offsets are counted from the first
// byte written here.
PdfAssembly::PdfAssembly(QIODevice& device)
    : device_(device)
{
    offsets_.push_back(0);
    write(header.toByteArray());
    // Taken now so that copied pages can name it as their parent; the object itself is written in
    // finish, once the page order is known.
    pageTree_ = newObject();
    auto stream = [this](const QByteArray& content) {
        const int number = newObject();
        beginObject(number);
        write("<<\n/Length " + QByteArray::number(content.size()) + "\n>>\nstream\n" + content
            + "\nendstream\nendobj\n");
        return number;
    };
    const QByteArray drawForm = formName.toByteArray() + " Do\n";
    // These three small streams are shared by the pages that draw a form. The Q that opens
    // formLast_ closes the q of saveState_, so that a transformation or clip left by the page's
    // content doesn't affect the form drawn after it.
    formFirst_ = stream("q\n" + drawForm + "Q\n");
    saveState_ = stream("q\n");
    formLast_ = stream("Q\n" + drawForm);
}

// Numbers run on from 1 and index offsets_, where 0 stands until beginObject fills it in. A number
// taken here has to be written before finish, which lists it as in use.
int PdfAssembly::newObject()
{
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size() - 1);
}

// Gives a form its number ahead of its content, so addPages may refer to it before or after
// addForms writes it.
int PdfAssembly::reserveForm()
{
    return newObject();
}

void PdfAssembly::beginObject(int number)
{
    // Noted before the opening line goes out, because the table must point at the object's number.
    offsets_[std::size_t(number)] = written_;
    write(QByteArray::number(number) + " 0 obj\n");
}

void PdfAssembly::write(const QByteArray& bytes)
{
    // The first short write stops further output for good, and finish reports it; callers in
    // between need not check.
    if (failed_)
        return;
    if (device_.write(bytes) != bytes.size())
        failed_ = true;
    written_ += bytes.size();
}

// Maps a part's object numbers to new ones, with 0 for empty slots and dropped objects. The whole
// map is made before anything is copied, because an object may refer to one that comes later.
std::vector<int> PdfAssembly::numbersFor(const PdfPart& part, std::initializer_list<int> dropped)
{
    std::vector<int> numbers(part.objects_.size(), 0);
    for (std::size_t i = 1; i < part.objects_.size(); ++i) {
        if (!part.objects_[i] || std::find(dropped.begin(), dropped.end(), int(i)) != dropped.end())
            continue;
        numbers[i] = newObject();
    }
    return numbers;
}

// Returns an existing object's text without its "N 0 obj" line, which beginObject writes anew, and
// with the references in its dictionary mapped through numbers. A reference to a dropped object
// becomes "0 0 R", which PDF readers take as null. Stream data is copied unchanged.
QByteArray PdfAssembly::renumbered(
    const PdfPart& part, int number, const std::vector<int>& numbers) const
{
    const PdfPart::Object& object = *part.objects_[std::size_t(number)];
    const QByteArrayView text
        = QByteArrayView(part.bytes_).sliced(object.start, object.end - object.start);
    const qsizetype opening = text.indexOf('\n') + 1;
    const qsizetype end = dictionaryEnd(text);
    QByteArray out;
    out.reserve(text.size() + 16);
    qsizetype from = opening;
    for (const Reference& reference : referencesIn(text.sliced(0, end))) {
        if (reference.start < opening)
            continue;
        const int target = reference.number < int(numbers.size()) ? numbers[reference.number] : 0;
        out.append(text.sliced(from, reference.start - from));
        out.append(QByteArray::number(target));
        from = reference.end;
    }
    out.append(text.sliced(from));
    return out;
}

// Copies a part's pages and what they use. forms[i] is the reserved number drawn on the part's
// page i; pages beyond the end of forms are copied without one. With first the form lies beneath
// the page's content, otherwise above it.
void PdfAssembly::addPages(const PdfPart& part, const std::vector<int>& forms, bool first)
{
    std::vector<int> numbers = numbersFor(part, { part.info_, part.catalog_, part.pageTree_ });
    // The part's own tree is not copied, but its pages' /Parent references must lead to the new
    // one.
    numbers[std::size_t(part.pageTree_)] = pageTree_;
    // The resources of each page, which name the form drawn over it.
    std::vector<int> formOf(part.objects_.size(), 0);
    const QByteArrayView text(part.bytes_);
    for (std::size_t page = 0; page < part.pages_.size(); ++page) {
        const PdfPart::Object& object = *part.objects_[std::size_t(part.pages_[page])];
        const qsizetype resources
            = numberAfter(text.sliced(object.start, object.end - object.start), "/Resources");
        // The form is recorded against the resources object, not the page, so pages meant to draw
        // different forms need resources objects of their own.
        if (resources > 0 && resources < qsizetype(formOf.size()) && page < forms.size())
            formOf[std::size_t(resources)] = forms[page];
    }
    // A page with a form draws it in a state of its own first, or last after its own content in
    // a state it leaves as it found it.
    std::vector<bool> formed(part.objects_.size(), false);
    for (std::size_t page = 0; page < part.pages_.size(); ++page) {
        formed[std::size_t(part.pages_[page])] = page < forms.size();
        // Pages gather here across calls in the order they were added; finish's pageOrder holds
        // indices into this list.
        pageObjects_.push_back(numbers[std::size_t(part.pages_[page])]);
    }
    for (std::size_t i = 1; i < part.objects_.size(); ++i) {
        if (!part.objects_[i] || numbers[i] == 0 || int(i) == part.pageTree_)
            continue;
        // Renumbering comes before the insertions below: the form and stream numbers they put in
        // already belong to the new file and would be mistaken for the part's.
        QByteArray object = renumbered(part, int(i), numbers);
        if (formed[i]) {
            const qsizetype contents = object.indexOf("/Contents ");
            const qsizetype end = object.indexOf(" 0 R", contents);
            if (contents >= 0 && end > contents) {
                const QByteArray own = object.mid(contents + 10, end - contents - 10);
                // With the constructor's streams numbered 2, 3 and 4 and own content 12, this
                // gives "[2 0 R 12 0 R]" for a form beneath and "[3 0 R 12 0 R 4 0 R]" for one
                // above.
                const QByteArray streams = first
                    ? QByteArray::number(formFirst_) + " 0 R " + own + " 0 R"
                    : QByteArray::number(saveState_) + " 0 R " + own + " 0 R "
                        + QByteArray::number(formLast_) + " 0 R";
                object.replace(contents, end + 4 - contents, "/Contents [" + streams + "]");
            }
        } else if (formOf[i] != 0) {
            const qsizetype xobjects = object.indexOf("/XObject <<\n");
            // 12 is the length of the text sought, so the form becomes the first entry of the
            // dictionary.
            if (xobjects >= 0)
                object.insert(xobjects + 12,
                    formName.toByteArray() + ' ' + QByteArray::number(formOf[i]) + " 0 R\n");
        }
        beginObject(numbers[i]);
        write(object);
    }
}

// Writes page i of the part as the form forms[i], a number from reserveForm. The page's content
// stream object is reused as the form, with the entries a form needs added to its dictionary, so
// its data and filters stay as they are.
void PdfAssembly::addForms(const PdfPart& part, const std::vector<int>& forms)
{
    const QByteArrayView text(part.bytes_);
    // Each page's content becomes a form under the reserved number, with the page's resources;
    // the page objects themselves and their annotations go.
    std::vector<int> formOf(part.objects_.size(), 0);
    std::vector<QByteArray> formHeads(part.objects_.size());
    std::vector<bool> dropped(part.objects_.size(), false);
    for (std::size_t page = 0; page < part.pages_.size() && page < forms.size(); ++page) {
        const int number = part.pages_[page];
        const PdfPart::Object& object = *part.objects_[std::size_t(number)];
        const QByteArrayView dictionary = text.sliced(object.start, object.end - object.start);
        const qsizetype contents = numberAfter(dictionary, "/Contents");
        const qsizetype resources = numberAfter(dictionary, "/Resources");
        const qsizetype annotations = numberAfter(dictionary, "/Annots");
        const qsizetype box = dictionary.indexOf("/MediaBox [");
        if (contents <= 0 || resources <= 0 || box < 0)
            continue;
        // The slice starts at the "[" itself, at box + 10, and the - 9 takes in the closing
        // bracket, so it can serve as /BBox unchanged.
        const QByteArrayView mediaBox
            = dictionary.sliced(box + 10, dictionary.indexOf(']', box) - box - 9);
        formOf[std::size_t(contents)] = forms[page];
        // The resources number here is still the part's own; it is mapped when the head is
        // inserted, after the new numbers are known.
        formHeads[std::size_t(contents)] = "/Type /XObject\n/Subtype /Form\n/BBox "
            + mediaBox.toByteArray() + "\n/Resources " + QByteArray::number(resources) + " 0 R\n";
        dropped[std::size_t(number)] = true;
        if (annotations > 0)
            dropped[std::size_t(annotations)] = true;
    }
    for (const int page : part.pages_)
        dropped[std::size_t(page)] = true;
    for (const int number : { part.info_, part.catalog_, part.pageTree_ })
        dropped[std::size_t(number)] = true;
    std::vector<int> numbers(part.objects_.size(), 0);
    for (std::size_t i = 1; i < part.objects_.size(); ++i) {
        // A content stream takes the number reserved for its form, which pages may already refer
        // to; other objects that are kept get fresh ones.
        if (part.objects_[i] && !dropped[i])
            numbers[i] = formOf[i] != 0 ? formOf[i] : newObject();
    }
    for (std::size_t i = 1; i < part.objects_.size(); ++i) {
        if (numbers[i] == 0)
            continue;
        QByteArray object = renumbered(part, int(i), numbers);
        if (formOf[i] != 0) {
            // The form's resources are renumbered with the rest of its dictionary.
            const QByteArray head = formHeads[i];
            // The head goes in after renumbered has run, so its resources number is looked up
            // here: the text is cut before "/Resources " and the entry written again with the new
            // number.
            const qsizetype resources = numberAfter(head, "/Resources");
            object.insert(object.indexOf("<<\n") + 3,
                head.left(head.indexOf("/Resources ")) + "/Resources "
                    + QByteArray::number(numbers[std::size_t(resources)]) + " 0 R\n");
        }
        beginObject(numbers[i]);
        write(object);
    }
}

// Call once, after the last addPages and addForms. pageOrder holds indices into the pages added,
// counted from 0 across parts, and must stay within them; a page left out remains in the file but
// is not shown. Returns false if any write since the constructor fell short.
bool PdfAssembly::finish(
    const QString& title, const QString& creator, const std::vector<int>& pageOrder)
{
    const int info = newObject();
    beginObject(info);
    write("<<\n/Title " + pdfString(title) + "\n/Creator " + pdfString(creator) + "\n/Producer "
        + pdfString(QStringLiteral("Qt " QT_VERSION_STR)) + "\n/CreationDate " + creationDate()
        + "\n>>\nendobj\n");
    const int catalog = newObject();
    beginObject(catalog);
    write("<<\n/Type /Catalog\n/Pages " + QByteArray::number(pageTree_) + " 0 R\n>>\nendobj\n");
    beginObject(pageTree_);
    QByteArray tree = "<<\n/Type /Pages\n/Kids \n[\n";
    for (const int page : pageOrder)
        tree += QByteArray::number(pageObjects_[std::size_t(page)]) + " 0 R\n";
    tree += "]\n/Count " + QByteArray::number(qsizetype(pageOrder.size()))
        + "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n";
    write(tree);

    // Taken before the table is written, since startxref has to give the table's own first byte.
    const qint64 xref = written_;
    QByteArray table
        = "xref\n0 " + QByteArray::number(qsizetype(offsets_.size())) + "\n0000000000 65535 f \n";
    char entry[32];
    for (std::size_t i = 1; i < offsets_.size(); ++i) {
        // An entry must be exactly twenty bytes, as readers find entries by multiplication: ten
        // digits, " 00000", " n", and a space with the newline.
        std::snprintf(
            entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offsets_[i]));
        table += entry;
    }
    table += "trailer\n<<\n/Size " + QByteArray::number(qsizetype(offsets_.size())) + "\n/Info "
        + QByteArray::number(info) + " 0 R\n/Root " + QByteArray::number(catalog)
        + " 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    write(table);
    return !failed_;
}
