/*
 * Wraps a PelmCreditsAccountStore for QML. Store notices are merged into one queued publish, which
 * takes a fresh snapshot, advances `revision` and emits changed. The read methods present that
 * snapshot through the presenters for a language code and flatten the results into QVariantMaps.
 * The actions forward to the store. Opening addresses and copying text go through callbacks that
 * fall back to the URL opener and the application clipboard when none are given.
 */
#include "pelmkit/ui/ai/qml/PelmCreditsAccountObject.h"

#include "pelmkit/core/credits/PelmCreditsAccountStore.h"
#include "pelmkit/core/process/PelmURLOpener.h"
#include "pelmkit/ui/ai/PelmAppBudgetSummaryPresenter.h"
#include "pelmkit/ui/ai/PelmCreditsAuthPresenter.h"
#include "pelmkit/ui/ai/PelmCreditsHeaderPillPresenter.h"
#include "pelmkit/ui/ai/PelmCreditsWalletPresenter.h"
#include "pelmkit/ui/ai/qml/PelmAIViewLanguage.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QVariantList>

#include <limits>
#include <optional>

namespace pelm {

namespace {

QColor qColor(const PelmRgba& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// An absent string becomes a null QString, which QML reads as empty.
QString qText(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text) : QString();
}

}  // namespace

// Empty callbacks are replaced: addresses then go to PelmURLOpener::open, and copied text goes to
// the application clipboard.
PelmCreditsAccountObject::PelmCreditsAccountObject(PelmCreditsAccountStore& store,
                                                   AddressOpener openAddress, TextCopier copyText,
                                                   QObject* parent)
    : QObject(parent),
      store_(store),
      openAddress_(openAddress ? std::move(openAddress) : AddressOpener(PelmURLOpener::open)),
      copyText_(copyText ? std::move(copyText) : TextCopier([](const QString& text) {
          QGuiApplication::clipboard()->setText(text);
      })),
      snapshot_(PelmCreditsAccountSnapshot::of(store)) {
    // The observer captures `this`; the destructor removes it with this token.
    observerToken_ =
        store_.addObserver([this](PelmCreditsAccountStore::Property) { storeChanged(); });
}

PelmCreditsAccountObject::~PelmCreditsAccountObject() {
    store_.removeObserver(observerToken_);
}

void PelmCreditsAccountObject::storeChanged() {
    // The store announces every assignment, several per operation and while the operation is
    // still running: the views hear of them once, after it.
    if (publishPending_) {
        return;
    }
    // The flag is set before queuing and cleared at the start of publish, so a notice that arrives
    // after the publish has started queues another one.
    publishPending_ = true;
    QMetaObject::invokeMethod(this, &PelmCreditsAccountObject::publish, Qt::QueuedConnection);
}

void PelmCreditsAccountObject::publish() {
    publishPending_ = false;
    // The snapshot is read when the publish runs, after the queued notices, so views see the
    // store's state after all of its assignments.
    snapshot_ = PelmCreditsAccountSnapshot::of(store_);
    // Wraps to 0 at INT_MAX instead of overflowing; bindings only need the value to change.
    revision_ = revision_ == std::numeric_limits<int>::max() ? 0 : revision_ + 1;
    emit changed();
}

// The unnamed int is the revision. It is not read, but passing it makes the QML binding
// re-evaluate after each publish.
QVariantMap PelmCreditsAccountObject::pill(const QString& code, int) const {
    const auto pill =
        PelmCreditsHeaderPillPresenter::present(snapshot_, PelmAIViewLanguage::resolve(code));
    return {{"label", qText(pill.label)},
            {"tooltip", qText(pill.tooltip)},
            {"dotColor", qColor(pill.dotColor)},
            {"borderColor", qColor(pill.borderColor)},
            {"showsWarningTriangle", pill.showsWarningTriangle},
            {"triangleColor", qColor(pill.triangleColor)}};
}

QVariantMap PelmCreditsAccountObject::wallet(const QString& code, int) const {
    const auto wallet =
        PelmCreditsWalletPresenter::present(snapshot_, PelmAIViewLanguage::resolve(code));
    return {{"healthColor", qColor(wallet.healthColor)},
            {"showsAccount", wallet.showsAccount},
            {"balanceText", qText(wallet.balanceText)},
            {"dollarText", qText(wallet.dollarText)},
            {"email", qText(wallet.email)},
            {"heldText", qText(wallet.heldText)},
            {"introduction", qText(wallet.introduction)},
            {"errorText", qText(wallet.errorText)},
            {"showsBudgetSummary", wallet.showsBudgetSummary}};
}

QVariantMap PelmCreditsAccountObject::budgetSummary(const QString& code, int) const {
    const auto summary = PelmAppBudgetSummaryPresenter::present(
        snapshot_.currentAppName, snapshot_.currentAppBudget, snapshot_.budgetWarnings,
        PelmAIViewLanguage::resolve(code));
    QVariantList rows;
    for (const auto& row : summary.rows) {
        rows.append(QVariantMap{{"label", qText(row.label)},
                                {"amountText", qText(row.amountText)},
                                {"hasCap", row.hasCap},
                                {"ratio", row.ratio},
                                {"barColor", qColor(row.barColor)}});
    }
    QVariantList warnings;
    for (const auto& warning : summary.warnings) {
        warnings.append(QVariantMap{{"id", qText(warning.id)},
                                    {"message", qText(warning.message)},
                                    {"symbol", qText(warning.symbol)},
                                    {"tone", qColor(warning.tone)}});
    }
    // Without a badge, QML receives an empty text and an invalid QColor.
    return {{"title", qText(summary.title)},
            {"badgeText", summary.badge ? qText(summary.badge->text) : QString()},
            {"badgeColor", summary.badge ? qColor(summary.badge->color) : QColor()},
            {"rows", rows},
            {"noBudgetText", qText(summary.noBudgetText)},
            {"warnings", warnings}};
}

// Missing disclosure keys read as false or as an empty token, because the default QVariant
// converts that way.
QVariantMap PelmCreditsAccountObject::auth(const QString& code, const QVariantMap& disclosures,
                                           int) const {
    PelmCreditsAuthPresenter::Disclosures flags;
    flags.showOtherOptions = disclosures.value("showOtherOptions").toBool();
    flags.showManualToken = disclosures.value("showManualToken").toBool();
    flags.showReconnectOptions = disclosures.value("showReconnectOptions").toBool();
    flags.copiedCode = disclosures.value("copiedCode").toBool();
    flags.manualTokenInput = disclosures.value("manualTokenInput").toString().toStdString();
    const auto auth =
        PelmCreditsAuthPresenter::present(snapshot_, flags, PelmAIViewLanguage::resolve(code));
    return {{"showsSwitchAccount", auth.showsSwitchAccount},
            {"showsAuthButtons", auth.showsAuthButtons},
            {"browserButtonEnabled", auth.browserButtonEnabled},
            {"browserShowsSpinner", auth.browserShowsSpinner},
            {"showsProgressRow", auth.showsProgressRow},
            {"progressText", qText(auth.progressText)},
            {"openBrowserAddress", qText(auth.openBrowserAddress)},
            {"showsDeviceRow", auth.showsDeviceRow},
            {"userCode", qText(auth.userCode)},
            {"copyLabel", qText(auth.copyLabel)},
            {"verificationAddress", qText(auth.verificationAddress)},
            {"deviceCodeEnabled", auth.deviceCodeEnabled},
            {"saveEnabled", auth.saveEnabled},
            {"tokenPlaceholder", qText(auth.tokenPlaceholder)}};
}

void PelmCreditsAccountObject::refresh() {
    store_.refresh();
}

void PelmCreditsAccountObject::refreshIfStale(double maxAgeSeconds) {
    store_.refreshIfStale(maxAgeSeconds);
}

void PelmCreditsAccountObject::signOut() {
    store_.signOut();
}

void PelmCreditsAccountObject::openTopUpPage(const QString& code) {
    store_.openTopUpPage(PelmAIViewLanguage::resolve(code));
}

void PelmCreditsAccountObject::openBudgetsPage(const QString& code) {
    store_.openBudgetsPage(PelmAIViewLanguage::resolve(code));
}

void PelmCreditsAccountObject::startOneClickSignIn() {
    store_.startOneClickSignIn();
}

void PelmCreditsAccountObject::startDeviceSignIn() {
    store_.startDeviceSignIn();
}

void PelmCreditsAccountObject::cancelPendingSignIn() {
    store_.cancelPendingSignIn();
}

// The answer is passed to `done` only while this object still exists and `done` is a callable
// JavaScript value; otherwise it is dropped.
void PelmCreditsAccountObject::saveManualToken(const QString& token, const QJSValue& done) {
    QPointer<PelmCreditsAccountObject> self(this);
    store_.saveManualToken(token.toStdString(), [self, done](bool saved) {
        if (self && done.isCallable()) {
            QJSValue(done).call({QJSValue(saved)});
        }
    });
}

void PelmCreditsAccountObject::openAddress(const QString& address) {
    const std::string text = address.toStdString();
    // Addresses the auth presenter does not accept as openable are ignored.
    if (PelmCreditsAuthPresenter::isOpenableAddress(text)) {
        openAddress_(text);
    }
}

void PelmCreditsAccountObject::copyText(const QString& text) {
    copyText_(text);
}

}  // namespace pelm
