#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// The version badge: its text, its tooltip and whether the version-and-logs sheet it opens is
// shown.
class PelmVersionBadgeState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(VersionBadgeState)
    Q_PROPERTY(QString shortVersion MEMBER shortVersion_ NOTIFY textsChanged)
    Q_PROPERTY(QString buildNumber MEMBER buildNumber_ NOTIFY textsChanged)
    Q_PROPERTY(bool showBuild MEMBER showBuild_ NOTIFY textsChanged)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY textsChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY textsChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY textsChanged)
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)

  public:
    using QObject::QObject;

    // "v1.2.0", or "v1.2.0 (45)" with the build shown.
    QString badgeText() const;
    // Names the build whatever showBuild says.
    QString tooltip() const;
    bool isPresented() const { return isPresented_; }
    void setPresented(bool presented);

    Q_INVOKABLE void present() { setPresented(true); }
    Q_INVOKABLE void dismiss() { setPresented(false); }

  signals:
    void textsChanged();
    void isPresentedChanged();

  private:
    QString shortVersion_;
    QString buildNumber_;
    bool showBuild_ = false;
    QString language_ = QStringLiteral("en");
    bool isPresented_ = false;
};

}  // namespace pelm
