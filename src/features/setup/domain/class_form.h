#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

// One class with all its sections as the setup wizard edits it. It stands for every classes
// row of its name in the session it belongs to, one row per section; a school with two wings
// has one form for each wing that runs a class of that name.
struct ClassForm {
    // The class's identity within the wizard, never changed: "preset:" + name for a preset,
    // "new:" + a unique stamp for a class added by hand, storedKey(session, name) for one read
    // from the database.
    QString key;
    // Trimmed as it enters the wizard, so the grid, the checks and the rows agree on it.
    QString name;
    // The name its rows have in the database: set for a class read from the database and for
    // every class once written, so a renamed class updates its own rows.
    std::optional<QString> storedName;
    // The session its rows are in, set with storedName: a class moved to the other wing takes
    // its own rows along, and never those of the other wing's class of its name.
    std::optional<qint64> storedSessionId;
    // The school offers this class.
    bool selected = true;
    // In the order they were added; never empty and never two equal ignoring case.
    QStringList sections{QStringLiteral("A")};
    // Index into the wizard's sessions of the session (wing) the class belongs to.
    int sessionIndex = 0;

    // The key and what is stored are always kept.
    struct Changes {
        std::optional<QString> name{};
        std::optional<QStringList> sections{};
        std::optional<bool> selected{};
        std::optional<int> sessionIndex{};
    };

    // The key of the class read from the database under `name` in the session `sessionId`.
    static QString storedKey(qint64 sessionId, const QString& name);

    ClassForm copyWith(const Changes& changes) const;
    // The same class once its rows carry `writtenName` in the session `sessionId`.
    ClassForm writtenAs(const QString& writtenName, qint64 sessionId) const;
    // The class's place in the list, which gives its sort order: the classes of one name in
    // several wings, read together, share it; any other class has a place of its own. Taken
    // from the key, so renaming a class or moving it to the other wing keeps it.
    QString place() const;

    bool operator==(const ClassForm&) const = default;
};

}  // namespace nivora
