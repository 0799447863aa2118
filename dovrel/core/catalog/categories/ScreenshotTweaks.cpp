/*
 * Builds the screenshot category of the tweak catalog as a fixed table of descriptors, one for
 * each macOS preference key. Each row names a preferences domain and key, the kind of value it
 * takes, an English and a Turkish title and description, the value this catalog recommends, and
 * the value macOS uses when the key is unset. Every row here writes into com.apple.screencapture
 * and carries restartsService with systemUIServer as its restart target. The rows are gathered in
 * a local array and passed to moveRows, whose result screenshotTweaks returns.
 */
#include "dovrel/core/catalog/TweakCatalogTables.h"

#include "dovrel/core/catalog/TweakCatalogRows.h"

namespace dovrel::TweakCatalogTables {

// The array is local, so it is rebuilt on every call. Rows use designated initializers, so fields
// must keep their declaration order. Any field left out, such as numericRange on every row but
// capture-delay, comes from its default member initializer or from an empty brace list. A row's
// value constructor must match its valueType: boolType rows use makeBool, intType uses makeInt,
// and a choice of stringOption entries uses makeString. In both choice rows the recommended and
// default strings, "png" and "file", equal the first argument of one option, so a new default
// value must also be added as an option.
std::vector<TweakDescriptor> screenshotTweaks() {
    // The screenshot tool picks up changed settings only after SystemUIServer restarts.
    TweakDescriptor rows[] = {
        {
            .id = "screenshots.type",
            .category = TweakCategory::screenshots,
            .titleEN = "Screenshot Image Format",
            .titleTR = "Ekran Görüntüsü Dosya Biçimi",
            .descriptionEN = "Sets the file format in which the macOS screenshot tool saves its "
                             "captures, such as PNG, JPEG or HEIC.",
            .descriptionTR = "macOS ekran görüntüsü aracının çekimleri kaydettiği dosya biçimini "
                             "(PNG, JPEG, HEIC gibi) belirler.",
            .domain = "com.apple.screencapture",
            .key = "type",
            .valueType = TweakValueType::choice({
                stringOption("png", "PNG (Lossless)", "PNG (Kayıpsız)"),
                stringOption("jpg", "JPEG (Compact)", "JPEG (Küçük Boyut)"),
                stringOption("heic", "HEIC (Modern Apple)", "HEIC (Modern Apple Biçimi)"),
                stringOption("pdf", "PDF (Document)", "PDF (Belge)"),
                stringOption("tiff", "TIFF (Raw)", "TIFF (Ham)"),
            }),
            .recommendedValue = TweakValue::makeString("png"),
            .macOSDefaultValue = TweakValue::makeString("png"),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "screenshots.disable-shadow",
            .category = TweakCategory::screenshots,
            .titleEN = "Disable Window Screenshot Shadow",
            .titleTR = "Pencere Görüntüsünde Gölgeyi Kapat",
            .descriptionEN = "Removes the drop shadow that macOS adds around a window captured in "
                             "window mode (⌘⇧4, then Space).",
            .descriptionTR = "Pencere kipinde (⌘⇧4, ardından Boşluk) yakalanan bir pencerenin "
                             "çevresine macOS'in eklediği gölgeyi kaldırır.",
            .domain = "com.apple.screencapture",
            .key = "disable-shadow",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(true),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "screenshots.include-date",
            .category = TweakCategory::screenshots,
            .titleEN = "Include Date & Time in Filename",
            .titleTR = "Dosya Adına Tarih ve Saat Ekle",
            .descriptionEN = "Adds the capture date and time to screenshot file names; when off, "
                             "files are numbered instead.",
            .descriptionTR = "Ekran görüntüsü dosya adlarına çekim tarihini ve saatini ekler; "
                             "kapalıyken dosyalar sıra numarasıyla adlandırılır.",
            .domain = "com.apple.screencapture",
            .key = "include-date",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "screenshots.show-thumbnail",
            .category = TweakCategory::screenshots,
            .titleEN = "Show Floating Thumbnail Preview",
            .titleTR = "Yüzen Küçük Önizlemeyi Göster",
            .descriptionEN = "Shows a thumbnail of each new screenshot in the corner of the screen "
                             "for a few seconds before the file is saved; when off, the file is "
                             "saved at once.",
            .descriptionTR = "Her yeni ekran görüntüsünün küçük önizlemesini dosya kaydedilmeden "
                             "önce birkaç saniye ekranın köşesinde gösterir; kapalıyken dosya "
                             "hemen kaydedilir.",
            .domain = "com.apple.screencapture",
            .key = "show-thumbnail",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(true),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "screenshots.name",
            .category = TweakCategory::screenshots,
            .titleEN = "Screenshot Filename Prefix",
            .titleTR = "Ekran Görüntüsü Dosya Adı Öneki",
            .descriptionEN = "Sets the text with which the name of every screenshot file begins.",
            .descriptionTR = "Her ekran görüntüsü dosyasının adının başladığı metni belirler.",
            .domain = "com.apple.screencapture",
            .key = "name",
            .valueType = TweakValueType::stringType(),
            .recommendedValue = TweakValue::makeString("Capture"),
            .macOSDefaultValue = TweakValue::makeString("Screenshot"),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "screenshots.location",
            .category = TweakCategory::screenshots,
            .titleEN = "Screenshot Save Folder",
            .titleTR = "Ekran Görüntüsü Kayıt Klasörü",
            .descriptionEN = "Chooses the folder in which new screenshots are saved; macOS uses "
                             "the Desktop unless told otherwise.",
            .descriptionTR = "Yeni ekran görüntülerinin kaydedileceği klasörü seçer; aksi "
                             "belirtilmedikçe macOS Masaüstü'nü kullanır.",
            // The tilde stays unexpanded here; the executor expands it when it writes the key.
            .domain = "com.apple.screencapture",
            .key = "location",
            .valueType = TweakValueType::stringType(),
            .recommendedValue = TweakValue::makeString("~/Desktop"),
            .macOSDefaultValue = TweakValue::makeString("~/Desktop"),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "screenshots.include-cursor",
            .category = TweakCategory::screenshots,
            .titleEN = "Show Mouse Pointer in Captures",
            .titleTR = "Çekimlerde Fare İmlecini Göster",
            .descriptionEN = "Includes the mouse pointer in the images that the screenshot tool "
                             "captures.",
            .descriptionTR = "Ekran görüntüsü aracının yakaladığı görüntülere fare imlecini de "
                             "ekler.",
            .domain = "com.apple.screencapture",
            .key = "showsCursor",
            .valueType = TweakValueType::boolType(),
            .recommendedValue = TweakValue::makeBool(false),
            .macOSDefaultValue = TweakValue::makeBool(false),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
        {
            .id = "screenshots.capture-delay",
            .category = TweakCategory::screenshots,
            .titleEN = "Screenshot Timer Delay",
            .titleTR = "Ekran Görüntüsü Zamanlayıcı Gecikmesi",
            .descriptionEN = "Sets how many seconds the screenshot tool waits before it takes a "
                             "capture; 0 captures at once.",
            .descriptionTR = "Ekran görüntüsü aracının çekimi yapmadan önce kaç saniye "
                             "bekleyeceğini belirler; 0 anında çeker.",
            .domain = "com.apple.screencapture",
            .key = "captureDelay",
            .valueType = TweakValueType::intType(),
            .recommendedValue = TweakValue::makeInt(0),
            .macOSDefaultValue = TweakValue::makeInt(0),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
            .numericRange = TweakNumericRange{0.0, 10.0, 1.0, "s"},
        },
        {
            .id = "screenshots.target",
            .category = TweakCategory::screenshots,
            .titleEN = "Default Screenshot Destination",
            .titleTR = "Varsayılan Ekran Görüntüsü Hedefi",
            .descriptionEN = "Chooses where new screenshots go: to a file on disk, to the "
                             "clipboard, or straight into Preview.",
            .descriptionTR = "Yeni ekran görüntülerinin nereye gideceğini seçer: diskteki bir "
                             "dosyaya, panoya ya da doğrudan Önizleme'ye.",
            .domain = "com.apple.screencapture",
            .key = "target",
            .valueType = TweakValueType::choice({
                stringOption("file", "Save to File", "Dosyaya Kaydet"),
                stringOption("clipboard", "Copy to Clipboard", "Panoya Kopyala"),
                stringOption("preview", "Open in Preview", "Önizleme'de Aç"),
            }),
            .recommendedValue = TweakValue::makeString("file"),
            .macOSDefaultValue = TweakValue::makeString("file"),
            .safetyLevel = TweakSafetyLevel::restartsService,
            .restartTarget = TweakServiceTarget::systemUIServer,
        },
    };
    // Ids and keys are spelled differently in places. screenshots.include-cursor writes
    // showsCursor and screenshots.capture-delay writes captureDelay, so an id can change without
    // touching the stored preference, and the reverse. Capture-delay is the only row with
    // numericRange, holding 0.0, 10.0, 1.0 and "s", and its recommended and default value 0 lies
    // within 0.0 to 10.0. Five rows recommend the value macOS already uses: type, location,
    // include-cursor, capture-delay and target.
    return moveRows(rows);
}

}  // namespace dovrel::TweakCatalogTables
