#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// UTF-8 text between the core and the published forms.
inline QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string stdText(const QString& text) {
    return text.toStdString();
}

// The published form of an optional text: empty while there is none.
inline QString qTextOrEmpty(const std::optional<std::string>& text) {
    return text ? qText(*text) : QString();
}

// The raw values of enumeration cases, in the order given.
template <typename Cases>
QStringList rawValueTexts(const Cases& cases) {
    QStringList texts;
    for (const auto item : cases) {
        texts.append(qText(rawValue(item)));
    }
    return texts;
}

}  // namespace dovrel
