#pragma once

// What choosing a spring keeps while the program runs, beside the window's texts: the catalogue in
// use (the last one opened, remembered in the INI file; the example until one is opened) and the
// design requirement T_req that the selection dialog and the preview's form share. It lives as a
// child of the main window, so it goes with it, and it reads nothing until first asked.

#include "selection/spring_catalogue.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QWidget;

class SelectionSession : public QObject {
    Q_OBJECT

public:
    // compute runs what 计算 runs, after a chosen model is written into the window.
    SelectionSession(QWidget* window, std::function<void()> compute);

    // The session of the main window, made by installSheetCommands; nullptr for any other widget.
    static SelectionSession* of(const QWidget* window);

    // The catalogue in use, read when first asked for.
    const SpringCatalogue& catalogue();
    // The same, for whoever keeps using it on other threads after another is opened.
    std::shared_ptr<const SpringCatalogue> sharedCatalogue();
    // Why the catalogue remembered from an earlier run could not be used, with its FILE:LINE
    // error, when the example stands in for it; empty otherwise.
    const QString& rememberedProblem() const { return rememberedProblem_; }

    // Reads the catalogue at path and, when it is sound, uses it from now on and remembers it.
    // Otherwise nothing changes and the error is returned, as FILE:LINE: column: what is wrong.
    std::optional<QString> openCatalogue(const QString& path);

    // T_req as typed, empty for the usual 90 %.
    const QString& target() const { return target_; }
    void setTarget(const QString& target);

    void compute() const;

    // Threads that share the rule's work over a large catalogue, kept from one choice to the next.
    QThreadPool* workers() { return &workers_; }

signals:
    void targetChanged(const QString& target);
    // Another catalogue is in use.
    void catalogueChanged();

private:
    std::function<void()> compute_;
    std::shared_ptr<const SpringCatalogue> catalogue_;
    QString rememberedProblem_;
    QString target_;
    QThreadPool workers_;
};

// The catalogue file's bytes read, or the line that says why they cannot be: FILE:LINE: what.
std::variant<SpringCatalogue, QString> loadCatalogueFile(const QString& path);
