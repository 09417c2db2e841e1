#include "features/setup/data/setup_controller.h"

#include "core/academics/academics_repository.h"
#include "core/core_providers.h"
#include "core/database/database.h"
#include "core/database/write_in_transaction.h"
#include "core/utils/logo_picker.h"
#include "features/setup/domain/setup_exception.h"

#include <QHash>
#include <QSet>
#include <QtGlobal>

namespace nivora {

namespace {

// What a failed step did not do, said before the database's own message.
QString failurePrefix(int step) {
    switch (step) {
        case 1:
            return QStringLiteral("Could not save the school profile: ");
        case 2:
            return QStringLiteral("Could not save the sessions: ");
        case 3:
            return QStringLiteral("Could not save the classes: ");
        case 4:
            return QStringLiteral("Could not save the fee heads: ");
        case 5:
            return QStringLiteral("Could not save the fee structure: ");
        default:
            return QStringLiteral("Could not save the settings: ");
    }
}

// A stored class row as the step's sentences name it: with its section, and with its wing when
// the school runs several.
QString rowLabel(const SetupState& state, const SchoolClass& row) {
    for (const SessionForm& session : state.sessions) {
        if (state.multipleWings && session.id == row.sessionId) {
            return row.label() + QStringLiteral(" \u00b7 ") + session.label();
        }
    }
    return row.label();
}

}  // namespace

void SetupController::commit(int step) {
    switch (step) {
        case 1:
            m_core.schoolProfileRepositoryProvider.read()->save(read().profile);
            // A logo replaced or removed on this step goes only now that the saved profile no
            // longer names it.
            LogoPicker::keepOnly(read().profile.logoPath, m_core.storageDirectoryProvider.read());
            break;
        case 2:
            commitSessions();
            break;
        case 3:
            commitClasses();
            break;
        case 4:
            commitFeeHeads();
            break;
        case 5:
            commitGrid();
            break;
        case 7:
        case 8:
            commitSettings(false);
            break;
        case 9:
            commitSettings(true);
            break;
        default:
            // The welcome and the terms steps write nothing here; the terms editor writes
            // as it is edited.
            break;
    }
}

void SetupController::commitSessions() {
    QList<SessionForm> sessions = read().sessions;
    Database& database = m_core.database();
    AcademicsRepository& repository = academics();
    QList<Session> rows;
    for (const SessionForm& form : sessions) {
        rows.append(form.session());
    }
    // Written together, so that two wings can trade names.
    const QList<qint64> ids = writeInTransaction<SetupException>(
        database, failurePrefix(2), [&] { return repository.upsertSessions(rows); });
    for (qsizetype position = 0; position < sessions.size(); ++position) {
        sessions[position].id = ids.at(position);
    }
    change({.sessions = sessions});
    m_core.sessionListProvider.invalidate();
}

void SetupController::commitClasses() {
    const SetupState state = read();
    AcademicsRepository& repository = academics();

    QList<qint64> wizardSessions;
    for (const SessionForm& session : state.sessions) {
        if (session.id) {
            wizardSessions.append(*session.id);
        }
    }
    QList<SchoolClass> rows;
    for (const qint64 sessionId : wizardSessions) {
        rows.append(repository.classes(sessionId));
    }

    // The rows each selected class keeps, and what they need written, worked out first.
    QSet<qint64> kept;
    QList<SchoolClass> updates;
    QList<SchoolClass> inserts;
    QList<ClassForm> written = state.classes;
    // The name each selected class is written under, in its session, and where its own rows
    // were found.
    struct Naming {
        QString name;
        qint64 sessionId;
        QString matchName;
        qint64 matchSession;
    };
    QList<Naming> namings;
    const auto findRow = [&rows, &kept](const QString& name, const QString& section,
                                        qint64 sessionId) -> SchoolClass* {
        for (SchoolClass& row : rows) {
            if (!kept.contains(*row.id) && row.name == name && row.section == section &&
                row.sessionId == sessionId) {
                return &row;
            }
        }
        return nullptr;
    };
    // The classes of one name in two wings share a place in the list, and so a sort order;
    // with one wing every class has a place of its own, and the sort order is its position.
    QHash<QString, int> sortOrders;
    for (const ClassForm& form : state.classes) {
        if (!sortOrders.contains(form.place())) {
            sortOrders.insert(form.place(), static_cast<int>(sortOrders.size()));
        }
    }
    for (qsizetype position = 0; position < state.classes.size(); ++position) {
        const ClassForm& form = state.classes.at(position);
        if (!form.selected || state.sessions.isEmpty()) {
            continue;
        }
        const std::optional<qint64> sessionId = state.sessions.at(state.sessionIndexOf(form)).id;
        if (!sessionId) {
            continue;
        }
        // A class's own rows only: those of its stored name in its stored session, which for
        // a class moved to the other wing is the wing it comes from.
        const QString matchName = form.storedName.value_or(form.name);
        const qint64 matchSession = form.storedSessionId.value_or(*sessionId);
        const QString name = form.name.trimmed();
        const int sortOrder = sortOrders.value(form.place());
        for (const QString& section : form.sections) {
            SchoolClass* row = findRow(matchName, section, matchSession);
            if (row == nullptr) {
                inserts.append(SchoolClass{std::nullopt, name, section, *sessionId, sortOrder});
                continue;
            }
            kept.insert(*row->id);
            if (row->name != name || row->sortOrder != sortOrder || row->sessionId != *sessionId) {
                updates.append(SchoolClass{row->id, name, section, *sessionId, sortOrder});
            }
        }
        written[position] = form.writtenAs(name, *sessionId);
        namings.append(Naming{name, *sessionId, matchName, matchSession});
    }

    // A row no class keeps goes, unless students are in it: then it stays as it is, name and
    // all, and no class written may take that name in its session.
    QList<qint64> leaving;
    for (const SchoolClass& row : rows) {
        if (kept.contains(*row.id)) {
            continue;
        }
        if (!repository.classInUse(*row.id)) {
            leaving.append(*row.id);
            continue;
        }
        for (const Naming& naming : namings) {
            // A section of a class's own that stays (a removed one with students) is no other
            // class's. Names are told apart ignoring case, as the step's checks tell them.
            const bool own = naming.matchName == row.name && naming.matchSession == row.sessionId;
            if (!own && naming.sessionId == row.sessionId &&
                naming.name.compare(row.name, Qt::CaseInsensitive) == 0) {
                throw SetupException(QStringLiteral("%1 still has students, so it keeps its name "
                                                    "and no other class can take it.")
                                         .arg(rowLabel(state, row)));
            }
        }
    }

    writeInTransaction<SetupException>(m_core.database(), failurePrefix(3), [&] {
        // Rows that leave go first, so a name they free can be taken by another class.
        for (const qint64 id : leaving) {
            repository.deleteClass(id);
        }
        // Updated together, so that classes can trade names, and inserted last.
        repository.upsertClasses(updates + inserts);
    });
    change({.classes = written});
    m_core.classListProvider.invalidate();
}

void SetupController::commitFeeHeads() {
    QList<FeeHeadForm> heads = read().feeHeads;
    AcademicsRepository& repository = academics();
    writeInTransaction<SetupException>(m_core.database(), failurePrefix(4), [&] {
        for (qsizetype position = 0; position < heads.size(); ++position) {
            FeeHeadForm& head = heads[position];
            head.id = repository.upsertFeeHead(head.feeHead(static_cast<int>(position)));
        }
    });
    change({.feeHeads = heads});
    m_core.feeHeadListProvider.invalidate();
}

void SetupController::commitGrid() {
    const SetupState state = read();
    AcademicsRepository& repository = academics();
    QHash<QString, qint64> headIds;
    for (const FeeHead& head : repository.feeHeads()) {
        headIds.insert(head.name, *head.id);
    }
    QList<SchoolClass> rows;
    for (const SessionForm& session : state.sessions) {
        if (session.id) {
            rows.append(repository.classes(*session.id));
        }
    }
    // The grid knows classes by their keys; their rows are those the classes step wrote under
    // the class's name in the class's own session, so one wing's amounts never reach the
    // other wing's class of the same name. Only offered classes are priced: the step shows no
    // other.
    FeeGrid amounts;
    for (const ClassForm& form : state.classes) {
        const auto entry = state.grid.constFind(form.key);
        if (!form.selected || entry == state.grid.cend() || state.sessions.isEmpty()) {
            continue;
        }
        const QString name = form.storedName.value_or(form.name.trimmed());
        const std::optional<qint64> sessionId =
            form.storedSessionId ? form.storedSessionId
                                 : state.sessions.at(state.sessionIndexOf(form)).id;
        for (const SchoolClass& row : rows) {
            if (row.name != name || row.sessionId != sessionId) {
                continue;
            }
            for (auto cell = entry->cbegin(); cell != entry->cend(); ++cell) {
                const auto headId = headIds.constFind(cell.key());
                if (headId != headIds.cend()) {
                    amounts[*row.id].insert(*headId, *cell);
                }
            }
        }
    }
    repository.saveFeeGrid(amounts);
}

AppSettings SetupController::settingsToWrite(const AppSettings::Changes& changes,
                                             bool progressOnly) {
    // Read again now: the backup time, the backup folder or the print settings may have been
    // changed elsewhere since the wizard opened, and must not be put back.
    const AppSettings& wizard = read().settings;
    const AppSettings stored = m_core.settingsRepositoryProvider.read()->load();
    const bool formatWritable =
        !progressOnly || wizard.challanNoFormat().contains(AppSettings::sequencePlaceholder());
    return stored
        .copyWith({
            .setupCompleted = wizard.setupCompleted(),
            .setupStep = wizard.setupStep(),
            .challanDueDay = wizard.challanDueDay(),
            .challanNoFormat = formatWritable ? wizard.challanNoFormat() : stored.challanNoFormat(),
            .fineEnabled = wizard.fineEnabled(),
            .fineAmount = wizard.fineAmount(),
            .arrearsCarryForward = wizard.arrearsCarryForward(),
            .alertWarningDays = wizard.alertWarningDays(),
            .alertCriticalDays = wizard.alertCriticalDays(),
            .dailyToastEnabled = wizard.dailyToastEnabled(),
        })
        .copyWith(changes);
}

void SetupController::commitSettings(bool completed) {
    const AppSettings settings =
        completed ? settingsToWrite({.setupCompleted = true}, false) : settingsToWrite({}, false);
    // Saved through the notifier, so every screen reads the new values (and the root gate
    // sees setup completed).
    m_core.appSettingsProvider.save(settings);
    change({.settings = settings});
}

void SetupController::persistProgress(int step) {
    const AppSettings settings = settingsToWrite({.setupStep = step}, true);
    m_core.settingsRepositoryProvider.read()->save(settings);
    // The wizard keeps what was typed, even a format kept out of this save.
    change({.settings = settings.copyWith({.challanNoFormat = read().settings.challanNoFormat()})});
}

}  // namespace nivora
