#pragma once

#include "pelmkit/ui/ai/PelmCreditsAccountSnapshot.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <string>

namespace pelm {

class PelmCreditsAccountStore;

// The credits account store for QML. The store's changes arrive on the GUI thread and are
// announced as one `changed` on the next turn of the event loop, however many fields moved; the
// views read the presenters' results through the invokables below, passing `revision` so that
// their bindings follow. Addresses go to the browser one at a time, as one argument.
class PelmCreditsAccountObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CreditsAccount)
    QML_UNCREATABLE("The host makes the account over its store.")

    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY changed)
    Q_PROPERTY(bool showsAccount READ showsAccount NOTIFY changed)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY changed)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY changed)
    Q_PROPERTY(bool isSavingBudget READ isSavingBudget NOTIFY changed)

  public:
    using AddressOpener = std::function<void(const std::string&)>;
    using TextCopier = std::function<void(const QString&)>;

    // `openAddress` shows a web page (xdg-open when empty); `copyText` fills the clipboard
    // (the application's clipboard when empty).
    explicit PelmCreditsAccountObject(PelmCreditsAccountStore& store,
                                      AddressOpener openAddress = {}, TextCopier copyText = {},
                                      QObject* parent = nullptr);
    ~PelmCreditsAccountObject() override;
    PelmCreditsAccountObject(const PelmCreditsAccountObject&) = delete;
    PelmCreditsAccountObject& operator=(const PelmCreditsAccountObject&) = delete;

    PelmCreditsAccountStore& store() { return store_; }
    const PelmCreditsAccountSnapshot& snapshot() const { return snapshot_; }

    int revision() const { return revision_; }
    bool isSignedIn() const { return snapshot_.isSignedIn; }
    bool showsAccount() const { return snapshot_.showsAccount(); }
    bool isRefreshing() const { return snapshot_.isRefreshing; }
    bool isSigningIn() const { return snapshot_.isSigningIn; }
    bool isSavingBudget() const { return snapshot_.isSavingBudget; }

    // The presenters' results for the language of `code`, as maps of texts, flags and colours.
    Q_INVOKABLE QVariantMap pill(const QString& code, int revision) const;
    Q_INVOKABLE QVariantMap wallet(const QString& code, int revision) const;
    Q_INVOKABLE QVariantMap budgetSummary(const QString& code, int revision) const;
    // `disclosures` holds the sign-in block's flags and its typed connection code.
    Q_INVOKABLE QVariantMap auth(const QString& code, const QVariantMap& disclosures,
                                 int revision) const;

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void refreshIfStale(double maxAgeSeconds);
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void openTopUpPage(const QString& code);
    Q_INVOKABLE void openBudgetsPage(const QString& code);
    Q_INVOKABLE void startOneClickSignIn();
    Q_INVOKABLE void startDeviceSignIn();
    Q_INVOKABLE void cancelPendingSignIn();
    // Calls `done` with the store's answer (true when the account is connected afterwards).
    Q_INVOKABLE void saveManualToken(const QString& token, const QJSValue& done);
    // Opens an address from the gateway only when it is https or loopback http.
    Q_INVOKABLE void openAddress(const QString& address);
    Q_INVOKABLE void copyText(const QString& text);

  signals:
    void changed();

  private:
    void storeChanged();
    void publish();

    PelmCreditsAccountStore& store_;
    AddressOpener openAddress_;
    TextCopier copyText_;
    PelmCreditsAccountSnapshot snapshot_;
    std::uint64_t observerToken_ = 0;
    bool publishPending_ = false;
    int revision_ = 0;
};

}  // namespace pelm
