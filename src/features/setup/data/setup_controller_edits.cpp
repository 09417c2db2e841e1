/*
 * Applies the wizard's edits to the in-memory state; nothing here touches the database. Each
 * method copies the list it edits from read(), changes the copy and passes it to change(), which
 * replaces the whole state. Classes are found by key through mapClass and fee heads by exact name
 * through mapHead; each runs a transform over every match. Typed text goes through TypedAmount. A
 * valid amount sets the grid cell or the fine and drops that box's refusal. An invalid one records
 * a refusal under the box's key, which validate() reads to keep the step from being confirmed.
 */
#include "features/setup/data/setup_controller.h"

#include "core/core_providers.h"
#include "core/typed_amount.h"

#include <QtGlobal>

#include <iterator>

namespace nivora {

template <typename Transform>
void SetupController::mapClass(const QString& key, Transform transform, bool clearError) {
    // A copy, so the provider's state is only ever replaced, never edited in place.
    QList<ClassForm> classes = read().classes;
    for (ClassForm& form : classes) {
        if (form.key == key) {
            form = transform(form);
        }
    }
    // Unlike mapHead, clearing the error is a parameter here; every caller in this file keeps the
    // default of true.
    change({.classes = classes, .clearError = clearError});
}

template <typename Transform>
void SetupController::mapHead(const QString& name, Transform transform) {
    QList<FeeHeadForm> heads = read().feeHeads;
    for (FeeHeadForm& head : heads) {
        // The match is exact and case-sensitive; addFeeHead passes the stored spelling it found by
        // its own case-insensitive search.
        if (head.name == name) {
            head = transform(head);
        }
    }
    change({.feeHeads = heads, .clearError = true});
}

void SetupController::setProfile(const SchoolProfile& profile) {
    change({.profile = profile, .clearError = true});
}

void SetupController::setMultipleWings(bool on) {
    QList<SessionForm> sessions = read().sessions;
    // Turning wings on with one session adds a second session named like the first, with wing
    // Cambridge starting in month 8 of the same year. An unnamed first wing becomes Matric. With
    // two or more sessions already, only the flag changes.
    if (on && sessions.size() == 1) {
        SessionForm& first = sessions.front();
        if (first.wing.isEmpty()) {
            first.wing = QStringLiteral("Matric");
        }
        SessionForm second;
        second.name = first.name;
        second.wing = QStringLiteral("Cambridge");
        second.startMonth = 8;
        second.startYear = first.startYear;
        sessions.append(second);
    } else if (!on && sessions.size() >= 2) {
        // Turning wings off keeps only the first session, with its wing name cleared; the other
        // sessions leave the state.
        sessions = {sessions.front().copyWith({.wing = QStringLiteral("")})};
    }
    change({.multipleWings = on, .sessions = sessions});
}

void SetupController::updateSession(int index, const SessionForm& form) {
    QList<SessionForm> sessions = read().sessions;
    // An index outside the list is ignored.
    if (index < 0 || index >= sessions.size()) {
        return;
    }
    sessions[index] = form;
    change({.sessions = sessions, .clearError = true});
}

QString SetupController::uniqueClassKey() {
    // Microseconds since the epoch, moved on while a key is taken: a fixed clock, or two
    // classes added within one microsecond, must not give two classes one key.
    qint64 stamp = m_core.clock().now().toMSecsSinceEpoch() * 1000;
    const QList<ClassForm>& classes = read().classes;
    const auto taken = [&classes](const QString& key) {
        for (const ClassForm& form : classes) {
            if (form.key == key) {
                return true;
            }
        }
        return false;
    };
    while (taken(QStringLiteral("new:") + QString::number(stamp))) {
        ++stamp;
    }
    return QStringLiteral("new:") + QString::number(stamp);
}

void SetupController::addClass(const QString& name) {
    const QString trimmed = name.trimmed();
    // A blank name adds nothing.
    if (trimmed.isEmpty()) {
        return;
    }
    const SetupState& state = read();
    QList<ClassForm> classes = state.classes;
    // A new class starts in the first wing; another wing may run a class of the same name.
    for (const ClassForm& form : classes) {
        // The duplicate check ignores case and looks only at session index 0, where a new class
        // lands. Adding class 1 beside the first wing's Class 1 silently does nothing. A match
        // only in another wing does not block it.
        if (state.sessionIndexOf(form) == 0 && form.name.toLower() == trimmed.toLower()) {
            return;
        }
    }
    ClassForm form;
    form.key = uniqueClassKey();
    form.name = trimmed;
    classes.append(form);
    change({.classes = classes, .clearError = true});
}

void SetupController::renameClass(const QString& key, const QString& name) {
    const SetupState& state = read();
    const ClassForm* found = state.classWithKey(key);
    // An unknown key stops a debug build here; otherwise the return below ignores it.
    Q_ASSERT_X(found != nullptr, "SetupController::renameClass", "no class has this key");
    if (found == nullptr) {
        return;
    }
    // Trimmed here, once: the checks and the written rows both use this name. The amounts are
    // kept under the class's key, so they stay with the class whatever it is called.
    const QString newName = name.trimmed();
    // Compared after trimming, so the same name with spaces around it changes nothing.
    if (newName == found->name) {
        return;
    }
    mapClass(key, [&newName](const ClassForm& form) { return form.copyWith({.name = newName}); });
}

void SetupController::toggleClass(const QString& key, bool selected) {
    mapClass(key,
             [selected](const ClassForm& form) { return form.copyWith({.selected = selected}); });
}

void SetupController::addClassSection(const QString& key, const QString& section) {
    const QString trimmed = section.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    mapClass(key, [&trimmed](const ClassForm& form) {
        // A section already present in any case leaves the form unchanged; for example, a is not
        // added beside A.
        if (form.sections.contains(trimmed, Qt::CaseInsensitive)) {
            return form;
        }
        return form.copyWith({.sections = QStringList(form.sections) << trimmed});
    });
}

void SetupController::removeClassSection(const QString& key, const QString& section) {
    mapClass(key, [&section](const ClassForm& form) {
        QStringList sections = form.sections;
        // Removal is exact and case-sensitive. Removing the last section puts back A, so a class
        // always keeps at least one section.
        sections.removeAll(section);
        if (sections.isEmpty()) {
            sections = {QStringLiteral("A")};
        }
        return form.copyWith({.sections = sections});
    });
}

void SetupController::setClassSession(const QString& key, int sessionIndex) {
    mapClass(key, [sessionIndex](const ClassForm& form) {
        // The index is stored as given, with no range check here.
        return form.copyWith({.sessionIndex = sessionIndex});
    });
}

void SetupController::addFeeHead(const QString& name, FeeHeadKind kind) {
    QList<FeeHeadForm> heads = read().feeHeads;
    for (const FeeHeadForm& head : heads) {
        // A name already present, ignoring case, is selected again and given the new kind instead
        // of being added twice; its stored spelling is kept.
        if (head.name.compare(name, Qt::CaseInsensitive) == 0) {
            mapHead(head.name, [kind](const FeeHeadForm& form) {
                return form.copyWith({.kind = kind, .selected = true});
            });
            return;
        }
    }
    FeeHeadForm head;
    // The name is stored untrimmed, and the head takes FeeHeadForm's defaults for all but name and
    // kind.
    head.name = name;
    head.kind = kind;
    heads.append(head);
    change({.feeHeads = heads});
}

void SetupController::setFeeHeadCode(const QString& headName, const QString& code) {
    mapHead(headName,
            [&code](const FeeHeadForm& form) { return form.copyWith({.shortCode = code}); });
}

void SetupController::setFeeHeadKind(const QString& headName, FeeHeadKind kind) {
    mapHead(headName, [kind](const FeeHeadForm& form) { return form.copyWith({.kind = kind}); });
}

void SetupController::toggleFeeHead(const QString& headName, bool selected) {
    mapHead(headName,
            [selected](const FeeHeadForm& form) { return form.copyWith({.selected = selected}); });
}

void SetupController::toggleFeeHeadMonth(const QString& headName, int month) {
    mapHead(headName, [month](const FeeHeadForm& form) {
        MonthSet months = form.activeMonths;
        // erase returns the count it removed, and 0 means the month was absent, so the call
        // toggles: {1,2} with 2 gives {1}, and with 3 gives {1,2,3}.
        if (months.erase(month) == 0) {
            months.insert(month);
        }
        return form.copyWith({.activeMonths = months});
    });
}

void SetupController::clearFeeHeadMonths(const QString& headName) {
    mapHead(headName,
            [](const FeeHeadForm& form) { return form.copyWith({.activeMonths = MonthSet()}); });
}

void SetupController::setGridAmount(const QString& classKey, const QString& headName,
                                    Money amount) {
    const SetupState& state = read();
    SetupGrid grid = state.grid;
    // operator[] creates the class's row when the class has no amounts yet.
    grid[classKey].insert(headName, amount);
    QMap<QString, QString> refusals = state.amountRefusals;
    // A valid amount drops this box's refusal, so it no longer blocks step 5.
    refusals.remove(SetupState::gridCellKey(classKey, headName));
    change({.grid = grid, .amountRefusals = refusals, .clearError = true});
}

void SetupController::enterGridAmount(const QString& classKey, const QString& headName,
                                      const QString& text) {
    const TypedAmount typed = TypedAmount::read(text);
    if (typed.isAmount()) {
        setGridAmount(classKey, headName, typed.value());
        return;
    }
    const ClassForm* form = read().classWithKey(classKey);
    // Falls back to the raw key when no class has it.
    const QString className = form != nullptr ? read().classLabel(*form) : classKey;
    // The cell keeps its earlier amount; only the refusal and the error change. The sentence names
    // the box by the head and the class label.
    refuseAmount(SetupState::gridCellKey(classKey, headName),
                 *typed.refusal(headName + QStringLiteral(" for ") + className));
}

void SetupController::refuseAmount(const QString& boxKey, const QString& problem) {
    QMap<QString, QString> refusals = read().amountRefusals;
    refusals.insert(boxKey, problem);
    // Inserting replaces any earlier refusal of the same box.
    change({.amountRefusals = refusals, .error = problem});
}

void SetupController::applyAmountsToAllClasses(const QString& classKey) {
    const SetupState& state = read();
    // A source class without amounts copies nothing, so it cannot wipe out the others' amounts.
    if (state.grid.value(classKey).isEmpty()) {
        return;
    }
    SetupGrid grid = state.grid;
    QMap<QString, QString> refusals = state.amountRefusals;
    const QMap<QString, Money> amounts = grid.value(classKey);
    for (const ClassForm& form : state.classes) {
        if (!form.selected || form.key == classKey) {
            continue;
        }
        // Replaces the target's whole row, so heads the source lacks are dropped from the target.
        grid.insert(form.key, amounts);
        // Every box of the class shows the copied amounts now, whatever it held.
        for (auto refusal = refusals.begin(); refusal != refusals.end();) {
            // gridCellKey with an empty head is used as a prefix matching every box of this class.
            // erase returns the following entry, so the loop advances either way.
            refusal = refusal.key().startsWith(SetupState::gridCellKey(form.key, QString()))
                          ? refusals.erase(refusal)
                          : std::next(refusal);
        }
    }
    // The error bar is left as it is.
    change({.grid = grid, .amountRefusals = refusals});
}

void SetupController::setSettings(const AppSettings& settings) {
    change({.settings = settings, .clearError = true});
}

void SetupController::enterFineAmount(const QString& text) {
    const TypedAmount typed = TypedAmount::read(text);
    // Any refusal keeps the stored fine and blocks step 7; the header treats an empty box as no
    // fine.
    if (const std::optional<QString> refusal = typed.refusal(QStringLiteral("The late fine"))) {
        refuseAmount(SetupState::fineKey(), *refusal);
        return;
    }
    QMap<QString, QString> refusals = read().amountRefusals;
    refusals.remove(SetupState::fineKey());
    change({.settings = read().settings.copyWith({.fineAmount = typed.value()}),
            .amountRefusals = refusals,
            .clearError = true});
}

}  // namespace nivora
