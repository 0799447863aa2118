#pragma once

#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakValue.h"

#include <QVariant>

#include <optional>

namespace dovrel {

// A value from QML as the tweak takes it. QML numbers arrive as doubles, so an integer tweak
// takes a double only when it is a whole number inside the 64-bit range; a float tweak takes any
// finite number; a Boolean tweak only a Boolean; a text tweak only a text; a choice an option's
// id or a value equal to an option's. An empty (null or undefined) value is `unset`. Nothing for
// anything else: the caller refuses it instead of writing a value of the wrong kind.
std::optional<TweakValue> tweakValueFromQml(const QVariant& value, const TweakDescriptor& tweak);

}  // namespace dovrel
