#include "features/setup/data/setup_controller.h"

#include "core/academics/academics_repository.h"
#include "core/core_providers.h"
#include "features/setup/domain/setup_presets.h"

#include <QHash>
#include <QSet>

#include <exception>

namespace nivora {

QList<Session> SetupController::currentSessions(const QList<Session>& sessions,
                                                const QDate& today) {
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
        const Session*& current = chosen[session.wing];
        const bool runsToday = session.startDate <= today && today <= session.endDate;
        const bool currentRunsToday =
            current != nullptr && current->startDate <= today && today <= current->endDate;
        if (current == nullptr || (runsToday && !currentRunsToday)) {
            current = &session;
        }
    }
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
        if (sessions.isEmpty()) {
            return;
        }

        QList<SessionForm> sessionForms;
        QHash<qint64, int> sessionIndex;
        for (const Session& session : sessions) {
            sessionIndex.insert(*session.id, static_cast<int>(sessionForms.size()));
            sessionForms.append(SessionForm{session.id, session.name, session.wing,
                                            session.startDate.month(), session.startDate.year()});
        }

        // One form per class name, gathering its sections; the last row read decides the
        // session. Only the classes of the loaded sessions are read.
        QHash<QString, ClassForm> byName;
        QStringList namesInOrder;
        QHash<qint64, QString> classNames;
        for (const SchoolClass& row : repository.classes()) {
            if (!sessionIndex.contains(row.sessionId)) {
                continue;
            }
            classNames.insert(*row.id, row.name);
            if (!byName.contains(row.name)) {
                namesInOrder.append(row.name);
                ClassForm form;
                // The grid below is keyed the same way.
                form.key = QStringLiteral("db:") + row.name;
                form.name = row.name;
                form.storedName = row.name;
                form.sections.clear();
                byName.insert(row.name, form);
            }
            ClassForm& form = byName[row.name];
            if (!form.sections.contains(row.section)) {
                form.sections.append(row.section);
            }
            form.sessionIndex = sessionIndex.value(row.sessionId);
        }
        QList<ClassForm> classes;
        for (const QString& name : SetupPresets::classNames()) {
            if (byName.contains(name)) {
                classes.append(byName.take(name));
            } else {
                classes.append(SetupPresets::presetClass(name, false));
            }
        }
        for (const QString& name : namesInOrder) {
            if (byName.contains(name)) {
                classes.append(byName.take(name));
            }
        }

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
        for (auto row = stored.cbegin(); row != stored.cend(); ++row) {
            const auto className = classNames.constFind(row.key());
            if (className == classNames.cend()) {
                continue;
            }
            for (auto cell = row->cbegin(); cell != row->cend(); ++cell) {
                const auto headName = headNames.constFind(cell.key());
                if (headName != headNames.cend()) {
                    grid[QStringLiteral("db:") + *className].insert(*headName, *cell);
                }
            }
        }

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
