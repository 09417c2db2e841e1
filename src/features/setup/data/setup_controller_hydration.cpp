/*
 * Loads what the school has already stored into the setup wizard's state. currentSessions picks
 * one session per wing, and hydrateFromDatabase turns those sessions into session forms, groups
 * their class rows into one form per name and session, lists the preset classes first, takes the
 * fee heads, and maps the stored fee grid from ids to class keys and head names. All of it reaches
 * change() in a single call. A failure while reading becomes a shown sentence and leaves the state
 * as it was.
 */
#include "features/setup/data/setup_controller.h"

#include "core/academics/academics_repository.h"
#include "core/core_providers.h"
#include "features/setup/domain/setup_presets.h"

#include <QHash>

#include <exception>

namespace nivora {

QList<Session> SetupController::currentSessions(const QList<Session>& sessions,
                                                const QDate& today) {
    // When any session is active, inactive ones are never chosen; when none is, every session
    // competes.
    bool anyActive = false;
    for (const Session& session : sessions) {
        anyActive = anyActive || session.isActive;
    }
    // Per wing: the first running today, else the first, of the list (newest start first).
    QHash<QString, const Session*> chosen;
    for (const Session& session : sessions) {
        if (anyActive && !session.isActive) {
            continue;
        }
        // Indexing inserts a null entry for a wing met for the first time. A later session
        // replaces the choice only when it runs today and the current one does not: with A (not
        // running today) listed before B (running today) in one wing, B is chosen, while two
        // running today keep the earlier.
        const Session*& current = chosen[session.wing];
        const bool runsToday = session.startDate <= today && today <= session.endDate;
        const bool currentRunsToday =
            current != nullptr && current->startDate <= today && today <= current->endDate;
        if (current == nullptr || (runsToday && !currentRunsToday)) {
            current = &session;
        }
    }
    // Walked in input order again so the result keeps the list's order; the pointers refer into
    // `sessions`, which is not changed meanwhile.
    QList<Session> current;
    for (const Session& session : sessions) {
        if (chosen.value(session.wing) == &session) {
            current.append(session);
        }
    }
    return current;
}

void SetupController::hydrateFromDatabase() {
    try {
        AcademicsRepository& repository = academics();
        const QList<Session> sessions =
            currentSessions(repository.sessions(), m_core.clock().today());
        // With no session to show, the wizard keeps the state it had.
        if (sessions.isEmpty()) {
            return;
        }

        QList<SessionForm> sessionForms;
        // Session id -> index of its form in sessionForms, which becomes each class form's
        // sessionIndex.
        QHash<qint64, int> sessionIndex;
        for (const Session& session : sessions) {
            sessionIndex.insert(*session.id, static_cast<int>(sessionForms.size()));
            sessionForms.append(SessionForm{session.id, session.name, session.wing,
                                            session.startDate.month(), session.startDate.year()});
        }

        // One form per class name in each loaded session, gathering its sections: a school
        // with two wings may run a "Class 1" in each, with rows, students and fees of its own.
        // Only the classes of the loaded sessions are read.
        QHash<QString, ClassForm> byKey;
        QStringList namesInOrder;
        // Class row id -> its form's key, used below to place the rows of the stored fee grid.
        QHash<qint64, QString> classKeys;
        for (const SchoolClass& row : repository.classes()) {
            if (!sessionIndex.contains(row.sessionId)) {
                continue;
            }
            const QString key = ClassForm::storedKey(row.sessionId, row.name);
            classKeys.insert(*row.id, key);
            if (!namesInOrder.contains(row.name)) {
                namesInOrder.append(row.name);
            }
            // Each section is a row of its own, so the form is made at the first row of its key
            // and later rows only add their section, skipped when it is already listed.
            if (!byKey.contains(key)) {
                ClassForm form;
                form.key = key;
                form.name = row.name;
                form.storedName = row.name;
                form.storedSessionId = row.sessionId;
                form.sessionIndex = sessionIndex.value(row.sessionId);
                form.sections.clear();
                byKey.insert(key, form);
            }
            ClassForm& form = byKey[key];
            if (!form.sections.contains(row.section)) {
                form.sections.append(row.section);
            }
        }
        // The presets first, then the school's own names; the forms of one name side by side,
        // in the order of the sessions.
        const auto takeForms = [&](const QString& name) {
            QList<ClassForm> forms;
            for (const Session& session : sessions) {
                const QString key = ClassForm::storedKey(*session.id, name);
                if (byKey.contains(key)) {
                    // take removes the form, so a name met again (a preset name that also appears
                    // in namesInOrder) adds nothing a second time.
                    forms.append(byKey.take(key));
                }
            }
            return forms;
        };
        QList<ClassForm> classes;
        for (const QString& name : SetupPresets::classNames()) {
            const QList<ClassForm> forms = takeForms(name);
            if (forms.isEmpty()) {
                // A preset name with no stored form in any loaded session still gets an entry,
                // made by presetClass.
                classes.append(SetupPresets::presetClass(name, false));
            } else {
                classes.append(forms);
            }
        }
        for (const QString& name : namesInOrder) {
            classes.append(takeForms(name));
        }

        // The state's current heads stay unless the database has any, in which case the stored
        // ones replace them all.
        QList<FeeHeadForm> feeHeads = read().feeHeads;
        QHash<qint64, QString> headNames;
        const QList<FeeHead> heads = repository.feeHeads();
        if (!heads.isEmpty()) {
            feeHeads.clear();
            for (const FeeHead& head : heads) {
                feeHeads.append(FeeHeadForm::of(head));
                headNames.insert(*head.id, head.name);
            }
        }

        SetupGrid grid;
        const FeeGrid stored = repository.feeGrid();
        // The stored grid is keyed class id -> head id -> amount, the wizard's by class key and
        // head name. Rows of classes outside the loaded sessions and cells of unknown heads are
        // dropped. Every section row of a class shares one key, so a later row's amount for a head
        // replaces an earlier one's.
        for (auto row = stored.cbegin(); row != stored.cend(); ++row) {
            const auto classKey = classKeys.constFind(row.key());
            if (classKey == classKeys.cend()) {
                continue;
            }
            for (auto cell = row->cbegin(); cell != row->cend(); ++cell) {
                const auto headName = headNames.constFind(cell.key());
                if (headName != headNames.cend()) {
                    grid[*classKey].insert(*headName, *cell);
                }
            }
        }

        // Two or more loaded sessions turn on multipleWings; earlier amount refusals are cleared.
        change({.multipleWings = sessionForms.size() >= 2,
                .sessions = sessionForms,
                .classes = classes,
                .feeHeads = feeHeads,
                .grid = grid,
                .amountRefusals = QMap<QString, QString>()});
    } catch (const AppException& error) {
        showError(QStringLiteral("Could not read what the school has set up so far: ") +
                  error.message());
    } catch (const std::exception& error) {
        showError(QStringLiteral("Could not read what the school has set up so far: ") +
                  QString::fromUtf8(error.what()));
    }
}

}  // namespace nivora
