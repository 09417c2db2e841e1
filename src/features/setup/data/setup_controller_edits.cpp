#include "features/setup/data/setup_controller.h"

#include "core/core_providers.h"

#include <QtGlobal>

namespace nivora {

template <typename Transform>
void SetupController::mapClass(const QString& key, Transform transform, bool clearError) {
    QList<ClassForm> classes = read().classes;
    for (ClassForm& form : classes) {
        if (form.key == key) {
            form = transform(form);
        }
    }
    change({.classes = classes, .clearError = clearError});
}

template <typename Transform>
void SetupController::mapHead(const QString& name, Transform transform) {
    QList<FeeHeadForm> heads = read().feeHeads;
    for (FeeHeadForm& head : heads) {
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
        sessions = {sessions.front().copyWith({.wing = QStringLiteral("")})};
    }
    change({.multipleWings = on, .sessions = sessions});
}

void SetupController::updateSession(int index, const SessionForm& form) {
    QList<SessionForm> sessions = read().sessions;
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
    if (trimmed.isEmpty()) {
        return;
    }
    QList<ClassForm> classes = read().classes;
    for (const ClassForm& form : classes) {
        if (form.name.toLower() == trimmed.toLower()) {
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
    const ClassForm* found = nullptr;
    for (const ClassForm& form : state.classes) {
        if (form.key == key) {
            found = &form;
        }
    }
    Q_ASSERT_X(found != nullptr, "SetupController::renameClass", "no class has this key");
    if (found == nullptr) {
        return;
    }
    // Trimmed here, once: the amounts, the checks and the written rows all use this name.
    const QString oldName = found->name;
    const QString newName = name.trimmed();
    if (newName == oldName) {
        return;
    }
    SetupGrid grid = state.grid;
    if (grid.contains(oldName) && !grid.contains(newName)) {
        grid.insert(newName, grid.take(oldName));
    }
    QList<ClassForm> classes = state.classes;
    for (ClassForm& form : classes) {
        if (form.key == key) {
            form = form.copyWith({.name = newName});
        }
    }
    change({.classes = classes, .grid = grid, .clearError = true});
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
        if (form.sections.contains(trimmed, Qt::CaseInsensitive)) {
            return form;
        }
        return form.copyWith({.sections = QStringList(form.sections) << trimmed});
    });
}

void SetupController::removeClassSection(const QString& key, const QString& section) {
    mapClass(key, [&section](const ClassForm& form) {
        QStringList sections = form.sections;
        sections.removeAll(section);
        if (sections.isEmpty()) {
            sections = {QStringLiteral("A")};
        }
        return form.copyWith({.sections = sections});
    });
}

void SetupController::setClassSession(const QString& key, int sessionIndex) {
    mapClass(key, [sessionIndex](const ClassForm& form) {
        return form.copyWith({.sessionIndex = sessionIndex});
    });
}

void SetupController::addFeeHead(const QString& name, FeeHeadKind kind) {
    QList<FeeHeadForm> heads = read().feeHeads;
    for (const FeeHeadForm& head : heads) {
        if (head.name.compare(name, Qt::CaseInsensitive) == 0) {
            mapHead(head.name, [kind](const FeeHeadForm& form) {
                return form.copyWith({.kind = kind, .selected = true});
            });
            return;
        }
    }
    FeeHeadForm head;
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

void SetupController::setGridAmount(const QString& className, const QString& headName,
                                    Money amount) {
    SetupGrid grid = read().grid;
    grid[className].insert(headName, amount);
    change({.grid = grid, .clearError = true});
}

void SetupController::applyAmountsToAllClasses(const QString& className) {
    const SetupState& state = read();
    if (state.grid.value(className).isEmpty()) {
        return;
    }
    SetupGrid grid = state.grid;
    const QMap<QString, Money> amounts = grid.value(className);
    for (const ClassForm& form : state.classes) {
        if (form.selected) {
            grid.insert(form.name, amounts);
        }
    }
    change({.grid = grid});
}

void SetupController::setSettings(const AppSettings& settings) {
    change({.settings = settings, .clearError = true});
}

}  // namespace nivora
