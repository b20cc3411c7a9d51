#pragma once

// What choosing a spring keeps while the program runs, beside the window's texts: the catalogue in
// use (the last one opened, remembered in the INI file; the example until one is opened) and the
// data the window lacks that the selection dialog and the preview's form share — the lowest speed,
// the design requirement T_req, the solid height and the layout of the supports — so that the
// dialog chooses on the very data the sheet checks. It lives as a child of the main window, so it
// goes with it, and it reads nothing until first asked.
//
// A catalogue file is read on a thread of its own, never on the window's: a file of a hundred
// thousand models, or one on a slow disk, leaves the window answering. Only a regular file is
// read; a device or a FIFO (which would wait for a writer) is refused unopened.

#include "selection/spring_catalogue.h"
#include "selection/spring_selection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QWidget;

// The data the window lacks that the preview's form and the selection dialog share, as typed.
inline constexpr std::array<QuantityId, 10> sharedSheetData { QuantityId::nMin, QuantityId::Treq,
    QuantityId::Hs, QuantityId::Lx, QuantityId::Ly, QuantityId::x1, QuantityId::y1, QuantityId::x2,
    QuantityId::y2, QuantityId::supportPoints };

class SelectionSession : public QObject {
    Q_OBJECT

public:
    // compute runs what 计算 runs, after a chosen model is written into the window.
    SelectionSession(QWidget* window, std::function<void()> compute);
    // Waits for a catalogue being read, which the bound on a file's size keeps short, and for a
    // choice being made.
    ~SelectionSession() override;

    // The session of the main window, made by installSheetCommands; nullptr for any other widget.
    static SelectionSession* of(const QWidget* window);

    // The catalogue in use. Null while the one remembered from an earlier run is being read: the
    // first call starts reading it, and catalogueChanged says when it (or the example, in its
    // stead) is in use. Kept alive by whoever holds it, should another be opened meanwhile.
    std::shared_ptr<const SpringCatalogue> catalogue();

    // The file being read, as the window shows it; empty when none is.
    const QString& reading() const { return reading_; }
    bool isReading() const { return !reading_.isEmpty(); }

    // What the dialog should say about the catalogue in use: that the one remembered from an
    // earlier run could not be used (with its FILE:LINE error) and the example stands in, or that
    // the one opened could not be remembered; empty otherwise.
    const QString& problem() const { return problem_; }

    // Starts reading the catalogue at path and returns at once; false when another is being read
    // already. When it is sound it is used from now on and remembered (catalogueChanged);
    // otherwise nothing changes and catalogueRefused gives the error, as FILE:LINE: what is wrong
    // or FILE: 无法读取：why.
    bool openCatalogue(const QString& path);

    // A choice from the catalogue in use, with what it was made from.
    struct Choice {
        SpringSelection selection;
        std::shared_ptr<const SpringCatalogue> catalogue;
        SheetInputs set;
    };
    // Chooses for the set from the catalogue in use on a thread of its own, so that a catalogue
    // of a hundred thousand models takes nothing of the window's time, and hands the choice to
    // shown on the window's thread, unless receiver has gone. Choices asked for while one is being
    // made are coalesced: only the last of them is made next, and the one under way is dropped.
    // Nothing is chosen while no catalogue is in use.
    void choose(const SheetInputs& set, QObject* receiver, std::function<void(Choice)> shown);
    // Whether a choice is being made or waits to be.
    bool isChoosing() const { return choosing_; }

    // A datum of sharedSheetData as typed, empty where nothing was (T_req: the usual 90 %).
    QString sharedText(QuantityId datum) const;
    void setSharedText(QuantityId datum, const QString& text);
    // The window's inputs with the shared data in place.
    SheetInputs withSharedData(SheetInputs inputs) const;

    void compute() const;

    // Threads that share the rule's work over a large catalogue, kept from one choice to the next.
    QThreadPool* workers() { return &workers_; }

signals:
    void sharedTextChanged(QuantityId datum, const QString& text);
    void readingStarted(const QString& path);
    void catalogueChanged();
    void catalogueRefused(const QString& error);

private:
    enum class Purpose { Remembered, Opened };
    using Loaded = std::variant<SpringCatalogue, QString>;

    void startReading(const QString& path, Purpose purpose);
    void finishReading(const QString& path, Purpose purpose, Loaded& loaded);
    struct ChoiceAsked {
        SheetInputs set;
        QPointer<QObject> receiver;
        std::function<void(Choice)> shown;
    };
    void startChoosing(ChoiceAsked asked);
    void finishChoosing(ChoiceAsked& asked, Choice& choice);

    std::function<void()> compute_;
    std::shared_ptr<const SpringCatalogue> catalogue_;
    bool rememberedAsked_ = false;
    QString reading_;
    QString problem_;
    std::array<QString, sharedSheetData.size()> shared_;
    QThreadPool workers_;
    // Qt's own threads, as the schedule window's are (schedule_window/background_task.h).
    std::unique_ptr<QThread> reader_;
    bool choosing_ = false;
    std::optional<ChoiceAsked> nextChoice_;
    std::unique_ptr<QThread> chooser_;
};

// The catalogue file read, as a regular file within the bound on an input's size, or the line that
// says why it cannot be: FILE:LINE: what, or FILE: 无法读取：why. Blocks; for a thread of its own.
std::variant<SpringCatalogue, QString> loadCatalogueFile(const QString& path);
