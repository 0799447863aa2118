/*
 * Turns a virtual-memory summary into the gauge card's texts, colours, two gauges and four tiles,
 * and runs the Vimbrel commands the card offers. A summary arrives either as a QML map, converted
 * by PelmSuiteRecordValues, or as a record. Setting it emits changed, and every derived property
 * is recomputed from summary_ on read. Texts follow language_. The actions object decides whether
 * the action buttons and the disk-lab entry appear, and headless commands report back through
 * feedback.
 */
#include "pelmkit/ui/views/PelmVirtualMemoryGaugeState.h"

#include "pelmkit/core/text/PelmByteFormatter.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"
#include "pelmkit/ui/views/PelmSuiteRecordValues.h"
#include "pelmkit/ui/views/PelmViewText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace pelm {

namespace {

const QColor kViolet(0xA9, 0x8B, 0xFF);
const QColor kCyan(0x38, 0xE8, 0xFF);
const QColor kGreen(0x47, 0xE6, 0xC1);

QString bytes(std::int64_t value) {
    return QString::fromStdString(PelmByteFormatter::format(value));
}

// used / total as a percentage within 0...100; 0 without a total.
double percentOf(std::int64_t used, std::int64_t total) {
    // A total below 1 byte gives 0 rather than dividing by zero. A negative ratio gives 0, and
    // anything above 100 is capped. Example: 6 GiB used of 16 GiB is 37.5.
    if (total < 1) {
        return 0;
    }
    const double percent = static_cast<double>(used) / static_cast<double>(total) * 100;
    return percent >= 0 ? std::min(percent, 100.0) : 0;
}

QString rounded(double percent) {
    // The percentage is turned back into a fraction for roundedPercent, which multiplies by 100
    // again and rounds, so 37.5 shows as "38".
    return QString::number(PelmSuiteRecordValues::roundedPercent(percent / 100));
}

QString joined(const std::vector<std::string>& names) {
    QStringList list;
    for (const auto& name : names) {
        list.append(QString::fromStdString(name));
    }
    return list.join(QStringLiteral(", "));
}

QVariantMap tile(const QString& label, const QString& value, const QString& detail,
                 const QColor& tint) {
    return QVariantMap{{QStringLiteral("label"), label},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("detail"), detail},
                       {QStringLiteral("tint"), tint}};
}

}  // namespace

PelmVirtualMemoryGaugeState::PelmVirtualMemoryGaugeState(QObject* parent)
    : PelmVirtualMemoryGaugeState(PelmSuiteActions::defaultActions(), parent) {}

PelmVirtualMemoryGaugeState::PelmVirtualMemoryGaugeState(std::shared_ptr<PelmSuiteActions> actions,
                                                         QObject* parent)
    : QObject(parent), actions_(std::move(actions)) {}

// The map is kept as given, while the converted record drives every derived value.
void PelmVirtualMemoryGaugeState::setSummaryMap(const QVariantMap& map) {
    summaryMap_ = map;
    setSummary(PelmSuiteRecordValues::virtualMemorySummary(map));
}

void PelmVirtualMemoryGaugeState::setSummary(const PelmVirtualMemorySummary& summary) {
    summary_ = summary;
    emit changed();
}

QString PelmVirtualMemoryGaugeState::text(std::string_view en, std::string_view tr) const {
    return PelmViewText::text(en, tr, PelmViewText::languageFromCode(language_));
}

QColor PelmVirtualMemoryGaugeState::statusColor() const {
    // The order sets priority: critical pressure wins over an active Vimbrel expansion, which wins
    // over any swap use. With none of these, the colour is the success token.
    if (summary_.pressureLevel == "critical") {
        return toQColor(PelmGlassTokens::danger);
    }
    if (summary_.isVimbrelVirtualExpansionActive()) {
        return kViolet;
    }
    if (summary_.swapUsedBytes > 0) {
        return kCyan;
    }
    return toQColor(PelmGlassTokens::success);
}

QString PelmVirtualMemoryGaugeState::stateBadge() const {
    return summary_.isAnyVirtualMemoryActive() ? text("ACTIVE", "AÇIK") : text("STANDBY", "HAZIR");
}

QString PelmVirtualMemoryGaugeState::capacityBadge() const {
    // Empty when nothing virtual is allocated, so the card shows no effective capacity.
    if (summary_.totalVirtualAllocatedBytes() < 1) {
        return {};
    }
    const std::string size =
        PelmByteFormatter::format(summary_.totalEffectiveMemoryCapacityBytes());
    return text("Effective: " + size, "Efektif: " + size);
}

bool PelmVirtualMemoryGaugeState::showsActions() const {
    // The action buttons need Vimbrel to be reachable, while the disk-lab entry only needs it
    // installed.
    return actions_->isReachable(PelmSuiteApp::vimbrel);
}

QString PelmVirtualMemoryGaugeState::thawLabel() const {
    // Example: three frozen apps give "Thaw (3)"; none gives an empty label.
    if (summary_.frozenAppCount < 1) {
        return {};
    }
    const std::string n = std::to_string(summary_.frozenAppCount);
    return text("Thaw (" + n + ")", "Uyandır (" + n + ")");
}

bool PelmVirtualMemoryGaugeState::showsDiskLab() const {
    return actions_->isInstalled(PelmSuiteApp::vimbrel);
}

QVariantList PelmVirtualMemoryGaugeState::gauges() const {
    const double p = percentOf(summary_.physicalUsedBytes, summary_.physicalTotalBytes);
    const QString physical = bytes(summary_.physicalUsedBytes) + QStringLiteral(" / ") +
                             bytes(summary_.physicalTotalBytes) + QStringLiteral(" (") +
                             rounded(p) + QStringLiteral("%)");
    // The virtual percentage comes from the summary and is clamped to 0...100 here. Each gauge's
    // fraction is its percentage divided by 100.
    const double v = std::clamp(summary_.virtualUsedPercent(), 0.0, 100.0);
    // With nothing allocated, the virtual gauge reads as standby rather than "0 B / 0 B".
    const QString virtualText = summary_.totalVirtualAllocatedBytes() < 1
                                    ? text("0 B (Standby)", "0 B (Boşta)")
                                    : bytes(summary_.totalVirtualUsedBytes()) +
                                          QStringLiteral(" / ") +
                                          bytes(summary_.totalVirtualAllocatedBytes()) +
                                          QStringLiteral(" (") + rounded(v) + QStringLiteral("%)");
    return {
        QVariantMap{{QStringLiteral("title"), text("Physical RAM", "Fiziksel RAM")},
                    {QStringLiteral("value"), physical},
                    {QStringLiteral("fraction"), p / 100},
                    {QStringLiteral("tint"), accentColor_}},
        QVariantMap{{QStringLiteral("title"),
                     text("Virtual RAM Area (Swap + Vimbrel)", "Sanal RAM Alanı (Swap + Vimbrel)")},
                    {QStringLiteral("value"), virtualText},
                    {QStringLiteral("fraction"), v / 100},
                    {QStringLiteral("tint"), statusColor()}},
    };
}

QVariantList PelmVirtualMemoryGaugeState::tiles() const {
    const auto& s = summary_;
    const QColor muted = toQColor(PelmGlassTokens::textMuted);
    QString swapLabel = QStringLiteral("macOS Swap");
    // Example: two swap files give "macOS Swap (2)". With no swap total the detail stays empty;
    // otherwise it shows the rounded usage percentage and whether swap is encrypted.
    if (s.swapFileCount >= 1) {
        swapLabel += QStringLiteral(" (") + QString::number(s.swapFileCount) + QStringLiteral(")");
    }
    const QString swapDetail =
        s.swapTotalBytes < 1
            ? QString()
            : rounded(percentOf(s.swapUsedBytes, s.swapTotalBytes)) +
                  QString::fromUtf8("% \u2022 ") +
                  (s.swapEncrypted ? QStringLiteral("AES-XTS") : QStringLiteral("Plain"));
    const QString off = text("Off", "Kapalı");
    QString ramValue;
    QString ramDetail;
    // Without a RAM disk, the fourth tile counts frozen apps instead of showing a size.
    if (s.mountedRAMDiskCount < 1) {
        ramValue =
            QString::number(s.frozenAppCount) + QStringLiteral(" ") + text("frozen", "donuk");
    } else {
        ramValue = bytes(s.ramDiskTotalBytes);
    }
    // Bytes reclaimed from frozen apps take over the detail line from the RAM disk names whenever
    // at least one byte was reclaimed.
    ramDetail = s.reclaimedFromFrozenBytes >= 1
                    ? QString::fromUtf8("\u2193 ") + bytes(s.reclaimedFromFrozenBytes)
                    : joined(s.ramDiskNames);
    // The disk-pool and sparse-disk tiles show "Off" with a muted tint when none is active. The
    // swap tile uses the secondary text colour when no swap is used. The last tile turns to the
    // warning tint when any RAM disk or frozen app exists.
    return {
        tile(swapLabel, bytes(s.swapUsedBytes) + QStringLiteral(" / ") + bytes(s.swapTotalBytes),
             swapDetail, s.swapUsedBytes < 1 ? toQColor(PelmGlassTokens::textSecondary) : kCyan),
        tile(text("mmap Disk Pools", "Disk Bellek Havuzu"),
             s.activeDiskPoolCount < 1 ? off
                                       : bytes(s.diskPoolActualDiskBytes) + QStringLiteral(" / ") +
                                             bytes(s.diskPoolVirtualBytes),
             joined(s.diskPoolNames), s.activeDiskPoolCount < 1 ? muted : kViolet),
        tile(text("Virtual APFS Disk", "Sanal APFS Disk"),
             s.mountedSparseDiskCount < 1 ? off
                                          : bytes(s.sparseDiskActualBytes) + QStringLiteral(" / ") +
                                                bytes(s.sparseDiskVirtualBytes),
             joined(s.sparseDiskNames), s.mountedSparseDiskCount < 1 ? muted : kGreen),
        tile(text("RAM-Disk / Frozen", "RAM-Disk / Donuk"), ramValue, ramDetail,
             s.mountedRAMDiskCount >= 1 || s.frozenAppCount >= 1
                 ? toQColor(PelmGlassTokens::warning)
                 : muted),
    };
}

PelmSuiteApp PelmVirtualMemoryGaugeState::source() const {
    // An unknown or empty source name is treated as Dovrel.
    return suiteAppFromRawValue(sourceApp_.toStdString()).value_or(PelmSuiteApp::dovrel);
}

void PelmVirtualMemoryGaugeState::runHeadless(PelmSuiteCommandKind kind,
                                              const QString& defaultLine) {
    // A success without a summary line reports the default line. Otherwise the command's own
    // summary is reported, whether the command succeeded or not.
    executeInBackground(
        actions_, kind, source(), PelmSuiteApp::vimbrel, this,
        [this, defaultLine](const PelmSuiteCommandResult& result) {
            const QString summary = QString::fromStdString(result.summary);
            emit feedback(result.succeeded && summary.isEmpty() ? defaultLine : summary);
        });
}

void PelmVirtualMemoryGaugeState::smartOffload() {
    runHeadless(PelmSuiteCommandKind::vimbrelSmartOffload,
                text("Completed Vimbrel Smart RAM Offload", "Vimbrel Akıllı RAM Açma tamamlandı"));
}

void PelmVirtualMemoryGaugeState::thaw() {
    runHeadless(PelmSuiteCommandKind::vimbrelThawAll,
                text("Thawed all frozen apps via Vimbrel CLI",
                     "Vimbrel CLI ile donuk uygulamalar uyandırıldı"));
}

void PelmVirtualMemoryGaugeState::openDiskLab() {
    // Sent directly rather than through the background runner, so this command emits no feedback.
    actions_->send(PelmSuiteCommandKind::vimbrelOpenDiskLab, source(), PelmSuiteApp::vimbrel, true);
}

}  // namespace pelm
