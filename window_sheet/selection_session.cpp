#include "window_sheet/selection_session.h"

#include "selection/catalogue_reader.h"
#include "selection/example_catalogue.h"
#include "window_sheet/catalogue_settings.h"

#include <QDir>
#include <QFile>
#include <QWidget>

using namespace Qt::StringLiterals;

SelectionSession::SelectionSession(QWidget* window, std::function<void()> compute)
    : QObject(window)
    , compute_(std::move(compute))
{
    setObjectName(u"selectionSession"_s);
}

SelectionSession* SelectionSession::of(const QWidget* window)
{
    return window
        ? window->findChild<SelectionSession*>(u"selectionSession"_s, Qt::FindDirectChildrenOnly)
        : nullptr;
}

const SpringCatalogue& SelectionSession::catalogue()
{
    return *sharedCatalogue();
}

std::shared_ptr<const SpringCatalogue> SelectionSession::sharedCatalogue()
{
    if (catalogue_)
        return catalogue_;
    if (const auto remembered = rememberedCatalogue()) {
        auto loaded = loadCatalogueFile(*remembered);
        if (auto* read = std::get_if<SpringCatalogue>(&loaded)) {
            catalogue_ = std::make_shared<const SpringCatalogue>(std::move(*read));
            return catalogue_;
        }
        rememberedProblem_
            = u"上次打开的型录无法使用，改用示例型录：%1"_s.arg(std::get<QString>(loaded));
    }
    catalogue_ = std::make_shared<const SpringCatalogue>(exampleCatalogue());
    return catalogue_;
}

std::optional<QString> SelectionSession::openCatalogue(const QString& path)
{
    auto loaded = loadCatalogueFile(path);
    if (auto* error = std::get_if<QString>(&loaded))
        return *error;
    catalogue_
        = std::make_shared<const SpringCatalogue>(std::get<SpringCatalogue>(std::move(loaded)));
    rememberedProblem_.clear();
    rememberCatalogue(path);
    emit catalogueChanged();
    return std::nullopt;
}

void SelectionSession::setTarget(const QString& target)
{
    if (target == target_)
        return;
    target_ = target;
    emit targetChanged(target_);
}

void SelectionSession::compute() const
{
    if (compute_)
        compute_();
}

std::variant<SpringCatalogue, QString> loadCatalogueFile(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"%1: 无法读取：%2"_s.arg(shown, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return u"%1: 无法读取：%2"_s.arg(shown, file.errorString());
    auto read = readCatalogue(bytes, shown);
    if (const auto* fault = std::get_if<CatalogueError>(&read))
        return fault->text();
    return std::get<SpringCatalogue>(std::move(read));
}
