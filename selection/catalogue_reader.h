#pragma once

// Reads a spring catalogue as a spreadsheet saves it, by the same means as a pump schedule: UTF-8
// with or without a byte order mark, UTF-16 with one, or GB18030/GBK; commas or tabs; quoted
// fields; title rows above the header, which is the first row that names A (or 型号), Wo or K.
// Columns are found by their headers as a schedule's are, in any order: the spring data A, Wo,
// Ws, K, δmax, H and H_s, and the remarks 系列 and 备注; others are listed in a warning. A header
// or a row of units directly under it gives a column its unit, and a number in another unit than
// the quantity's own is converted (fileCellField); a unit that is none of the column's is a fault.

#include "selection/spring_catalogue.h"

#include <QByteArray>
#include <QString>
#include <variant>

// The most models a catalogue holds: as many as a spreadsheet's sheet has rows (1,048,576) below
// its header. Each model read is held, about 1 KiB of it, so that this bounds what a catalogue of
// many tiny rows can take.
inline constexpr qsizetype largestCatalogue = 1'048'575;

// The first fault that makes a catalogue unusable, where it is and what is wrong.
struct CatalogueError {
    QString fileName;
    int line;
    QString column; // the header as written, a symbol, "第 N 列", or empty when no column applies
    QString message;

    // "FILE:LINE: column: what is wrong", as the schedule's errors read.
    QString text() const;
};

// A catalogue is sound when it has the columns A, Wo and K, at least one model, a name for each
// that no other model has (names compared without their invisible format characters), a positive
// finite Wo and K for each, in the other spring data columns either a blank or a positive finite
// number, no cell of a column read longer than a spreadsheet's, and no more than mostModels
// models. A model whose own data
// disagree (Wo ÷ K beyond δmax, Ws below Wo, H_s not below H) is kept and named in a warning, the
// first twenty by their lines and the rest by their count; the columns not read are listed as a
// schedule's are. A catalogue whose title rows say it is the example (exampleCatalogueLabel) is
// marked as one. A text cell written with an apostrophe before a formula's first character (as
// results tables write them) reads without it.
//
// Memory: as a schedule's, by the same path. The bytes go once decoded when passed by move; the
// fields are looked at where they stand in the text, and only the cells of the columns read are
// copied, into the models.
std::variant<SpringCatalogue, CatalogueError> readCatalogue(
    QByteArray bytes, const QString& fileName, qsizetype mostModels = largestCatalogue);
