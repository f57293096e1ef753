#pragma once
// Reads the properties the driver prints, by the names the windows use.
#include <QString>
#include <optional>

namespace driver {

// NAME is FORM or FORM.CONTROL; returns nullopt for an unknown name or property
// (with the reason in `why`).
std::optional<QString> getProperty(const QString& name, const QString& property, QString& why);

}  // namespace driver
