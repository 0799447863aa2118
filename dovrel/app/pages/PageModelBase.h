#pragma once

#include "dovrel/app/pages/PageStatusBanner.h"
#include "dovrel/app/viewmodels/TweakSidebarDestination.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// What every page model shares: the view model it reads, one change signal that follows what the
// page reads of it (each page names the signals it follows; a page re-derives everything it shows
// from them), and the page's texts in the interface language. A copy of the engine's state
// changes several properties one after another: a page that follows more than one of them
// re-derives once, after the copy.
class PageModelBase : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // A TweakStudioViewModel; anything else is ignored.
    Q_PROPERTY(
        QObject* viewModel READ viewModelObject WRITE setViewModelObject NOTIFY viewModelChanged)

  public:
    explicit PageModelBase(QObject* parent = nullptr);
    ~PageModelBase() override;
    PageModelBase(const PageModelBase&) = delete;
    PageModelBase& operator=(const PageModelBase&) = delete;

    TweakStudioViewModel* viewModel() const { return viewModel_; }
    void setViewModel(TweakStudioViewModel* viewModel);
    QObject* viewModelObject() const { return viewModel_; }
    void setViewModelObject(QObject* viewModel) {
        setViewModel(qobject_cast<TweakStudioViewModel*>(viewModel));
    }

  signals:
    void viewModelChanged();
    // A change of what the page reads of the view model, or of the page's own state.
    void changed();
    // A text typed into one of the page's forms: only the form follows it, so the cards and rows
    // around a field being typed in are not made again (which would take its keyboard focus).
    void formChanged();

  protected:
    // Called once the view model is set (QML sets it when the page is made): the page follows
    // what it reads here. The language is followed for every page.
    virtual void attached() {}
    // Connects each of the sender's `followed` signals to the page's re-derivation.
    template <typename Sender, typename... Signals>
    void follow(const Sender& sender, Signals... followed) {
        (connect(&sender, followed, this, &PageModelBase::readChanged), ...);
    }
    // The status line of the view model that the page's banner tells, as `read` gives it after
    // each `raised`. The banner tells a line raised while the page is shown and no other: one
    // raised on another page was told there by the toast, and a page made again does not tell
    // once more what it told before. While the banner tells a line the toast does not repeat it.
    template <typename Sender, typename Signal>
    void followStatus(const Sender& sender, Signal raised,
                      std::function<std::optional<std::string>()> read) {
        connect(&sender, raised, this, [this, read = std::move(read)] { raiseStatus(read()); });
    }
    // The status line the banner tells; empty for none.
    std::string_view bannerStatus() const;
    // What the page reads changed: it re-derives now, or once the engine's copy is all in.
    void readChanged();
    // Called after every change: a page brings its row models (PageRowsModel) up to date here,
    // row by row, so the cards that stay are kept with their state.
    virtual void refreshRows() {}
    QString text(std::string_view en, std::string_view tr) const;
    // The title the page table gives the page's header, in the interface language.
    QString headerTitle(TweakSidebarDestination::Kind page) const;
    pelm::PelmLanguage language() const;
    static QVariantMap bannerMap(const PageStatusBanner& banner);
    // A count as the pages write it: plain decimal digits, no grouping.
    static QString decimal(std::size_t number) { return QString::number(number); }

  private:
    void forget();
    void raiseStatus(std::optional<std::string> status);

    QPointer<TweakStudioViewModel> viewModel_;
    // A change arrived while the engine's copy was being handed out.
    bool changedDuringCopy_ = false;
    std::optional<std::string> status_;
};

}  // namespace dovrel
