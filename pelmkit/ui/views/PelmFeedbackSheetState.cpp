#include "pelmkit/ui/views/PelmFeedbackSheetState.h"

#include "pelmkit/core/feedback/PelmFeedbackError.h"
#include "pelmkit/core/feedback/PelmFeedbackService.h"
#include "pelmkit/ui/views/PelmDialogFilePicker.h"
#include "pelmkit/ui/views/PelmQtClipboard.h"
#include "pelmkit/ui/views/PelmViewText.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QVariantMap>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <stop_token>

namespace pelm {

namespace {

QString tooManyText() {
    return QString::fromStdString(
        PelmFeedbackError::tooManyScreenshots(PelmFeedbackService::maxScreenshots)
            .errorDescription());
}

QString tooLargeText() {
    return QString::fromStdString(
        PelmFeedbackError::screenshotTooLarge(PelmFeedbackService::maxScreenshotBytes / 1048576)
            .errorDescription());
}

bool isFull(const std::vector<PelmFeedbackScreenshot>& screenshots) {
    return static_cast<std::int64_t>(screenshots.size()) >= PelmFeedbackService::maxScreenshots;
}

// The composer's own types: anything that is not JPEG, WebP or GIF is sent as PNG.
std::string composerMimeType(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".jpg" || extension == ".jpeg") {
        return "image/jpeg";
    }
    if (extension == ".webp") {
        return "image/webp";
    }
    if (extension == ".gif") {
        return "image/gif";
    }
    return "image/png";
}

}  // namespace

PelmFeedbackSheetState::PelmFeedbackSheetState(QObject* parent)
    : PelmFeedbackSheetState(Services{}, parent) {}

PelmFeedbackSheetState::PelmFeedbackSheetState(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    if (!services_.clipboard) {
        services_.clipboard = std::make_shared<PelmQtClipboard>();
    }
    if (!services_.filePicker) {
        services_.filePicker = std::make_shared<PelmDialogFilePicker>();
    }
    if (!services_.transport) {
        services_.transport = std::make_shared<PelmCurlFeedbackTransport>();
    }
}

QString PelmFeedbackSheetState::kind() const {
    const std::string_view raw = toRawValue(kind_);
    return QString::fromUtf8(raw.data(), static_cast<int>(raw.size()));
}

void PelmFeedbackSheetState::setKind(const QString& rawValue) {
    const auto kind = feedbackKindFromRawValue(rawValue.toStdString());
    if (kind && *kind != kind_) {
        kind_ = *kind;
        emit kindChanged();
    }
}

namespace {

bool assign(QString& field, const QString& text) {
    if (text == field) {
        return false;
    }
    field = text;
    return true;
}

}  // namespace

void PelmFeedbackSheetState::setEmail(const QString& text) {
    if (assign(email_, text)) {
        emit emailChanged();
    }
}

void PelmFeedbackSheetState::setSenderName(const QString& text) {
    if (assign(senderName_, text)) {
        emit senderNameChanged();
    }
}

void PelmFeedbackSheetState::setSubject(const QString& text) {
    if (assign(subject_, text)) {
        emit subjectChanged();
    }
}

void PelmFeedbackSheetState::setMessage(const QString& text) {
    if (assign(message_, text)) {
        emit messageChanged();
    }
}

QVariantList PelmFeedbackSheetState::screenshotRows() const {
    QVariantList rows;
    for (const PelmFeedbackScreenshot& shot : screenshots_) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(shot.id)},
            {QStringLiteral("size"), QString::fromStdString(shot.formattedSize())},
            {QStringLiteral("data"), QByteArray::fromStdString(shot.data)},
        });
    }
    return rows;
}

QString PelmFeedbackSheetState::receiptMessage() const {
    return receipt_ ? QString::fromStdString(receipt_->message) : QString();
}

QString PelmFeedbackSheetState::receiptReference() const {
    return receipt_ ? QString::fromStdString(receipt_->referenceCode) : QString();
}

int PelmFeedbackSheetState::receiptAttachments() const {
    if (!receipt_) {
        return 0;
    }
    // A server's count is clamped before it becomes a small integer.
    return static_cast<int>(std::clamp<std::int64_t>(receipt_->attachmentsCount, 0, 1000000));
}

void PelmFeedbackSheetState::setError(std::optional<QString> text) {
    if (text != errorMessage_) {
        errorMessage_ = std::move(text);
        emit errorMessageChanged();
    }
}

void PelmFeedbackSheetState::setHint(QString text) {
    if (statusHint_ != text) {
        statusHint_ = std::move(text);
        emit statusHintChanged();
    }
}

void PelmFeedbackSheetState::setSubmitting(bool submitting) {
    if (submitting != isSubmitting_) {
        isSubmitting_ = submitting;
        emit isSubmittingChanged();
    }
}

void PelmFeedbackSheetState::pasteFromClipboard() {
    setError(std::nullopt);
    if (isFull(screenshots_)) {
        setError(tooManyText());
        return;
    }
    const PelmLanguage language = PelmViewText::languageFromCode(language_);
    const QByteArray png = services_.clipboard->imagePNG();
    if (png.isEmpty()) {
        setHint(PelmViewText::text(
            "No image found on the clipboard right now. Take a screenshot first, then click Paste.",
            "Panoda görsel bulunamadı. Önce ekran görüntüsü alıp ardından Panodan Yapıştır'a "
            "tıklayın.",
            language));
        return;
    }
    if (png.size() > PelmFeedbackService::maxScreenshotBytes) {
        setError(tooLargeText());
        return;
    }
    screenshots_.push_back(PelmFeedbackService::screenshotFromPasteboardPNG(png.toStdString()));
    emit screenshotsChanged();
    setHint(PelmViewText::text("Screenshot pasted from clipboard.",
                               "Panodaki ekran görüntüsü eklendi.", language));
}

std::string PelmFeedbackSheetState::sanitizedFilename(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    std::erase_if(name,
                  [](unsigned char c) { return c < 0x20 || c == 0x7F || c == '"' || c == '\\'; });
    return name.empty() ? std::string("screenshot") : name;
}

void PelmFeedbackSheetState::attachFile(const QString& path) {
    const std::filesystem::path file = path.toStdString();
    PelmFeedbackScreenshot shot;
    try {
        // The size is checked before the file is read.
        shot = PelmFeedbackService::screenshotFromFile(file);
    } catch (const PelmFeedbackError&) {
        setError(tooLargeText());
        return;
    } catch (const std::exception&) {
        return;  // unreadable files are skipped without a message
    }
    if (shot.data.empty()) {
        return;
    }
    shot.filename = sanitizedFilename(file.string());
    shot.mimeType = composerMimeType(file);
    screenshots_.push_back(std::move(shot));
    emit screenshotsChanged();
}

void PelmFeedbackSheetState::pickScreenshotsFromDisk() {
    setError(std::nullopt);
    const auto chosen = services_.filePicker->chooseImageFiles();
    if (!chosen) {
        return;
    }
    for (const QString& path : *chosen) {
        if (isFull(screenshots_)) {
            setError(tooManyText());
            break;
        }
        attachFile(path);
    }
}

void PelmFeedbackSheetState::removeScreenshot(const QString& id) {
    const std::string key = id.toStdString();
    if (std::erase_if(screenshots_, [&](const auto& shot) { return shot.id == key; }) > 0) {
        emit screenshotsChanged();
    }
}

PelmFeedbackForm PelmFeedbackSheetState::formSnapshot() const {
    return PelmFeedbackForm{
        .appName = appName_.toStdString(),
        .version = PelmAppVersion{shortVersion_.toStdString(), buildNumber_.toStdString()},
        .kind = kind_,
        .email = email_.toStdString(),
        .senderName = senderName_.toStdString(),
        .subject = subject_.toStdString(),
        .message = message_.toStdString(),
        .screenshots = screenshots_,
        .language = PelmViewText::languageFromCode(language_),
        .baseURL =
            baseURL_.isEmpty() ? std::nullopt : std::optional<std::string>(baseURL_.toStdString()),
    };
}

namespace {

// The application waits for the thread pool's tasks as it ends: an upload still running when it
// quits is stopped rather than waited for. Closing the form alone stops nothing.
struct StopOnQuit {
    std::stop_token token;
    // Dropped once the upload has ended.
    QMetaObject::Connection connection;
};

StopOnQuit stopOnQuit() {
    auto source = std::make_shared<std::stop_source>();
    QCoreApplication* application = QCoreApplication::instance();
    return {source->get_token(),
            QObject::connect(application, &QCoreApplication::aboutToQuit, application,
                             [source] { source->request_stop(); })};
}

}  // namespace

void PelmFeedbackSheetState::submitFeedback() {
    setError(std::nullopt);
    setSubmitting(true);
    const QPointer<PelmFeedbackSheetState> guard(this);
    auto transport = services_.transport;
    auto form = std::make_shared<PelmFeedbackForm>(formSnapshot());
    QThreadPool::globalInstance()->start([guard, transport, form, quit = stopOnQuit()] {
        std::optional<PelmFeedbackReceipt> receipt;
        QString failure;
        try {
            receipt = transport->submit(*form, quit.token);
        } catch (const PelmFeedbackError& error) {
            failure = QString::fromStdString(error.errorDescription());
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        // The form may have closed meanwhile: its state is then gone and the result dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, receipt, failure, connection = quit.connection] {
                QObject::disconnect(connection);
                if (!guard) {
                    return;
                }
                guard->setSubmitting(false);
                if (receipt) {
                    guard->receipt_ = receipt;
                    emit guard->receiptChanged();
                } else {
                    guard->setError(failure);
                }
                emit guard->submissionFinished();
            },
            Qt::QueuedConnection);
    });
}

void PelmFeedbackSheetState::sendAnother() {
    receipt_.reset();
    emit receiptChanged();
    setSubject(QString());
    setMessage(QString());
    if (!screenshots_.empty()) {
        screenshots_.clear();
        emit screenshotsChanged();
    }
    setError(std::nullopt);
}

void PelmFeedbackSheetState::openInBrowser() const {
    const PelmFeedbackForm form = formSnapshot();
    PelmFeedbackService::openInBrowser(form.appName, form.version, form.kind, form.language,
                                       form.baseURL, services_.opener);
}

}  // namespace pelm
