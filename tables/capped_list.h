#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <utility>

// The first few items of a list that may be very long, and how many there were in all: what a
// message on stderr lists, so that a file with a million unknown columns or unreadable cells gives
// a line of the first twenty and their count, not megabytes.
template <typename Item> class CappedList {
public:
    static constexpr qsizetype defaultLimit = 20;

    explicit CappedList(qsizetype limit = defaultLimit)
        : limit_(limit)
    {
    }

    // Once the list is full, an item only counts.
    void add(Item item)
    {
        if (items_.size() < limit_)
            items_.append(std::move(item));
        ++total_;
    }

    // The items kept, the first ones added.
    const QList<Item>& kept() const { return items_; }
    // How many were added, those left out included.
    qsizetype count() const { return total_; }
    qsizetype omitted() const { return total_ - items_.size(); }
    bool isEmpty() const { return total_ == 0; }
    // Whether what is added now is only counted: then there is no need to make it.
    bool isFull() const { return items_.size() >= limit_; }

private:
    qsizetype limit_;
    QList<Item> items_;
    qsizetype total_ = 0;
};

// The kept items in one line, "备注，单价", and when some were left out the count of all with the
// unit they are counted in: "c1，c2，…，c20…等共 1000000 列".
QString listedInOneLine(const CappedList<QString>& list, QStringView unit);

// After a list given one item a line, the line that says how many there were when some were left
// out: "重复的表头行共 25 行，以上只列出前 20 行".
template <typename Item>
QString omittedSummary(const CappedList<Item>& list, QStringView what, QStringView unit)
{
    return QStringLiteral("%1共 %2 %3，以上只列出前 %4 %3")
        .arg(what, QString::number(list.count()), unit, QString::number(list.kept().size()));
}

// How many characters of an item a list shows.
constexpr qsizetype listedItemLength = 40;

// A text as a list shows it: no more than `length` characters, the rest given as "…", so that a
// header of a megabyte takes a line. Takes a view, so that only what is shown is copied.
QString shortenedForList(QStringView text, qsizetype length = listedItemLength);
