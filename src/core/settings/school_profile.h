#pragma once

#include "core/settings/school_phone.h"

#include <QList>
#include <QString>

#include <optional>

namespace nivora {

// The letterhead of every printed page and the heading of the application shell.
struct SchoolProfile {
    QString name;
    QString address;
    QList<SchoolPhone> phones;
    QString principalName;
    // The logo's file name inside the storage folder; nothing when the school has no logo.
    std::optional<QString> logoPath;

    // Fields left out keep their value. A logo cannot be removed here: a profile without a
    // logo is built anew from the other fields.
    struct Changes {
        std::optional<QString> name{};
        std::optional<QString> address{};
        std::optional<QList<SchoolPhone>> phones{};
        std::optional<QString> principalName{};
        std::optional<QString> logoPath{};
    };

    // True when the name is empty after trimming.
    bool isEmpty() const;
    // The phones with a number, each as SchoolPhone::display, joined by three spaces.
    QString phoneLine() const;
    SchoolProfile copyWith(const Changes& changes) const;

    bool operator==(const SchoolProfile&) const = default;
};

}  // namespace nivora
