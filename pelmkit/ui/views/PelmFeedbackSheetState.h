#pragma once

#include "pelmkit/core/feedback/PelmFeedbackReceipt.h"
#include "pelmkit/core/feedback/PelmFeedbackScreenshot.h"
#include "pelmkit/ui/views/PelmClipboard.h"
#include "pelmkit/ui/views/PelmFeedbackTransport.h"
#include "pelmkit/ui/views/PelmFilePicker.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace pelm {

// The native feedback form's state: the kind, the four texts, up to five screenshots, the
// submission and its receipt, with the paste, choose, remove, send and reset actions.
class PelmFeedbackSheetState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FeedbackSheetState)
    // The form's inputs.
    Q_PROPERTY(QString appName MEMBER appName_ NOTIFY inputsChanged)
    Q_PROPERTY(QString shortVersion MEMBER shortVersion_ NOTIFY inputsChanged)
    Q_PROPERTY(QString buildNumber MEMBER buildNumber_ NOTIFY inputsChanged)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY inputsChanged)
    Q_PROPERTY(QString baseURL MEMBER baseURL_ NOTIFY inputsChanged)
    // The state.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString senderName READ senderName WRITE setSenderName NOTIFY senderNameChanged)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY subjectChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(QVariantList screenshots READ screenshotRows NOTIFY screenshotsChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString statusHint READ statusHint NOTIFY statusHintChanged)
    Q_PROPERTY(bool hasReceipt READ hasReceipt NOTIFY receiptChanged)
    Q_PROPERTY(QString receiptMessage READ receiptMessage NOTIFY receiptChanged)
    Q_PROPERTY(QString receiptReference READ receiptReference NOTIFY receiptChanged)
    Q_PROPERTY(int receiptAttachments READ receiptAttachments NOTIFY receiptChanged)

  public:
    struct Services {
        std::shared_ptr<PelmClipboard> clipboard;
        std::shared_ptr<PelmFilePicker> filePicker;
        std::shared_ptr<PelmFeedbackTransport> transport;
        PelmFeedbackService::URLOpener opener;  // empty: the default browser
    };

    explicit PelmFeedbackSheetState(QObject* parent = nullptr);
    PelmFeedbackSheetState(Services services, QObject* parent = nullptr);

    QString kind() const;
    void setKind(const QString& rawValue);
    QString email() const { return email_; }
    void setEmail(const QString& text);
    QString senderName() const { return senderName_; }
    void setSenderName(const QString& text);
    QString subject() const { return subject_; }
    void setSubject(const QString& text);
    QString message() const { return message_; }
    void setMessage(const QString& text);
    QVariantList screenshotRows() const;
    const std::vector<PelmFeedbackScreenshot>& screenshots() const { return screenshots_; }
    bool isSubmitting() const { return isSubmitting_; }
    QString errorMessage() const { return errorMessage_.value_or(QString()); }
    bool hasError() const { return errorMessage_.has_value(); }
    QString statusHint() const { return statusHint_.value_or(QString()); }
    bool hasReceipt() const { return receipt_.has_value(); }
    QString receiptMessage() const;
    QString receiptReference() const;
    int receiptAttachments() const;

    Q_INVOKABLE void pasteFromClipboard();
    Q_INVOKABLE void pickScreenshotsFromDisk();
    Q_INVOKABLE void removeScreenshot(const QString& id);
    // Starts the submission off the GUI thread and returns at once; the result arrives as a
    // receipt or an error message, and is dropped when this state is gone by then. Quitting the
    // application stops the upload; closing the form does not.
    Q_INVOKABLE void submitFeedback();
    // "Send Another Note": back to the composer with the kind, address and name kept.
    Q_INVOKABLE void sendAnother();
    Q_INVOKABLE void openInBrowser() const;

    // A file name fit for a multipart header: the last path component without control
    // characters, quotes or backslashes.
    static std::string sanitizedFilename(const std::string& path);

  signals:
    void inputsChanged();
    void kindChanged();
    void emailChanged();
    void senderNameChanged();
    void subjectChanged();
    void messageChanged();
    void screenshotsChanged();
    void isSubmittingChanged();
    void errorMessageChanged();
    void statusHintChanged();
    void receiptChanged();
    // The submission has ended either way.
    void submissionFinished();

  private:
    void setError(std::optional<QString> text);
    void setHint(QString text);
    void setSubmitting(bool submitting);
    void attachFile(const QString& path);
    PelmFeedbackForm formSnapshot() const;

    Services services_;
    QString appName_;
    QString shortVersion_;
    QString buildNumber_;
    QString language_ = QStringLiteral("en");
    QString baseURL_;
    PelmFeedbackKind kind_ = PelmFeedbackKind::feature;
    QString email_;
    QString senderName_;
    QString subject_;
    QString message_;
    std::vector<PelmFeedbackScreenshot> screenshots_;
    bool isSubmitting_ = false;
    std::optional<QString> errorMessage_;
    std::optional<QString> statusHint_;
    std::optional<PelmFeedbackReceipt> receipt_;
};

}  // namespace pelm
