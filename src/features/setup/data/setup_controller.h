#pragma once

#include "core/academics/fee_head_kind.h"
#include "core/money.h"
#include "core/settings/app_settings.h"
#include "core/settings/school_profile.h"
#include "core/state/notifier_provider.h"
#include "features/setup/domain/session_form.h"
#include "features/setup/domain/setup_state.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace nivora {

class AcademicsRepository;
class CoreProviders;
struct Session;

// The setup wizard's state and every change to it: the provider behind
// setupControllerProvider. Each operation replaces the whole SetupState, and the wizard's
// screens redraw from it. Nothing reaches the database while a step is edited; next() checks
// the step and writes it (commit), then stores the progress.
//
// The state is built from the presets, the settings and the school profile on the first read
// and after every invalidation; hydrateFromDatabase() then loads what an existing school has
// stored. The wizard page does both each time it opens, so the wizard never writes back values
// that were changed elsewhere since it last looked.
//
// Only the sessions the wizard loads (per wing, the active session running today, else the
// newest) and the classes of those sessions are read and written; every other session, its
// classes and its fees are left alone. A class form is a class of one of those sessions, so
// one wing's classes and amounts are written to its own rows only, never to the other wing's
// class of the same name. Each step's writes are one transaction, and the ids of new rows
// reach the forms only once it has committed, so a step that failed can be retried without
// writing a row twice.
class SetupController : public NotifierProvider<SetupState> {
    Q_OBJECT

public:
    explicit SetupController(CoreProviders& core, QObject* parent = nullptr);

    const SetupState& state() { return read(); }

    // Navigation.
    // Checks the step, writes it and moves to the next; false, with the error shown and the
    // step kept, when the check or a write fails.
    bool next();
    void back();
    // Only a step already passed (or the current one) can be gone back to.
    void goTo(int step);
    // Writes the last step (setup completed). True only for the call that finished: a failure
    // shows its sentence and gives false, and once setup is finished from this page a second
    // press (a double click, Enter after the click) writes nothing and gives false.
    bool finish();
    // The message that keeps the step from being confirmed, or nothing.
    std::optional<QString> validate(int step);
    // Writes what the step edited. Throws SetupException (or the repositories' refusals).
    void commit(int step);
    // Fills the wizard from a school that already has data; a database without sessions
    // changes nothing. A failure to read shows in the error bar.
    void hydrateFromDatabase();
    // Shows a failure of the wizard's own (a logo that could not be copied) in the error bar.
    void showError(const QString& message);

    // Edits: the school profile.
    void setProfile(const SchoolProfile& profile);
    // Edits: sessions.
    void setMultipleWings(bool on);
    void updateSession(int index, const SessionForm& form);
    // Edits: classes, found by key.
    void addClass(const QString& name);
    void renameClass(const QString& key, const QString& name);
    void toggleClass(const QString& key, bool selected);
    void addClassSection(const QString& key, const QString& section);
    void removeClassSection(const QString& key, const QString& section);
    void setClassSession(const QString& key, int sessionIndex);
    // Edits: fee heads, found by name.
    void addFeeHead(const QString& name, FeeHeadKind kind);
    void setFeeHeadCode(const QString& headName, const QString& code);
    void setFeeHeadKind(const QString& headName, FeeHeadKind kind);
    void toggleFeeHead(const QString& headName, bool selected);
    void toggleFeeHeadMonth(const QString& headName, int month);
    void clearFeeHeadMonths(const QString& headName);
    // Edits: the fee grid, by the class's key.
    void setGridAmount(const QString& classKey, const QString& headName, Money amount);
    // What an amount box of the grid holds now: an amount sets the cell; a text that is not
    // one (see SetupAmount) keeps the cell's amount, shows why and keeps the step from being
    // confirmed until the box holds an amount again.
    void enterGridAmount(const QString& classKey, const QString& headName, const QString& text);
    void applyAmountsToAllClasses(const QString& classKey);
    // Edits: the settings of the challan rules and alerts steps.
    void setSettings(const AppSettings& settings);
    // The late fine's box, read as the grid's boxes are; an empty box is no fine.
    void enterFineAmount(const QString& text);

    // The sessions the wizard works on out of every stored session (newest start first): for
    // each wing, the active session running on `today`, else the newest active one. When no
    // session is active, every session counts.
    static QList<Session> currentSessions(const QList<Session>& sessions, const QDate& today);

private:
    SetupState build();
    AcademicsRepository& academics();
    void change(const SetupState::Changes& changes);
    template <typename Transform>
    void mapClass(const QString& key, Transform transform, bool clearError = true);
    template <typename Transform>
    void mapHead(const QString& name, Transform transform);
    QString uniqueClassKey();
    void fail(const QString& message);
    // Runs one write while busy; a failure shows its sentence and keeps the step.
    bool write(const std::function<void()>& body);

    // The writes of commit(), one per step.
    void commitSessions();
    void commitClasses();
    void commitFeeHeads();
    void commitGrid();
    void commitSettings(bool completed);
    void persistProgress(int step);
    // The stored settings with the values the wizard owns replaced by the wizard's. A challan
    // number format without "{seq}" is kept out of a progress save (it is refused where it is
    // edited), so a format half typed on one step never blocks Next on another.
    AppSettings settingsToWrite(const AppSettings::Changes& changes, bool progressOnly);
    // Records or forgets the refusal of one amount box; a refusal is also shown.
    void refuseAmount(const QString& boxKey, const QString& problem);

    CoreProviders& m_core;
};

}  // namespace nivora
