/*
 * Builds the wizard's starting state and runs its navigation and step checks. Each step is checked
 * by validate(), then written inside write(), which marks the state busy, runs the body and turns
 * a thrown AppException or std::exception into the error bar. build() is the provider's factory,
 * so it runs on the first read and after every invalidation. Every update goes through change(),
 * which replaces the whole state with a copy carrying the given changes. A read() later in the
 * same body therefore sees what earlier lines set.
 */
#include "features/setup/data/setup_controller.h"

#include "core/core_providers.h"
#include "features/setup/domain/setup_presets.h"

#include <QPair>
#include <QSet>
#include <QtGlobal>

#include <exception>
#include <functional>

namespace nivora {

SetupController::SetupController(CoreProviders& core, QObject* parent)
    : NotifierProvider<SetupState>([this] { return build(); }, parent), m_core(core) {}

SetupState SetupController::build() {
    SetupState state;
    state.settings = m_core.settingsRepositoryProvider.read()->load();
    // A stored step out of range is clamped into 0..lastStep; for example, -2 gives 0, so the
    // wizard always opens on a step it has.
    state.step = qBound(0, state.settings.setupStep(), SetupState::lastStep);
    state.profile = m_core.schoolProfileRepositoryProvider.read()->load();
    // Starts with one preset session built from today's date; hydrateFromDatabase() can replace it
    // with stored sessions.
    state.sessions = {SetupPresets::defaultSession(m_core.clock().today())};
    state.classes = SetupPresets::classes();
    state.feeHeads = SetupPresets::feeHeads();
    return state;
}

AcademicsRepository& SetupController::academics() {
    return *m_core.academicsRepositoryProvider.read();
}

void SetupController::change(const SetupState::Changes& changes) {
    set(read().copyWith(changes));
}

void SetupController::fail(const QString& message) {
    // Unlike showError, this also ends the busy state that write() set.
    change({.busy = false, .error = message});
}

void SetupController::showError(const QString& message) {
    change({.error = message});
}

bool SetupController::next() {
    const int step = read().step;
    // A failed check sets only the error: busy never starts and nothing is written.
    if (const std::optional<QString> problem = validate(step)) {
        change({.error = *problem});
        return false;
    }
    return write([this, step] {
        commit(step);
        // The step is read again after commit() and clamped, so the last step never moves past
        // lastStep.
        const int nextStep = qBound(0, read().step + 1, SetupState::lastStep);
        persistProgress(nextStep);
        // Refusals belong to the boxes of the step being left, so they are dropped with the move.
        change({.step = nextStep, .amountRefusals = QMap<QString, QString>()});
    });
}

bool SetupController::finish() {
    // Guards a second press: while a write runs, or once setup has finished, nothing is written
    // again.
    if (read().busy || read().finished) {
        return false;
    }
    const bool written = write([this] { commit(SetupState::lastStep); });
    if (written) {
        change({.finished = true});
    }
    return written;
}

bool SetupController::write(const std::function<void()>& body) {
    // The previous sentence is cleared before the body runs, so a success shows no old error.
    change({.busy = true, .clearError = true});
    try {
        body();
        change({.busy = false});
        return true;
    } catch (const AppException& error) {
        fail(error.message());
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
    }
    return false;
}

void SetupController::back() {
    const int step = read().step;
    // At step 0 nothing changes.
    if (step > 0) {
        change({.step = step - 1, .amountRefusals = QMap<QString, QString>(), .clearError = true});
    }
}

void SetupController::goTo(int step) {
    // Jumps forward past the current step are ignored, so a step is reached only after next()
    // checked the ones before it.
    if (step >= 0 && step <= read().step) {
        change({.step = step, .amountRefusals = QMap<QString, QString>(), .clearError = true});
    }
}

std::optional<QString> SetupController::validate(int step) {
    const SetupState& state = read();
    switch (step) {
        case 1:
            // A name of only spaces counts as empty.
            if (state.profile.name.trimmed().isEmpty()) {
                return QStringLiteral("Enter the school name. It appears on every challan.");
            }
            return std::nullopt;
        case 2: {
            for (const SessionForm& session : state.sessions) {
                if (session.name.trimmed().isEmpty()) {
                    return QStringLiteral("Give every session a name.");
                }
            }
            // With one wing, wing names are not checked.
            if (!state.multipleWings) {
                return std::nullopt;
            }
            QStringList wings;
            for (const SessionForm& session : state.sessions) {
                const QString wing = session.wing.trimmed();
                if (wing.isEmpty()) {
                    return QStringLiteral("Name each wing, so classes can be assigned to one.");
                }
                wings.append(wing);
            }
            // Removing duplicates shrinks the list, so the size comparison finds any shared name;
            // for example, Matric twice leaves one entry against two sessions. This comparison is
            // case-sensitive.
            wings.removeDuplicates();
            if (wings.size() < state.sessions.size()) {
                return QStringLiteral("Two wings cannot share a name.");
            }
            return std::nullopt;
        }
        case 3: {
            const QList<ClassForm> selected = state.selectedClasses();
            if (selected.isEmpty()) {
                return QStringLiteral("Select at least one class.");
            }
            // Names are compared within a session: two wings may each run a "Class 1".
            QSet<QPair<qsizetype, QString>> names;
            bool shared = false;
            for (const ClassForm& form : selected) {
                const QString name = form.name.trimmed();
                if (name.isEmpty()) {
                    return QStringLiteral("Give every selected class a name.");
                }
                // The key is the session index plus the lowercased name, so Class 1 and class 1
                // collide in one session but not across two.
                const QPair<qsizetype, QString> entry(state.sessionIndexOf(form), name.toLower());
                // The loop runs on after a repeat, so an empty name later in the list is reported
                // before the shared name.
                shared = shared || names.contains(entry);
                names.insert(entry);
            }
            if (shared) {
                return QStringLiteral("Two classes cannot share the same name.");
            }
            return std::nullopt;
        }
        case 4: {
            const QList<FeeHeadForm> selected = state.selectedFeeHeads();
            if (selected.isEmpty()) {
                return QStringLiteral("Select at least one fee head.");
            }
            for (const FeeHeadForm& head : selected) {
                // One tuition head is enough; the first one found passes the step.
                if (head.kind == FeeHeadKind::tuition) {
                    return std::nullopt;
                }
            }
            return QStringLiteral(
                "Mark one head as monthly tuition. That is what the monthly challan is built "
                "from.");
        }
        case 5:
            // Refusals are forgotten when the step changes, so these are the grid's own boxes.
            if (!state.amountRefusals.isEmpty()) {
                // QMap keeps its keys sorted, so this is the refusal of the lowest box key.
                return state.amountRefusals.first();
            }
            return std::nullopt;
        case 7:
            if (state.settings.challanNoFormat().trimmed().isEmpty()) {
                return QStringLiteral("Enter a challan number format.");
            }
            // As the settings require: without it every challan of a month would have one
            // number.
            if (!state.settings.challanNoFormat().contains(AppSettings::sequencePlaceholder())) {
                return QStringLiteral(
                    "The challan number format must contain {seq}, where the running number "
                    "goes.");
            }
            // Only the fine's refusal is checked here; the grid's refusals were dropped when the
            // wizard left step 5.
            if (state.amountRefusals.contains(SetupState::fineKey())) {
                return state.amountRefusals.value(SetupState::fineKey());
            }
            return std::nullopt;
        // Steps without a case here always pass.
        default:
            return std::nullopt;
    }
}

}  // namespace nivora
