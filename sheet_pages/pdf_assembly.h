#pragma once

// One PDF put together from parts that Qt's PDF writer made apart, each a PDF of its own pages, so
// that the parts can be drawn at once on several threads and still come out as one document: the
// parts' objects are numbered on from those before them, their pages go under one page tree in
// the order given, and each part keeps its own fonts and resources. A page may carry a form drawn
// in another part, placed over it, for what is known only once every page is drawn (its number
// among them all). Written as it goes, so that a part's bytes are let go once it is in.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>
#include <vector>

// A PDF that Qt's writer made, read as its objects; nothing when it is not one.
class PdfPart {
public:
    static std::optional<PdfPart> read(QByteArray bytes);

    int pageCount() const { return static_cast<int>(pages_.size()); }

private:
    friend class PdfAssembly;
    struct Object {
        qsizetype start; // of "N 0 obj"
        qsizetype end; // after its "endobj" line
    };
    QByteArray bytes_;
    std::vector<std::optional<Object>> objects_; // by number
    std::vector<int> pages_; // the page objects, in order
    int info_ = 0;
    int catalog_ = 0;
    int pageTree_ = 0;
};

class PdfAssembly {
public:
    // Begins the document on device, which must be open for writing.
    explicit PdfAssembly(QIODevice& device);

    // Puts a part's pages in, after those put in before. `forms` has, for each of its pages, an
    // object number from reserveForm(), under which addForms will place the form that is drawn
    // on that page: first, before its own content, or last.
    void addPages(const PdfPart& part, const std::vector<int>& forms, bool first);
    // A number for the form of a page, whose form comes later.
    int reserveForm();
    // The reserved forms: the pages of `part`, one for each number in `forms`.
    void addForms(const PdfPart& part, const std::vector<int>& forms);
    // Ends the document: the page tree in the order `pageOrder` gives the pages put in (0-based,
    // in the order they were put in), the catalogue, the metadata and the cross-reference table.
    // False when the device failed.
    bool finish(const QString& title, const QString& creator, const std::vector<int>& pageOrder);

    int pagesAdded() const { return static_cast<int>(pageObjects_.size()); }

private:
    int newObject();
    // Where object `number` starts, and its opening line.
    void beginObject(int number);
    void write(const QByteArray& bytes);
    // A part's object as it goes into the document, after its opening line: its references
    // renumbered.
    QByteArray renumbered(const PdfPart& part, int number, const std::vector<int>& numbers) const;
    std::vector<int> numbersFor(const PdfPart& part, std::initializer_list<int> dropped);

    QIODevice& device_;
    qint64 written_ = 0;
    bool failed_ = false;
    std::vector<qint64> offsets_; // of each object, by number; 0 for none yet
    std::vector<int> pageObjects_;
    int pageTree_;
    // The content streams that draw a page's form in a state of its own before the page's own
    // content, or save the state before it and restore it to draw the form after.
    int formFirst_;
    int saveState_;
    int formLast_;
};
