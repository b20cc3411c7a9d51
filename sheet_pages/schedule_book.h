#pragma once

// The book of a schedule as one PDF: the summary first, one line per pump set, then each set's
// sheet on the pages it takes, numbered across the whole book. The batch tool and the schedule
// window write it through this one function, so that an export from either is the same file.
//
// Sheets are laid out and drawn once, on worker threads, a run of them into each part of the
// book; the writer's thread puts the parts into the file in order as they come, so that memory
// holds the parts in flight and a summary line per set, whatever the number of sets. The page
// numbers, whose count is known only once every sheet is drawn, are drawn last and placed on
// their pages by reference. The file is the same whatever the number of threads, but for the
// time it was written.

#include "sheet/calculation_sheet.h"

#include <QIODevice>
#include <QString>
#include <atomic>
#include <functional>

class SheetFont;

// One set's sheet for the book, and what to do once it is in: run on the writer's thread, in the
// sets' order (for the lines that go elsewhere, such as warnings and a results table's row).
struct BookSheet {
    CalculationSheet sheet;
    std::function<void()> done = {};
};

struct BookRequest {
    QString title; // of the document, in its metadata
    qsizetype sheetCount = 0;
    // Whether the summary comes first; a book of one set's sheet may go without.
    bool summary = true;
    // The sheet of set i, 0-based: called on the worker threads, several at once and each i once,
    // so it must be safe to call from any thread.
    std::function<BookSheet(qsizetype)> sheetOf;
    // Threads that draw sheets; 0 for as many as the machine has cores.
    int jobs = 0;
    // After each set's sheet is in, on the writer's thread: how many are, of sheetCount.
    std::function<void(qsizetype done, qsizetype of)> progress = {};
    // Set from any thread to stop: no more sheets are begun, and the book is left unfinished.
    const std::atomic<bool>* cancel = nullptr;
    // The sheet's face, where the caller keeps one made on the program's main thread; else the
    // book registers one of its own. Registering and removing a face has Qt read the system's
    // fonts again, and they must not be read on a worker thread (see SheetFont).
    const SheetFont* face = nullptr;
};

enum class BookOutcome {
    Written,
    Cancelled, // what the device holds is no PDF, and is to be thrown away
    DeviceFailed, // the device could not be written
};

// Writes the whole book onto device, which must be open for writing. A file's device reports a
// failed write through its error; a QSaveFile must still be committed.
BookOutcome writeScheduleBook(QIODevice& device, const BookRequest& request);

// The threads a book is drawn by for a request of `jobs` (0: the machine's cores).
int bookThreads(int jobs);
