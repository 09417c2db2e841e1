/*
 * Builds the wizard state's changed copies and answers the queries the steps read from it. These
 * are the selected classes and fee heads, their section count, grid amounts and monthly totals,
 * and how a class is named once wings are in play. Every list query walks the lists in display
 * order, so its result keeps that order.
 */
#include "features/setup/domain/setup_state.h"

#include <QtGlobal>

namespace nivora {

SetupState SetupState::copyWith(const Changes& changes) const {
    SetupState copy = *this;
    copy.step = changes.step.value_or(step);
    copy.profile = changes.profile.value_or(profile);
    copy.multipleWings = changes.multipleWings.value_or(multipleWings);
    copy.sessions = changes.sessions.value_or(sessions);
    copy.classes = changes.classes.value_or(classes);
    copy.feeHeads = changes.feeHeads.value_or(feeHeads);
    copy.grid = changes.grid.value_or(grid);
    copy.settings = changes.settings.value_or(settings);
    copy.amountRefusals = changes.amountRefusals.value_or(amountRefusals);
    copy.busy = changes.busy.value_or(busy);
    copy.finished = changes.finished.value_or(finished);
    // The error is applied before clearError is checked, so a Changes that gives both a new error
    // and clearError ends with no error.
    if (changes.error) {
        copy.error = changes.error;
    }
    if (changes.clearError) {
        copy.error.reset();
    }
    return copy;
}

QList<ClassForm> SetupState::selectedClasses() const {
    QList<ClassForm> selected;
    for (const ClassForm& form : classes) {
        if (form.selected) {
            selected.append(form);
        }
    }
    return selected;
}

QList<FeeHeadForm> SetupState::selectedFeeHeads() const {
    QList<FeeHeadForm> selected;
    for (const FeeHeadForm& form : feeHeads) {
        if (form.selected) {
            selected.append(form);
        }
    }
    return selected;
}

int SetupState::sectionCount() const {
    int count = 0;
    for (const ClassForm& form : classes) {
        if (form.selected) {
            // Unselected classes add nothing, even when they hold sections.
            count += static_cast<int>(form.sections.size());
        }
    }
    return count;
}

Money SetupState::amountFor(const QString& classKey, const QString& headName) const {
    // QMap::value gives a default-built value for a missing key, so a missing class or a missing
    // head both fall through to an empty Money.
    return grid.value(classKey).value(headName);
}

const ClassForm* SetupState::classWithKey(const QString& key) const {
    for (const ClassForm& form : classes) {
        if (form.key == key) {
            // The pointer points into this state's classes list and is valid only while this state
            // object lives and its list is unchanged.
            return &form;
        }
    }
    return nullptr;
}

qsizetype SetupState::sessionIndexOf(const ClassForm& form) const {
    // A stored index past the end falls back to the last session, and a negative one to the first:
    // with two sessions, index 5 gives 1. qMax keeps the upper bound at 0 when sessions is empty,
    // so the bounds never cross.
    return qBound(qsizetype(0), qsizetype(form.sessionIndex), qMax(sessions.size() - 1, 0));
}

QString SetupState::wingOf(const ClassForm& form) const {
    // Checking for an empty list first keeps sessions.at from being reached when there is no
    // session.
    if (!multipleWings || sessions.isEmpty()) {
        return QString();
    }
    return sessions.at(sessionIndexOf(form)).label();
}

QString SetupState::classLabel(const ClassForm& form) const {
    const QString wing = wingOf(form);
    // The separator is a middle dot, as in "Class 5 · 2025-26 (Boys)".
    return wing.isEmpty() ? form.name : form.name + QStringLiteral(" \u00b7 ") + wing;
}

QString SetupState::gridCellKey(const QString& classKey, const QString& headName) {
    // A line break cannot be typed into a class or fee head name, so no two cells share a key.
    return classKey + QLatin1Char('\n') + headName;
}

Money SetupState::monthlyTotalFor(const QString& classKey) const {
    Money total;
    for (const FeeHeadForm& head : feeHeads) {
        if (head.selected &&
            (head.kind == FeeHeadKind::tuition || head.kind == FeeHeadKind::recurring)) {
            // One-time heads are left out, and so are unselected heads, even when the grid holds
            // an amount for them.
            total = total + amountFor(classKey, head.name);
        }
    }
    return total;
}

}  // namespace nivora
