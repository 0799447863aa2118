#pragma once

#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <map>
#include <string>

namespace dovrel {

// Connects each of the sender's `followed` signals to the presenter's `changed`.
template <typename Sender, typename Presenter, typename... Signals>
void follow(const Sender& sender, Presenter* presenter, void (Presenter::*changed)(),
            Signals... followed) {
    (QObject::connect(&sender, followed, presenter, changed), ...);
}

// Forgets every connection from the view model and its parts to `presenter`.
inline void forgetViewModel(TweakStudioViewModel& viewModel, QObject* presenter) {
    QObject::disconnect(&viewModel, nullptr, presenter, nullptr);
    for (QObject* part : viewModel.children()) {
        QObject::disconnect(part, nullptr, presenter, nullptr);
    }
}

// Makes `presenter` follow `candidate` (a view model set from QML): what it followed of the old
// view model is forgotten, `connectTo` connects what it reads of the new one and its parts, and
// `changed` is sent once.
template <typename Presenter, typename ConnectTo>
void followViewModel(Presenter* presenter, QPointer<TweakStudioViewModel>& held, QObject* candidate,
                     ConnectTo connectTo, void (Presenter::*changed)()) {
    if (held == candidate) {
        return;
    }
    if (held) {
        forgetViewModel(*held, presenter);
    }
    held = qobject_cast<TweakStudioViewModel*>(candidate);
    if (held) {
        connectTo(*held);
    }
    emit(presenter->*changed)();
}

// The view model's language; English before a view model is set.
inline pelm::PelmLanguage viewLanguage(const TweakStudioViewModel* viewModel) {
    return viewModel != nullptr ? viewModel->language()
                                : pelm::PelmLanguage(pelm::PelmLanguage::en);
}

inline QVariantMap toVariantMap(const std::map<std::string, QString>& texts) {
    QVariantMap map;
    for (const auto& [key, value] : texts) {
        map.insert(QString::fromStdString(key), value);
    }
    return map;
}

}  // namespace dovrel
