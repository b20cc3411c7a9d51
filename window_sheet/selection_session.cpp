/*
 * Holds the catalogue in use and the shared texts, and does the slow work of reading a file or
 * choosing a spring on threads of its own. Each thread posts its result back to the session as a
 * queued call, so the members are changed on the window's thread alone and need no lock. One
 * reading and one choice can run at a time: a second reading is refused, while a further choice
 * waits in nextChoice_.
 */
#include "window_sheet/selection_session.h"

#include "selection/catalogue_reader.h"
#include "selection/example_catalogue.h"
#include "tables/input_file.h"
#include "window_sheet/catalogue_settings.h"

#include <QDir>
#include <QWidget>
#include <algorithm>

using namespace Qt::StringLiterals;

SelectionSession::SelectionSession(QWidget* window, std::function<void()> compute)
    : QObject(window)
    , compute_(std::move(compute))
{
    // of() finds the session by this name, so the two must change together.
    setObjectName(u"selectionSession"_s);
}

// Both threads use this object, and the chooser its thread pool too, so neither may outlive it;
// destroying a QThread that still runs also ends the program.
SelectionSession::~SelectionSession()
{
    // Their answers, posted to this object, go with it.
    if (reader_)
        reader_->wait();
    if (chooser_)
        chooser_->wait();
}

SelectionSession* SelectionSession::of(const QWidget* window)
{
    return window
        ? window->findChild<SelectionSession*>(u"selectionSession"_s, Qt::FindDirectChildrenOnly)
        : nullptr;
}

std::shared_ptr<const SpringCatalogue> SelectionSession::catalogue()
{
    if (catalogue_ || rememberedAsked_)
        return catalogue_;
    // Set before the reading starts, so that calls made meanwhile return null and do not start a
    // second one.
    rememberedAsked_ = true;
    if (const auto remembered = rememberedCatalogue())
        startReading(*remembered, Purpose::Remembered);
    else
        catalogue_ = std::make_shared<const SpringCatalogue>(exampleCatalogue());
    return catalogue_;
}

bool SelectionSession::openCatalogue(const QString& path)
{
    if (isReading())
        return false;
    // The remembered one is not asked for once another is opened.
    rememberedAsked_ = true;
    startReading(path, Purpose::Opened);
    return true;
}

void SelectionSession::startReading(const QString& path, Purpose purpose)
{
    // Replacing reader_ destroys the old thread, which may still be winding up after posting its
    // answer.
    if (reader_)
        reader_->wait(); // it has posted its answer already
    reading_ = QDir::toNativeSeparators(path);
    reader_.reset(QThread::create([this, path, purpose] {
        auto loaded = std::make_shared<Loaded>(loadCatalogueFile(path));
        QMetaObject::invokeMethod(
            this, [this, path, purpose, loaded] { finishReading(path, purpose, *loaded); },
            Qt::QueuedConnection);
    }));
    reader_->start();
    emit readingStarted(reading_);
}

void SelectionSession::finishReading(const QString& path, Purpose purpose, Loaded& loaded)
{
    // Cleared before any signal, so that slots asking isReading() find the reading over.
    reading_.clear();
    auto* read = std::get_if<SpringCatalogue>(&loaded);
    if (purpose == Purpose::Opened) {
        if (!read) {
            emit catalogueRefused(std::get<QString>(loaded));
            // A refused file leaves the catalogue in use alone; the example steps in only where
            // there was none.
            if (catalogue_)
                return;
            catalogue_ = std::make_shared<const SpringCatalogue>(exampleCatalogue());
            emit catalogueChanged();
            return;
        }
        catalogue_ = std::make_shared<const SpringCatalogue>(std::move(*read));
        problem_.clear();
        // The catalogue serves this run either way; only the next start would not find it.
        if (!rememberCatalogue(path))
            problem_
                = u"此型录本次运行可用，但无法记入设置文件 %1（不可写），下次启动不会自动打开它"_s
                      .arg(QDir::toNativeSeparators(settingsFilePath()));
    } else if (read) {
        catalogue_ = std::make_shared<const SpringCatalogue>(std::move(*read));
    } else {
        problem_ = u"上次打开的型录无法使用，改用示例型录：%1"_s.arg(std::get<QString>(loaded));
        catalogue_ = std::make_shared<const SpringCatalogue>(exampleCatalogue());
    }
    emit catalogueChanged();
}

void SelectionSession::choose(
    const SheetInputs& set, QObject* receiver, std::function<void(Choice)> shown)
{
    ChoiceAsked asked { set, receiver, std::move(shown) };
    // For targets 80, 85 and 90 typed during one choice, 80 is under way, 85 is overwritten by 90,
    // and only 90 is made next and shown.
    if (choosing_) {
        nextChoice_ = std::move(asked);
        return;
    }
    startChoosing(std::move(asked));
}

void SelectionSession::startChoosing(ChoiceAsked asked)
{
    // This copy keeps the catalogue alive for the thread even if another is opened meanwhile. It
    // is taken at the start, so a choice that waited uses the catalogue in use by then.
    const std::shared_ptr<const SpringCatalogue> catalogue = catalogue_;
    if (!catalogue)
        return;
    choosing_ = true;
    if (chooser_)
        chooser_->wait(); // it has posted its answer already
    auto waiting = std::make_shared<ChoiceAsked>(std::move(asked));
    chooser_.reset(QThread::create([this, waiting, catalogue] {
        auto choice = std::make_shared<Choice>(
            Choice { chooseSpring(waiting->set, *catalogue, &workers_), catalogue, waiting->set });
        QMetaObject::invokeMethod(
            this, [this, waiting, choice] { finishChoosing(*waiting, *choice); },
            Qt::QueuedConnection);
    }));
    chooser_->start();
}

void SelectionSession::finishChoosing(ChoiceAsked& asked, Choice& choice)
{
    // Lowered before shown runs, since the dialog's accept() puts itself off for as long as
    // isChoosing() is true.
    choosing_ = false;
    if (nextChoice_) {
        ChoiceAsked next = std::move(*nextChoice_);
        nextChoice_.reset();
        startChoosing(std::move(next));
        return;
    }
    if (asked.receiver)
        asked.shown(std::move(choice));
}

namespace {

// The place of a datum in sharedSheetData is its place in shared_, so Treq is 1. The datum must be
// in that list; the assertion checks it in debug builds only.
std::size_t sharedIndex(QuantityId datum)
{
    const auto* at = std::find(sharedSheetData.begin(), sharedSheetData.end(), datum);
    Q_ASSERT_X(at != sharedSheetData.end(), "SelectionSession", "a datum the window holds");
    return static_cast<std::size_t>(at - sharedSheetData.begin());
}

} // namespace

QString SelectionSession::sharedText(QuantityId datum) const
{
    return shared_[sharedIndex(datum)];
}

void SelectionSession::setSharedText(QuantityId datum, const QString& text)
{
    QString& kept = shared_[sharedIndex(datum)];
    // Stops the echo between forms that set each other's fields: the second call brings the same
    // text and emits nothing.
    if (text == kept)
        return;
    kept = text;
    emit sharedTextChanged(datum, text);
}

SheetInputs SelectionSession::withSharedData(SheetInputs inputs) const
{
    // Each shared field is overwritten, also by an empty text, whatever the inputs held there.
    for (std::size_t i = 0; i < sharedSheetData.size(); ++i)
        inputs.*quantity(sharedSheetData[i]).field = sheetFieldFromText(shared_[i]);
    return inputs;
}

void SelectionSession::compute() const
{
    if (compute_)
        compute_();
}

std::variant<SpringCatalogue, QString> loadCatalogueFile(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    auto bytes = readInputFile(path, InputKinds::RegularOnly);
    if (const auto* fault = std::get_if<InputFileFault>(&bytes))
        return u"%1: 无法读取：%2"_s.arg(shown, inputFileFaultText(*fault));
    // The shown path is passed along so that the reader's errors can name the file as the window
    // does.
    auto read = readCatalogue(std::get<QByteArray>(std::move(bytes)), shown);
    if (const auto* fault = std::get_if<CatalogueError>(&read))
        return fault->text();
    return std::get<SpringCatalogue>(std::move(read));
}
