// One switch of the Dock page flipped through its card, with every view of the Studio alive over
// the view model: the six page models, the sidebar, the catalog page, the quick-mode bar, the
// popover, the window's root, the Dock and hot-corner cards and one card per listed Dock tweak.
// Each view reads what it publishes whenever it says it changed, as the QML bindings over it do.
// The engine runs over an executor that answers at once, so what is measured is the Studio's
// own work:
//   - counted per flip: the view model's signals, the page models' re-derivations, the facts maps
//     the cards rebuild and the list rows the catalog's list model changes;
//   - the processor time of one flip with every view alive against the same flip with no view at
//     all (the view model's and the engine's work alone);
//   - the processor time of one flip with every view alive over a store of 300 and of 3,000
//     snapshots (the size bench_studio_snapshots uses) against the same over none: what a change
//     costs must not grow with the stored lists it leaves alone.

#include "bench/BenchmarkSnapshotStore.h"
#include "bench/InProcessStudio.h"
#include "bench/RatioReporter.h"
#include "dovrel/app/pages/AuditPageModel.h"
#include "dovrel/app/pages/CompanionsPageModel.h"
#include "dovrel/app/pages/PerAppPageModel.h"
#include "dovrel/app/pages/ProfilesPageModel.h"
#include "dovrel/app/pages/SnapshotsPageModel.h"
#include "dovrel/app/pages/WiFiQRPageModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/viewmodels/TweakListModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/views/DockCardPresenter.h"
#include "dovrel/app/views/HotCornersCardPresenter.h"
#include "dovrel/app/views/PopoverPresenter.h"
#include "dovrel/app/views/QuickModePresenter.h"
#include "dovrel/app/views/StudioRootPresenter.h"
#include "dovrel/app/views/TweakCardPresenter.h"
#include "dovrel/app/views/TweakCardStateStore.h"
#include "dovrel/app/views/TweakCatalogPagePresenter.h"
#include "dovrel/app/views/TweakSidebarPresenter.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaProperty>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using dovrel::TweakStudioViewModel;
using dovrel::TweakValue;

constexpr const char* kFlippedTweak = "dock.autohide";

// The store holds `snapshots` snapshots and no history: each run starts from the same files.
void prepareStore(int snapshots) {
    const auto folder = dovrel::TweakSnapshotStore::defaultBaseDirectory();
    writeBenchmarkSnapshots(folder / "snapshots.json", snapshots);
    std::filesystem::remove(folder / "history.json");
}

std::unique_ptr<TweakStudioViewModel> makeViewModel() {
    auto dependencies = studioDependenciesOver(instantExecutor());
    dependencies.scanInstalledApps = [] { return dovrel::InstalledAppsScan(); };
    auto model = std::make_unique<TweakStudioViewModel>(std::move(dependencies));
    model->reloadAllLiveStates(false);
    if (!waitFor([&] { return !model->isLoading(); })) {
        return nullptr;
    }
    model->catalog().setProperty("selectedDestination", QStringLiteral("category.dock"));
    return model;
}

// Counts the emissions of signals it is connected to.
class SignalCounter : public QObject {
    Q_OBJECT

  public:
    int count = 0;

  public slots:
    void hit() { ++count; }
};

// Every signal an object declares beyond QObject's own.
void countSignals(QObject& sender, SignalCounter& counter) {
    const QMetaObject* meta = sender.metaObject();
    const QMetaMethod hit =
        counter.metaObject()->method(counter.metaObject()->indexOfSlot("hit()"));
    for (int index = QObject::staticMetaObject.methodCount(); index < meta->methodCount();
         ++index) {
        if (meta->method(index).methodType() == QMetaMethod::Signal) {
            QObject::connect(&sender, meta->method(index), &counter, hit);
        }
    }
}

// Reads a view's published properties whenever it announces them, as the bindings over it would.
class BindingReader : public QObject {
    Q_OBJECT

  public:
    explicit BindingReader(QObject* view) : view_(view) {
        const QMetaObject* meta = view->metaObject();
        const QMetaMethod reread = metaObject()->method(metaObject()->indexOfSlot("reread()"));
        for (int index = QObject::staticMetaObject.propertyCount(); index < meta->propertyCount();
             ++index) {
            if (meta->property(index).hasNotifySignal()) {
                QObject::connect(view, meta->property(index).notifySignal(), this, reread,
                                 Qt::UniqueConnection);
            }
        }
    }

  public slots:
    void reread() {
        const QMetaObject* meta = view_->metaObject();
        const int signal = senderSignalIndex();
        for (int index = QObject::staticMetaObject.propertyCount(); index < meta->propertyCount();
             ++index) {
            const QMetaProperty property = meta->property(index);
            if (property.hasNotifySignal() && property.notifySignalIndex() == signal) {
                benchmark::DoNotOptimize(property.read(view_));
            }
        }
    }

  private:
    QObject* view_;
};

// The views of the Studio over one view model, the Dock page's cards included.
struct StudioViews {
    explicit StudioViews(TweakStudioViewModel& model) {
        std::vector<QObject*> views;
        for (QObject* page : std::initializer_list<QObject*>{
                 &audit, &companions, &perApp, &profiles, &snapshots, &wifi, &sidebar, &catalogPage,
                 &quickModes, &popover, &root, &dockCard, &hotCorners, &store}) {
            page->setProperty("viewModel", QVariant::fromValue<QObject*>(&model));
            views.push_back(page);
        }
        const auto* list = qobject_cast<QAbstractItemModel*>(
            model.catalog().property("filteredTweaks").value<QObject*>());
        for (int row = 0; row < list->rowCount(); ++row) {
            auto card = std::make_unique<dovrel::TweakCardPresenter>();
            card->setStore(&store);
            card->setTweakId(
                list->data(list->index(row, 0), dovrel::TweakListModel::idRole).toString());
            views.push_back(card.get());
            cards.push_back(std::move(card));
        }
        for (QObject* view : views) {
            readers.push_back(std::make_unique<BindingReader>(view));
        }
    }

    dovrel::AuditPageModel audit;
    dovrel::CompanionsPageModel companions;
    dovrel::PerAppPageModel perApp;
    dovrel::ProfilesPageModel profiles;
    dovrel::SnapshotsPageModel snapshots;
    dovrel::WiFiQRPageModel wifi;
    dovrel::TweakSidebarPresenter sidebar;
    dovrel::TweakCatalogPagePresenter catalogPage;
    dovrel::QuickModePresenter quickModes;
    dovrel::PopoverPresenter popover;
    dovrel::StudioRootPresenter root;
    dovrel::DockCardPresenter dockCard;
    dovrel::HotCornersCardPresenter hotCorners;
    dovrel::TweakCardStateStore store;
    std::vector<std::unique_ptr<dovrel::TweakCardPresenter>> cards;
    std::vector<std::unique_ptr<BindingReader>> readers;
};

const dovrel::TweakCardPresenter* flippedCard(const StudioViews& views) {
    for (const auto& card : views.cards) {
        if (card->tweakId() == QLatin1String(kFlippedTweak)) {
            return card.get();
        }
    }
    return nullptr;
}

// Flips the switch as its card does and waits for the change to arrive with its toast.
bool flip(TweakStudioViewModel& model, dovrel::TweakCardPresenter& card, bool on) {
    bool toasted = false;
    const QMetaObject::Connection toast = QObject::connect(
        &model, &TweakStudioViewModel::toastMessageChanged, [&toasted] { toasted = true; });
    card.flipSwitch(on);
    const bool arrived = waitFor([&] {
        return toasted && model.catalog().catalogState().liveValues.at(kFlippedTweak) ==
                              TweakValue::makeBool(on);
    });
    QObject::disconnect(toast);
    return arrived;
}

void runFlips(benchmark::State& state, bool withViews, int snapshots = 0) {
    studioBenchmarkHome();
    prepareStore(snapshots);
    auto model = makeViewModel();
    if (!model) {
        state.SkipWithError("the first reload did not end");
        return;
    }
    // Without views the switch is flipped through a card of its own over a bare store.
    dovrel::TweakCardStateStore bareStore;
    dovrel::TweakCardPresenter bareCard;
    std::unique_ptr<StudioViews> views;
    dovrel::TweakCardPresenter* card = &bareCard;
    if (withViews) {
        views = std::make_unique<StudioViews>(*model);
        card = const_cast<dovrel::TweakCardPresenter*>(flippedCard(*views));
    } else {
        bareStore.setProperty("viewModel", QVariant::fromValue<QObject*>(model.get()));
        bareCard.setStore(&bareStore);
        bareCard.setTweakId(QLatin1String(kFlippedTweak));
    }
    bool on = false;
    for (auto _ : state) {
        if (!flip(*model, *card, on)) {
            state.SkipWithError("a flip did not arrive");
            break;
        }
        on = !on;
    }
    model->tearDown();
}

void BM_FlipWithoutViews(benchmark::State& state) {
    runFlips(state, false);
}
BENCHMARK(BM_FlipWithoutViews)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);

void BM_FlipWithEveryView(benchmark::State& state) {
    runFlips(state, true);
}
BENCHMARK(BM_FlipWithEveryView)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);

void BM_FlipWithEveryView300Snapshots(benchmark::State& state) {
    runFlips(state, true, 300);
}
BENCHMARK(BM_FlipWithEveryView300Snapshots)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);

void BM_FlipWithEveryView3000Snapshots(benchmark::State& state) {
    runFlips(state, true, 3000);
}
BENCHMARK(BM_FlipWithEveryView3000Snapshots)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);

// What one flip sets off, averaged over a few flips with every view alive.
void countOneFlipsWork() {
    studioBenchmarkHome();
    prepareStore(0);
    auto model = makeViewModel();
    if (!model) {
        std::printf("one flip's work: not measured (the first reload did not end)\n");
        return;
    }
    StudioViews views(*model);
    auto* card = const_cast<dovrel::TweakCardPresenter*>(flippedCard(views));
    SignalCounter viewModelSignals;
    countSignals(*model, viewModelSignals);
    for (QObject* part : model->children()) {
        if (qobject_cast<QAbstractItemModel*>(part) == nullptr) {
            countSignals(*part, viewModelSignals);
        }
    }
    SignalCounter rederivations;
    for (QObject* page :
         std::initializer_list<QObject*>{&views.audit, &views.companions, &views.perApp,
                                         &views.profiles, &views.snapshots, &views.wifi}) {
        QObject::connect(page, SIGNAL(changed()), &rederivations, SLOT(hit()));
    }
    SignalCounter factsMaps;
    for (const auto& each : views.cards) {
        QObject::connect(each.get(), SIGNAL(cardChanged()), &factsMaps, SLOT(hit()));
    }
    QObject::connect(&views.dockCard, SIGNAL(cardChanged()), &factsMaps, SLOT(hit()));
    int changedRows = 0;
    auto* list = qobject_cast<QAbstractItemModel*>(
        model->catalog().property("filteredTweaks").value<QObject*>());
    QObject::connect(list, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                         changedRows += bottomRight.row() - topLeft.row() + 1;
                     });
    constexpr int kFlips = 10;
    for (int index = 0; index < kFlips; ++index) {
        if (!flip(*model, *card, index % 2 == 0)) {
            std::printf("one flip's work: not measured (a flip did not arrive)\n");
            return;
        }
    }
    const auto perFlip = [](int count) { return static_cast<double>(count) / kFlips; };
    std::printf("one flip's work, with %zu Dock cards listed:\n", views.cards.size());
    std::printf("  view-model signals                %6.1f\n", perFlip(viewModelSignals.count));
    std::printf("  page-model re-derivations         %6.1f\n", perFlip(rederivations.count));
    std::printf("  card facts maps rebuilt           %6.1f\n", perFlip(factsMaps.count));
    std::printf("  list-model rows changed           %6.1f\n", perFlip(changedRows));
    model->tearDown();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    countOneFlipsWork();
    printRatio("one flip with every view / with none (processor)",
               reporter.cpuTime("BM_FlipWithEveryView"), reporter.cpuTime("BM_FlipWithoutViews"),
               std::nullopt);
    printRatio("one flip over 300 snapshots / over none (processor)",
               reporter.cpuTime("BM_FlipWithEveryView300Snapshots"),
               reporter.cpuTime("BM_FlipWithEveryView"), 1.5);
    printRatio("one flip over 3,000 snapshots / over none (processor)",
               reporter.cpuTime("BM_FlipWithEveryView3000Snapshots"),
               reporter.cpuTime("BM_FlipWithEveryView"), 1.5);
    benchmark::Shutdown();
    return 0;
}

#include "bench_studio_flip.moc"
