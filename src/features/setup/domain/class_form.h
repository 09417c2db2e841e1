#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

// One class with all its sections as the setup wizard edits it. It stands for every classes
// row of its name in the session it belongs to, one row per section.
struct ClassForm {
    // The class's identity within the wizard, never changed: "preset:" + name for a preset,
    // "new:" + a unique stamp for a class added by hand, "db:" + name for one read from the
    // database.
    QString key;
    // Trimmed as it enters the wizard, so the grid, the checks and the rows agree on it.
    QString name;
    // The name its rows have in the database: set for a class read from the database and for
    // every class once written, so a renamed class updates its own rows.
    std::optional<QString> storedName;
    // The school offers this class.
    bool selected = true;
    // In the order they were added; never empty and never two equal ignoring case.
    QStringList sections{QStringLiteral("A")};
    // Index into the wizard's sessions of the session (wing) the class belongs to.
    int sessionIndex = 0;

    // The key and the stored name are always kept.
    struct Changes {
        std::optional<QString> name{};
        std::optional<QStringList> sections{};
        std::optional<bool> selected{};
        std::optional<int> sessionIndex{};
    };

    ClassForm copyWith(const Changes& changes) const;
    // The same class once its rows carry `writtenName`.
    ClassForm writtenAs(const QString& writtenName) const;

    bool operator==(const ClassForm&) const = default;
};

}  // namespace nivora
