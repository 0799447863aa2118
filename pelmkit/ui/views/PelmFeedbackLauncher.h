#pragma once

#include "pelmkit/core/feedback/PelmFeedbackService.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// The feedback button's action: opens the feedback web page for the application, version,
// kind and language it holds.
class PelmFeedbackLauncher : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FeedbackLauncher)
    Q_PROPERTY(QString appName MEMBER appName_ NOTIFY changed)
    Q_PROPERTY(QString shortVersion MEMBER shortVersion_ NOTIFY changed)
    Q_PROPERTY(QString buildNumber MEMBER buildNumber_ NOTIFY changed)
    // A raw value of PelmFeedbackKind ("bug", "feature", "new_app", "general").
    Q_PROPERTY(QString kind MEMBER kind_ NOTIFY changed)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY changed)
    // Empty: no base address of its own, the service resolves it.
    Q_PROPERTY(QString baseURL MEMBER baseURL_ NOTIFY changed)

  public:
    using QObject::QObject;

    // An empty opener means the desktop's default browser.
    void setOpener(PelmFeedbackService::URLOpener opener) { opener_ = std::move(opener); }

    Q_INVOKABLE void open() const;

  signals:
    void changed();

  private:
    QString appName_;
    QString shortVersion_;
    QString buildNumber_;
    QString kind_ = QStringLiteral("feature");
    QString language_ = QStringLiteral("en");
    QString baseURL_;
    PelmFeedbackService::URLOpener opener_;
};

}  // namespace pelm
