#pragma once

#include <QString>

#include <optional>

namespace nivora {

// One class with its section inside a session, one row of classes.
struct SchoolClass {
    // Nothing for a class not yet stored.
    std::optional<qint64> id;
    QString name;
    QString section;
    qint64 sessionId = 0;
    int sortOrder = 0;

    // "Class 1 - A".
    QString label() const { return name + QStringLiteral(" - ") + section; }

    bool operator==(const SchoolClass&) const = default;
};

}  // namespace nivora
