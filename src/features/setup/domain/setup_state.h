#pragma once

#include "core/money.h"
#include "core/settings/app_settings.h"
#include "core/settings/school_profile.h"
#include "features/setup/domain/class_form.h"
#include "features/setup/domain/fee_head_form.h"
#include "features/setup/domain/session_form.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace nivora {

// The fee amounts of the setup wizard: class key -> fee head name -> amount. Keyed by the class
// form's key, which never changes, so renaming a class can never move or orphan another class's
// amounts; one entry serves every section of the class, and the commit finds its rows by name.
using SetupGrid = QMap<QString, QMap<QString, Money>>;

// Everything the setup wizard shows and edits, replaced whole by every change.
struct SetupState {
    static constexpr int stepCount = 10;
    static constexpr int lastStep = stepCount - 1;

    // The step shown, 0 to lastStep.
    int step = 0;
    SchoolProfile profile;
    // The school runs more than one wing, each with a session of its own.
    bool multipleWings = false;
    // Never empty.
    QList<SessionForm> sessions;
    // Every class shown on the classes step, offered or not, in display order.
    QList<ClassForm> classes;
    // Every fee head shown on the fee heads step, in display order.
    QList<FeeHeadForm> feeHeads;
    SetupGrid grid;
    AppSettings settings;
    // The amount boxes of the step shown whose text is not an amount (a letter, a minus, a
    // number too large): box key -> the sentence that says so. The step cannot be confirmed
    // while it holds one; leaving the step forgets them, as its boxes show the amounts again.
    QMap<QString, QString> amountRefusals;
    // A step is being written.
    bool busy = false;
    // "Finish setup" has written the completion; the page is about to go.
    bool finished = false;
    // The sentence shown in the footer's warning bar.
    std::optional<QString> error;

    // A field left out keeps its value; the error keeps its message unless a new one is given,
    // and clearError empties it whatever else is given.
    struct Changes {
        std::optional<int> step{};
        std::optional<SchoolProfile> profile{};
        std::optional<bool> multipleWings{};
        std::optional<QList<SessionForm>> sessions{};
        std::optional<QList<ClassForm>> classes{};
        std::optional<QList<FeeHeadForm>> feeHeads{};
        std::optional<SetupGrid> grid{};
        std::optional<AppSettings> settings{};
        std::optional<QMap<QString, QString>> amountRefusals{};
        std::optional<bool> busy{};
        std::optional<bool> finished{};
        std::optional<QString> error{};
        bool clearError = false;
    };

    SetupState copyWith(const Changes& changes) const;

    // The classes and fee heads the school offers, in list order.
    QList<ClassForm> selectedClasses() const;
    QList<FeeHeadForm> selectedFeeHeads() const;
    // The sections of the selected classes, counted together.
    int sectionCount() const;
    // The grid's amount, 0 when the class or the head has none.
    Money amountFor(const QString& classKey, const QString& headName) const;
    // What the class pays every month: its amounts for the selected tuition and recurring
    // heads.
    Money monthlyTotalFor(const QString& classKey) const;
    // The class with that key, or nothing.
    const ClassForm* classWithKey(const QString& key) const;
    // The index of the session a class belongs to, within the sessions there are.
    qsizetype sessionIndexOf(const ClassForm& form) const;
    // With several wings, the label of the session the class belongs to ("2025-26 (Boys)");
    // empty for a school with one wing, whose classes need no telling apart.
    QString wingOf(const ClassForm& form) const;
    // The class as the wizard's sentences name it: its name, followed by its wing when the
    // school runs several.
    QString classLabel(const ClassForm& form) const;

    // The key of one amount box of the fee grid in amountRefusals.
    static QString gridCellKey(const QString& classKey, const QString& headName);
    // The key of the late fine's box in amountRefusals.
    static QString fineKey() { return QStringLiteral("fine"); }

    bool operator==(const SetupState&) const = default;
};

}  // namespace nivora
